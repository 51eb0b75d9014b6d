// Text output: the 8x8 bitmap font scaled by whole multiples, and the
// Hershey stroked fonts scaled by the character-size table.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/bgi/kernel.h"
#include "platform/fonts/fonts.h"

namespace bgi {
namespace {

// Stroked fonts: size 4 is the natural size; the other sizes scale it by
// these ratios (index = size 1..10). Monotone, finer steps below 4 so that the
// small sizes stay readable, coarser above.
constexpr double kSizeRatio[11] = {0, 0.5, 0.65, 0.8, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0};
// Cap height in pixels at size 4, by font number (Triplex 25 px). The small
// font is a small font at every size, as its name says.
constexpr double kCapPixels[5] = {8, 25, 14, 25, 25};

int EffectiveSize() { return std::clamp<int>(zustand.charSize, 1, 10); }

// Pixels per Hershey unit for the current stroked font and size.
double UnitScale(const fonts::StrokeFont& f) {
  const int cap = std::max(1, f.baseline - f.capTop);
  return kCapPixels[zustand.font] * kSizeRatio[EffectiveSize()] / cap;
}

// Text offset (u along the text, v down from its top) to screen pixels.
struct Placer {
  int ox, oy;
  bool vertical;
  void Map(int u, int v, int& x, int& y) const {
    if (vertical) {
      x = ox + v;
      y = oy - u;
    } else {
      x = ox + u;
      y = oy + v;
    }
  }
};

// Every glyph at size n as 8n rows of 8n byte masks (0xFF where lit), made
// on first use of a size.
const uint8_t* ScaledMasks(int n) {
  static std::vector<uint8_t> cache[11];
  std::vector<uint8_t>& m = cache[n];
  if (m.empty()) {
    const std::size_t side = static_cast<std::size_t>(8 * n);
    m.assign(256 * side * side, 0);
    for (int ch = 0; ch < 256; ++ch) {
      const uint8_t* rows = fonts::BitmapGlyph(static_cast<unsigned char>(ch));
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
          if (!((rows[r] >> (7 - c)) & 1)) continue;
          for (int k = 0; k < n; ++k)
            std::memset(&m[(static_cast<std::size_t>(ch) * side + r * n + k) * side + c * n],
                        0xFF, static_cast<std::size_t>(n));
        }
    }
  }
  return m.data();
}

// A glyph wholly inside the clip rectangle, horizontal: each scaled row is
// blended with its mask in one pass.
void BlendGlyph(const uint8_t* mask, int n, int x, int y, uint8_t color) {
  Zustand& z = zustand;
  const int side = 8 * n;
  uint8_t* row = z.frame.data() + static_cast<std::size_t>(y) * z.width + x;
  const std::size_t w = static_cast<std::size_t>(z.width);
  for (int r = 0; r < side; ++r, row += w, mask += side)
    for (int i = 0; i < side; ++i)
      row[i] = static_cast<uint8_t>((row[i] & ~mask[i]) | (color & mask[i]));
}

// Each glyph row is cut into runs of lit pixels; a run is written as one
// span per scaled row (horizontal) or column (vertical text).
void OutBitmap(const Placer& p, const std::string& cp, uint8_t color) {
  const Zustand& z = zustand;
  const int n = EffectiveSize();
  int u0 = 0;
  for (unsigned char ch : cp) {
    // The glyph's box on screen; glyphs wholly outside the clip are skipped.
    int gx1, gy1, gx2, gy2;
    p.Map(u0, 0, gx1, gy1);
    p.Map(u0 + 8 * n - 1, 8 * n - 1, gx2, gy2);
    if (std::max(gx1, gx2) < z.cx1 || std::min(gx1, gx2) > z.cx2 ||
        std::max(gy1, gy2) < z.cy1 || std::min(gy1, gy2) > z.cy2) {
      u0 += 8 * n;
      continue;
    }
    const uint8_t* glyph = fonts::BitmapGlyph(ch);
    uint64_t lit = 0;
    std::memcpy(&lit, glyph, sizeof lit);
    if (lit == 0) {  // a blank: nothing to write
      u0 += 8 * n;
      continue;
    }
    if (!p.vertical && gx1 >= z.cx1 && gx2 <= z.cx2 && gy1 >= z.cy1 && gy2 <= z.cy2) {
      const std::size_t side = static_cast<std::size_t>(8 * n);
      BlendGlyph(ScaledMasks(n) + ch * side * side, n, gx1, gy1, color);
      u0 += 8 * n;
      continue;
    }
    const uint8_t* rows = glyph;
    for (int r = 0; r < 8; ++r) {
      const unsigned bits = rows[r];
      for (int c = 0; c < 8;) {
        if (!((bits >> (7 - c)) & 1)) {
          ++c;
          continue;
        }
        const int c0 = c;
        while (c < 8 && ((bits >> (7 - c)) & 1)) ++c;
        const int ua = u0 + c0 * n, ub = u0 + c * n - 1;
        for (int k = 0; k < n; ++k) {
          if (!p.vertical) {
            HLine(p.ox + ua, p.ox + ub, p.oy + r * n + k, color);
          } else {
            VLine(p.ox + r * n + k, p.oy - ub, p.oy - ua, color);
          }
        }
      }
    }
    u0 += 8 * n;
  }
}

void Dot(int x, int y, double radius, uint8_t color) {
  const int r = static_cast<int>(radius);
  const double r2 = radius * radius;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r2 + 1e-9) Plot(x + dx, y + dy, color);
}

