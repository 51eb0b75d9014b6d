// The explanation strip in the window: the services' lines in the room
// below the picture, in the program's 8 x 8 font, as large as the picture's
// scale allows for the lines there are, smaller when more lines need room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/events/backend.h"
#include "platform/events/strip_pixels.h"
#include "platform/sdl/layout.h"

namespace sdl {

struct StripPlan {
  int fontScale = 1;       // output pixels per font pixel
  int w = 0, h = 0;        // the strip in font pixels
  size_t capacity = 0;     // lines it holds
  bool operator==(const StripPlan&) const = default;
};

// The strip for a room of roomW x roomH output pixels (the strip's place
// and the black below it) beside a picture at pictureScale: the largest
// font scale up to that at which every line fits, else 1 and as many lines
// as fit.
StripPlan PlanStrip(int roomW, int roomH, int pictureScale, size_t lines);

// What the title bar says of the run, for the strip when the title cannot be
// seen (full screen): the step counter and the recording.
std::string StatusText();

// Draws the lines into plan.w x plan.h pixels (pitch in pixels), with the
// palette as packed pixels.
void DrawStrip(const std::vector<events::StripLineText>& lines, const std::string& status,
               const uint32_t palette[16], const StripPlan& plan, uint32_t* pixels, int pitch);

}  // namespace sdl
