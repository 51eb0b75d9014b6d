// Text output: the 8x8 bitmap font scaled by whole multiples, and the
// Hershey stroked fonts scaled by the character-size table.
#include <algorithm>
#include <cmath>
#include <string>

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

void OutBitmap(const Placer& p, const std::string& cp, uint8_t color) {
  const int n = EffectiveSize();
  int u0 = 0;
  for (unsigned char ch : cp) {
    const uint8_t* rows = fonts::BitmapGlyph(ch);
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = rows[r];
      if (!bits) continue;
      for (int c = 0; c < 8; ++c) {
        if (!((bits >> (7 - c)) & 1)) continue;
        for (int k = 0; k < n; ++k) {
          int x, y;
          if (!p.vertical) {
            p.Map(u0 + c * n, r * n + k, x, y);
            HLine(x, x + n - 1, y, color);
          } else {
            for (int j = 0; j < n; ++j) {
              p.Map(u0 + c * n + j, r * n + k, x, y);
              Plot(x, y, color);
            }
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

void OutStroked(const Placer& p, const std::string& cp, uint8_t color) {
  const fonts::StrokeFont& f = fonts::Stroked(zustand.font);
  const double s = UnitScale(f);
  double pen = 0;
  for (unsigned char ch : cp) {
    const fonts::StrokeGlyph& g = f.glyphs[ch];
    auto toScreen = [&](int gx, int gy, int& x, int& y) {
      p.Map(static_cast<int>(std::lround((pen + gx - g.left) * s)),
            static_cast<int>(std::lround((gy - f.capTop) * s)), x, y);
    };
    bool down = false;
    int lx = 0, ly = 0;
    for (std::size_t k = 0; k + 1 < g.points.size(); k += 2) {
      if (g.points[k] == fonts::StrokeGlyph::kPenUp) {
        down = false;
        continue;
      }
      int x, y;
      toScreen(g.points[k], g.points[k + 1], x, y);
      if (down) DrawSolidLine(lx, ly, x, y, color);
      else Plot(x, y, color);
      lx = x;
      ly = y;
      down = true;
    }
    for (std::size_t k = 0; k + 1 < g.dots.size(); k += 2) {
      int x, y;
      toScreen(g.dots[k], g.dots[k + 1], x, y);
      Dot(x, y, std::max(0.5, 1.3 * s), color);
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
  const std::string cp = fonts::ToCp437(text);
  const Placer p{z.vx1 + x, z.vy1 + y, z.direction == VertDir};
  if (z.font == DefaultFont) OutBitmap(p, cp, z.color);
  else OutStroked(p, cp, z.color);
  ++z.generation;
}

uint16_t TextWidth(const std::string& text) {
  const std::string cp = fonts::ToCp437(text);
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
