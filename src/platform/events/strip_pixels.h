// The strip as palette indices, as the window shows it and as a picture
// saved with the strip holds it: the program's 8 x 8 font in its colours on
// black, a thin rule above.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/events/backend.h"

namespace events {

constexpr int StripTopRow = 4;   // the first line's top row; row 0 is the rule
constexpr int StripLineStep = 9;
constexpr int StripTextLeft = 8;
constexpr uint8_t StripRuleColour = 8;     // dark grey
constexpr uint8_t StripStatusColour = 11;  // light cyan
// The height of a strip of n lines, in font pixels.
constexpr int StripHeightFor(int lines) { return StripTopRow + StripLineStep * lines; }
// The lines that fit into a strip of that height.
constexpr int StripLinesIn(int height) {
  return height < StripHeightFor(1) ? 0 : (height - StripTopRow) / StripLineStep;
}

// The strip's lines for a room of at most capacity lines: the highest ranks
// are left out first, the others keep their order, and the last line shown
// counts what was left out.
std::vector<StripLineText> StripLinesFor(size_t capacity);

// Draws the lines into w x h indices (pitch per row): text that is too long
// is cut, a line's count stands at its end as " +N", and status (may be
// empty) stands at the right end of the first line.
void DrawStripPixels(const std::vector<StripLineText>& lines, const std::string& status,
                     uint8_t* pixels, int w, int h, int pitch);

}  // namespace events
