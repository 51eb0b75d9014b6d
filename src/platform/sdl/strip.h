// The explanation strip below the picture: two lines of UTF-8 text drawn
// with the program's own 8 x 8 font in its palette colours.
#pragma once

#include <cstdint>
#include <string>

#include "platform/events/backend.h"
#include "platform/sdl/layout.h"

namespace sdl {

constexpr int StripW = PictureW;
// Top row of each text line; row 0 is a thin rule that parts the strip from
// the picture.
constexpr int StripLineY[events::StripLines] = {4, 13};
constexpr int StripTextX = 8;
constexpr uint8_t StripRuleColour = 8;  // dark grey

struct StripText {
  std::string text[events::StripLines];
  uint8_t colour[events::StripLines] = {15, 15};
};

// What the services' strip says now.
StripText CurrentStrip();

// Draws the strip into StripW x StripH pixels (pitch in pixels), with the
// palette as packed pixels; index 0 is the background.
void DrawStrip(const StripText& strip, const uint32_t palette[16], uint32_t* pixels, int pitch);

}  // namespace sdl
