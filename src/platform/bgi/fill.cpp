// Fill styles and the border flood fill.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/bgi/kernel.h"

namespace bgi {
namespace {

// The classic 8x8 patterns, EmptyFill .. CloseDotFill; bit 7 is the left
// column, a set bit takes the fill colour, a clear one the background.
constexpr uint8_t kPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SlashFill
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BkSlashFill
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LtBkSlashFill
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
};

// Paints one span of a fill row with the pattern.
void PaintSpan(uint8_t* row, int l, int r, int y, const uint8_t* pat, uint8_t fc, uint8_t bk) {
  const uint8_t bits = pat[y & 7];
  if (bits == 0xFF || bits == 0x00) {
    std::memset(row + l, bits ? fc : bk, static_cast<std::size_t>(r - l + 1));
    return;
  }
  for (int x = l; x <= r; ++x) row[x] = ((bits >> (7 - (x & 7))) & 1) ? fc : bk;
}

}  // namespace

const uint8_t* FillPatternBits(uint16_t pattern) {
  if (pattern == UserFill) return zustand.userFill;
  return kPatterns[pattern < 12 ? pattern : SolidFill];
}

void SetFillStyle(uint16_t pattern, uint16_t color) {
  Zustand& z = zustand;
  if (pattern > UserFill) {
    z.result = grError;
    return;
  }
  z.fillPattern = pattern;
  z.fillColor = MapColor(color);
}

void SetFillPattern(const uint8_t pattern[8], uint16_t color) {
  Zustand& z = zustand;
  std::memcpy(z.userFill, pattern, 8);
  z.fillPattern = UserFill;
  z.fillColor = MapColor(color);
}

// Span fill: each stack entry is a filled run of a row and the direction of
// the row to explore next, so a run's parent row is not scanned again except
// where the new run sticks out beyond it. Filled pixels are marked in a mask
// of their own, so a pattern that leaves non-border pixels behind cannot make
// it run forever.
void FloodFill(int16_t x, int16_t y, uint16_t border) {
  Zustand& z = zustand;
  ChangedInClip();
  const int ax = z.vx1 + x, ay = z.vy1 + y;
  if (!InClip(ax, ay)) return;
  const uint8_t b = MapColor(border);
  const int w = z.width;
  uint8_t* const frame = z.frame.data();
  if (frame[static_cast<std::size_t>(ay) * w + ax] == b) return;

  if (z.visited.size() != z.frame.size()) {
    z.visited.assign(z.frame.size(), 0);
    z.stamp = 0;
  }
  if (++z.stamp == 0) {
    std::fill(z.visited.begin(), z.visited.end(), 0);
    z.stamp = 1;
  }
  const uint8_t mark = z.stamp;
  uint8_t* const seen = z.visited.data();
  const uint8_t* pat = FillPatternBits(z.fillPattern);
  const uint8_t fc = z.fillColor, bk = z.bkColor;
  const int cx1 = z.cx1, cx2 = z.cx2, cy1 = z.cy1, cy2 = z.cy2;

  struct Segment {
    int y, xl, xr, dy;  // run [xl, xr] on row y; explore row y + dy
  };
  std::vector<Segment> stack;
  stack.reserve(512);
  auto push = [&](int py, int xl, int xr, int dy) {
    if (py + dy >= cy1 && py + dy <= cy2) stack.push_back({py, xl, xr, dy});
  };
  push(ay, ax, ax, 1);
  push(ay + 1, ax, ax, -1);

  while (!stack.empty()) {
    const Segment s = stack.back();
    stack.pop_back();
    const int row = s.y + s.dy, dy = s.dy, x1 = s.xl, x2 = s.xr;
    const std::size_t base = static_cast<std::size_t>(row) * w;
    uint8_t* const line = frame + base;
    uint8_t* const mask = seen + base;
    auto open = [&](int px) { return line[px] != b && mask[px] != mark; };
    auto paint = [&](int l, int r) {
      std::memset(mask + l, mark, static_cast<std::size_t>(r - l + 1));
      PaintSpan(line, l, r, row, pat, fc, bk);
    };

    int px = x1;
    while (px >= cx1 && open(px)) --px;
    int l = px + 1;
    bool scanRight = px < x1;
    if (scanRight) {
      paint(l, x1);
      if (l < x1) push(row, l, x1 - 1, -dy);  // ran out to the left
      px = x1 + 1;
    }
    do {
      if (scanRight) {
        const int start = px;
        while (px <= cx2 && open(px)) ++px;
        if (start < px) paint(start, px - 1);
        push(row, l, px - 1, dy);
        if (px > x2 + 1) push(row, x2 + 1, px - 1, -dy);  // ran out to the right
      }
      scanRight = true;
      for (++px; px <= x2 && !open(px); ++px) {
      }
      l = px;
    } while (px <= x2);
  }
}

}  // namespace bgi
