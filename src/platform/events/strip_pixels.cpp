/*
 * Chooses the strip lines that fit into a given room and paints them, with a status text, into the
 * caller's buffer of palette indices. StripLinesFor copies the lines out of the strip, and
 * DrawStripPixels works only on the vector it is given. Drawing takes two passes: the first
 * measures the lines to find a place for the status, the second cuts each text to the room left.
 * Both measure the CP437 form, in which one byte fills one cell of 8 pixels.
 */
#include "platform/events/strip_pixels.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "platform/fonts/fonts.h"

namespace events {

std::vector<StripLineText> StripLinesFor(size_t capacity) {
  const size_t n = StripLineCount();
  std::vector<StripLineText> lines;
  lines.reserve(std::min(n, capacity));
  if (n <= capacity) {
    for (size_t i = 0; i < n; ++i) lines.push_back(StripLineAt(i));
    return lines;
  }
  // The count added below needs a last line to stand on.
  if (capacity == 0) return lines;
  // The lowest ranks, the earlier line first among equals.
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  // Ranks 1, 2, 0 with room for two lines give the order 2, 0, 1; the cut leaves 2, 0, and the
  // second sort puts them back as 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [](size_t a, size_t b) { return StripLineAt(a).rank < StripLineAt(b).rank; });
  order.resize(capacity);
  std::sort(order.begin(), order.end());
  for (size_t i : order) lines.push_back(StripLineAt(i));
  // Added to the count that the line may already carry.
  lines.back().more += static_cast<uint32_t>(n - capacity);
  return lines;
}

namespace {

// Sets only the glyph's own pixels, so the background must be filled before. A character that
// would cross the right edge ends the text.
void Text(const std::string& cp437, int left, int top, uint8_t colour, uint8_t* px, int w, int h,
          int pitch) {
  for (size_t i = 0; i < cp437.size(); ++i) {
    const uint8_t* glyph = fonts::BitmapGlyph(static_cast<uint8_t>(cp437[i]));
    const int x0 = left + static_cast<int>(i) * 8;
    if (x0 + 8 > w) break;
    for (int r = 0; r < 8 && top + r < h; ++r)
      for (int c = 0; c < 8; ++c)
        if (glyph[r] & (0x80 >> c)) px[(top + r) * pitch + x0 + c] = colour;
  }
}

}  // namespace

void DrawStripPixels(const std::vector<StripLineText>& lines, const std::string& status,
                     uint8_t* pixels, int w, int h, int pitch) {
  for (int y = 0; y < h; ++y)
    std::fill(pixels + y * pitch, pixels + y * pitch + w, y == 0 ? StripRuleColour : uint8_t{0});
  // A width of 640 gives (640 - 16) / 8 = 78 characters.
  const int chars = std::max(0, (w - 2 * StripTextLeft) / 8);
  const std::string right = fonts::ToCp437(status);
  const int shown = std::min(static_cast<int>(lines.size()), StripLinesIn(h));
  // The status stands on the line with the most room at its end.
  std::vector<std::string> texts(static_cast<size_t>(shown));
  int statusLine = 0;
  size_t shortest = SIZE_MAX;
  for (int i = 0; i < shown; ++i) {
    const StripLineText& l = lines[static_cast<size_t>(i)];
    texts[static_cast<size_t>(i)] =
        fonts::ToCp437(l.text) + (l.more > 0 ? " +" + std::to_string(l.more) : "");
    // Strictly shorter, so the upper line wins among equals.
    if (texts[static_cast<size_t>(i)].size() < shortest) {
      shortest = texts[static_cast<size_t>(i)].size();
      statusLine = i;
    }
  }
  // A line of its own where none has room for it.
  if (!right.empty() && shown > 0 && shown < StripLinesIn(h) &&
      shortest + right.size() + 2 > static_cast<size_t>(chars))
    statusLine = shown;
  for (int i = 0; i < shown; ++i) {
    const StripLineText& l = lines[static_cast<size_t>(i)];
    const int top = StripTopRow + i * StripLineStep;
    const std::string more = l.more > 0 ? " +" + std::to_string(l.more) : "";
    // The count is never cut, only the text: of 78 cells, " +3" takes 3 and a status of 10 takes
    // 12 with its gap, which leaves 63.
    int room = chars - static_cast<int>(more.size());
    if (i == statusLine && !right.empty()) room -= static_cast<int>(right.size()) + 2;
    std::string text = fonts::ToCp437(l.text);
    text.resize(std::min(text.size(), static_cast<size_t>(std::max(room, 0))));
    Text(text + more, StripTextLeft, top, l.colour & 15, pixels, w, h, pitch);
  }
  if (!right.empty() && h >= StripTopRow + 8)
    Text(right, StripTextLeft + (chars - static_cast<int>(right.size())) * 8,
         StripTopRow + statusLine * StripLineStep, StripStatusColour, pixels, w, h, pitch);
}

}  // namespace events