// A stroked font at one size, worked out once: each glyph's points with the
// rows already scaled, and the scaled column of every whole unit along the
// text (a column depends on the pen position, so it is looked up per text).
struct ScaledStrokes {
  struct Point {
    int16_t du, v;  // units right of the glyph's left edge; pixels down
    bool down;      // a line from the previous point; else a new stroke
  };
  struct Glyph {
    uint32_t first = 0, count = 0;                 // points
    uint32_t firstDot = 0, dotCount = 0;           // dots, as points
    int minDu = 0, maxDu = 0, minV = 0, maxV = 0;  // box of the points and dot centres
  };
  double s = 0;
  double dotRadius = 0;
  int dotR = 0;
  std::vector<Point> points, dots;
  std::vector<std::pair<int8_t, int8_t>> dotPixels;
  Glyph glyphs[256];
  std::vector<int> columns;  // lround(u * s) for u = column index - kOffset
  static constexpr int kOffset = 256;

  int Column(int u) {
    if (u < -kOffset) return static_cast<int>(std::lround(static_cast<double>(u) * s));
    const std::size_t i = static_cast<std::size_t>(u + kOffset);
    if (i >= columns.size()) {
      const std::size_t from = columns.size();
      columns.resize(i + 512);
      for (std::size_t k = from; k < columns.size(); ++k)
        columns[k] =
            static_cast<int>(std::lround(static_cast<double>(static_cast<int>(k) - kOffset) * s));
    }
    return columns[i];
  }
};

