// Fill styles and the border flood fill.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Rows of the current pattern laid out across the whole width, so a patterned
// span is one copy; kept between fills while pattern and colours stay.
struct PatternRows {
  uint8_t bits[8] = {};
  uint8_t fc = 0, bk = 0;
  int width = 0;
  bool built[8] = {};
  std::vector<uint8_t> rows;
};

const uint8_t* PatternRow(const uint8_t* pat, int y, uint8_t fc, uint8_t bk, int w) {
  static PatternRows cache;
  PatternRows& c = cache;
  if (c.width != w || c.fc != fc || c.bk != bk || std::memcmp(c.bits, pat, 8) != 0) {
    std::memcpy(c.bits, pat, 8);
    c.fc = fc;
    c.bk = bk;
    c.width = w;
    std::fill(std::begin(c.built), std::end(c.built), false);
    c.rows.resize(static_cast<std::size_t>(8) * static_cast<std::size_t>(w));
  }
  uint8_t* row = c.rows.data() + static_cast<std::size_t>(y & 7) * static_cast<std::size_t>(w);
  if (!c.built[y & 7]) {
    const uint8_t bits = pat[y & 7];
    for (int x = 0; x < w; ++x) row[x] = ((bits >> (7 - (x & 7))) & 1) ? fc : bk;
    c.built[y & 7] = true;
  }
  return row;
}

// Paints one span of a fill row with the pattern.
void PaintSpan(uint8_t* row, int l, int r, int y, const uint8_t* pat, uint8_t fc, uint8_t bk,
               int w) {
  const uint8_t bits = pat[y & 7];
  const std::size_t n = static_cast<std::size_t>(r - l + 1);
  if (bits == 0xFF || bits == 0x00) {
    std::memset(row + l, bits ? fc : bk, n);
    return;
  }
  std::memcpy(row + l, PatternRow(pat, y, fc, bk, w) + l, n);
}

// A pixel is closed when it has the border colour or was filled already.
// The searches below look at sixteen pixels at a time where they can.
#if defined(__SSE2__)
inline unsigned ClosedBits(const uint8_t* line, const uint8_t* mask, int x, __m128i b,
                           __m128i mark) {
  const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
  const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + x));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(l, b), _mm_cmpeq_epi8(m, mark))));
}
#endif

struct Row {
  const uint8_t* line;
  const uint8_t* mask;
  uint8_t b, mark;
  bool Closed(int x) const { return line[x] == b || mask[x] == mark; }

  // First closed pixel in [x, end]; end + 1 if there is none.
  int NextClosed(int x, int end) const {
#if defined(__SSE2__)
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    const __m128i vm = _mm_set1_epi8(static_cast<char>(mark));
    for (; x + 15 <= end; x += 16)
      if (const unsigned bits = ClosedBits(line, mask, x, vb, vm)) return x + __builtin_ctz(bits);
#endif
    while (x <= end && !Closed(x)) ++x;
    return x;
  }
  // First open pixel in [x, end]; end + 1 if there is none.
  int NextOpen(int x, int end) const {
#if defined(__SSE2__)
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    const __m128i vm = _mm_set1_epi8(static_cast<char>(mark));
    for (; x + 15 <= end; x += 16)
      if (const unsigned bits = ClosedBits(line, mask, x, vb, vm) ^ 0xFFFFu)
        return x + __builtin_ctz(bits);
#endif
    while (x <= end && Closed(x)) ++x;
    return x;
  }
  // Last closed pixel in [lo, x]; lo - 1 if there is none.
  int PrevClosed(int x, int lo) const {
#if defined(__SSE2__)
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    const __m128i vm = _mm_set1_epi8(static_cast<char>(mark));
    for (; x - 15 >= lo; x -= 16)
      if (const unsigned bits = ClosedBits(line, mask, x - 15, vb, vm))
        return x - 15 + (31 - __builtin_clz(bits));
#endif
    while (x >= lo && !Closed(x)) --x;
    return x;
  }
};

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
    const Row r{line, mask, b, mark};
    auto paint = [&](int pl, int pr) {
      std::memset(mask + pl, mark, static_cast<std::size_t>(pr - pl + 1));
      PaintSpan(line, pl, pr, row, pat, fc, bk, w);
    };

    int px = r.PrevClosed(x1, cx1);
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
        px = r.NextClosed(px, cx2);
        if (start < px) paint(start, px - 1);
        push(row, l, px - 1, dy);
        if (px > x2 + 1) push(row, x2 + 1, px - 1, -dy);  // ran out to the right
      }
      scanRight = true;
      px = r.NextOpen(px + 1, x2);
      l = px;
    } while (px <= x2);
  }
}

}  // namespace bgi