ScaledStrokes& Scaled(const fonts::StrokeFont& f) {
  static ScaledStrokes cache[5][11];
  ScaledStrokes& c = cache[zustand.font][EffectiveSize()];
  if (c.s != 0) return c;
  c.s = UnitScale(f);
  c.dotRadius = std::max(0.5, 1.3 * c.s);
  c.dotR = static_cast<int>(c.dotRadius);
  const double r2 = c.dotRadius * c.dotRadius;
  for (int dy = -c.dotR; dy <= c.dotR; ++dy)
    for (int dx = -c.dotR; dx <= c.dotR; ++dx)
      if (dx * dx + dy * dy <= r2 + 1e-9)
        c.dotPixels.emplace_back(static_cast<int8_t>(dx), static_cast<int8_t>(dy));
  auto row = [&](int gy) {
    return static_cast<int16_t>(std::lround(static_cast<double>(gy - f.capTop) * c.s));
  };
  for (int ch = 0; ch < 256; ++ch) {
    const fonts::StrokeGlyph& g = f.glyphs[ch];
    ScaledStrokes::Glyph& sg = c.glyphs[ch];
    sg.first = static_cast<uint32_t>(c.points.size());
    bool down = false, any = false;
    auto box = [&](int du, int v) {
      if (!any) {
        sg.minDu = sg.maxDu = du;
        sg.minV = sg.maxV = v;
        any = true;
      }
      sg.minDu = std::min(sg.minDu, du);
      sg.maxDu = std::max(sg.maxDu, du);
      sg.minV = std::min(sg.minV, v);
      sg.maxV = std::max(sg.maxV, v);
    };
    for (std::size_t k = 0; k + 1 < g.points.size(); k += 2) {
      if (g.points[k] == fonts::StrokeGlyph::kPenUp) {
        down = false;
        continue;
      }
      const int du = g.points[k] - g.left;
      const int16_t v = row(g.points[k + 1]);
      c.points.push_back({static_cast<int16_t>(du), v, down});
      box(du, v);
      down = true;
    }
    sg.count = static_cast<uint32_t>(c.points.size()) - sg.first;
    sg.firstDot = static_cast<uint32_t>(c.dots.size());
    for (std::size_t k = 0; k + 1 < g.dots.size(); k += 2) {
      const int du = g.dots[k] - g.left;
      const int16_t v = row(g.dots[k + 1]);
      c.dots.push_back({static_cast<int16_t>(du), v, false});
      box(du, v);
    }
    sg.dotCount = static_cast<uint32_t>(c.dots.size()) - sg.firstDot;
  }
  return c;
}

// A glyph's strokes where all of them lie inside the clip rectangle; cols
// holds the scaled column of each unit from the glyph's left edge.
template <bool kVertical>
void StrokesInside(const ScaledStrokes::Point* q, const ScaledStrokes::Point* end, const int* cols,
                   int ox, int oy, uint8_t* frame, std::size_t w, uint8_t color) {
  int lx = 0, ly = 0;
  for (; q != end; ++q) {
    const int x = kVertical ? ox + q->v : ox + cols[q->du];
    const int y = kVertical ? oy - cols[q->du] : oy + q->v;
    // The start of a step is drawn already. A step of at most one pixel
    // each way is just its end pixel; one of two has the line's middle pixel
    // one step from the start along each axis that moves.
    const int dx = x - lx, dy = y - ly;
    if (!q->down || (std::abs(dx) <= 2 && std::abs(dy) <= 2)) {
      if (q->down && (std::abs(dx) == 2 || std::abs(dy) == 2))
        frame[static_cast<std::size_t>(ly + (dy > 0) - (dy < 0)) * w +
              static_cast<std::size_t>(lx + (dx > 0) - (dx < 0))] = color;
      frame[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = color;
    } else {
      DrawSolidLineInside(lx, ly, x, y, color);
    }
    lx = x;
    ly = y;
  }
}

void OutStroked(const Placer& p, const std::string& cp, uint8_t color) {
  Zustand& z = zustand;
  const fonts::StrokeFont& f = fonts::Stroked(z.font);
  ScaledStrokes& sc = Scaled(f);
  uint8_t* const frame = z.frame.data();
  const std::size_t w = static_cast<std::size_t>(z.width);
  int pen = 0;
  for (unsigned char ch : cp) {
    const fonts::StrokeGlyph& g = f.glyphs[ch];
    const ScaledStrokes::Glyph& sg = sc.glyphs[ch];
    // The glyph's box on screen decides whether anything needs clipping.
    int bx1, by1, bx2, by2;
    p.Map(sc.Column(pen + sg.minDu), sg.minV, bx1, by1);
    p.Map(sc.Column(pen + sg.maxDu), sg.maxV, bx2, by2);
    if (bx1 > bx2) std::swap(bx1, bx2);
    if (by1 > by2) std::swap(by1, by2);
    const int grow = sg.dotCount ? sc.dotR : 0;  // dots reach this far across
    const bool inside =
        bx1 - grow >= z.cx1 && bx2 + grow <= z.cx2 && by1 - grow >= z.cy1 && by2 + grow <= z.cy2;
    int lx = 0, ly = 0;
    const ScaledStrokes::Point* q = sc.points.data() + sg.first;
    const ScaledStrokes::Point* const end = q + sg.count;
    if (inside && pen + sg.minDu >= -ScaledStrokes::kOffset) {
      // The box above made the column table reach every point of the glyph.
      const int* cols = sc.columns.data() + ScaledStrokes::kOffset + pen;
      if (p.vertical)
        StrokesInside<true>(q, end, cols, p.ox, p.oy, frame, w, color);
      else
        StrokesInside<false>(q, end, cols, p.ox, p.oy, frame, w, color);
    } else {
      for (; q != end; ++q) {
        int x, y;
        p.Map(sc.Column(pen + q->du), q->v, x, y);
        if (q->down)
          DrawSolidLine(lx, ly, x, y, color);
        else
          Plot(x, y, color);
        lx = x;
        ly = y;
      }
    }
    for (uint32_t k = sg.firstDot; k < sg.firstDot + sg.dotCount; ++k) {
      const ScaledStrokes::Point& d = sc.dots[k];
      int x, y;
      p.Map(sc.Column(pen + d.du), d.v, x, y);
      if (inside) {
        for (const auto& [dx, dy] : sc.dotPixels)
          frame[static_cast<std::size_t>(y + dy) * w + static_cast<std::size_t>(x + dx)] = color;
      } else {
        Dot(x, y, sc.dotRadius, color);
      }
    }
    pen += g.right - g.left;
  }
}

}  // namespace

void SetTextStyle(uint16_t font, uint16_t direction, uint16_t charSize) {
  Zustand& z = zustand;
  if (font > GothicFont) {
    z.result = grError;
    font = DefaultFont;
  }
  z.font = font;
  z.direction = direction == VertDir ? VertDir : HorizDir;
  z.charSize = charSize;
}

void OutTextXY(int16_t x, int16_t y, const std::string& text) {
  Zustand& z = zustand;
  // Plain ASCII is its own code page 437 text: no conversion needed.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  const std::string converted = ascii ? std::string() : fonts::ToCp437(text);
  const std::string& cp = ascii ? text : converted;
  const Placer p{z.vx1 + x, z.vy1 + y, z.direction == VertDir};
  if (z.font == DefaultFont && !p.vertical) {
    OutBitmap(p, cp, z.color);
    Changed(p.oy, p.oy + 8 * EffectiveSize() - 1);
  } else {
    if (z.font == DefaultFont) OutBitmap(p, cp, z.color);
    else OutStroked(p, cp, z.color);
    ChangedInClip();
  }
}

uint16_t TextWidth(const std::string& text) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  if (zustand.font == DefaultFont && ascii)
    return static_cast<uint16_t>(8 * EffectiveSize() * text.size());
  const std::string converted = ascii ? std::string() : fonts::ToCp437(text);
  const std::string& cp = ascii ? text : converted;
  if (zustand.font == DefaultFont)
    return static_cast<uint16_t>(8 * EffectiveSize() * cp.size());
  const fonts::StrokeFont& f = fonts::Stroked(zustand.font);
  int units = 0;
  for (unsigned char ch : cp) units += f.glyphs[ch].right - f.glyphs[ch].left;
  return static_cast<uint16_t>(std::lround(units * UnitScale(f)));
}

uint16_t TextHeight(const std::string&) {
  if (zustand.font == DefaultFont) return static_cast<uint16_t>(8 * EffectiveSize());
  const fonts::StrokeFont& f = fonts::Stroked(zustand.font);
  return static_cast<uint16_t>(std::lround((f.baseline - f.capTop) * UnitScale(f)));
}

}  // namespace bgi
