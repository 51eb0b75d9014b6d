// Text output: the 8x8 bitmap font scaled by whole multiples, and the
// Hershey stroked fonts scaled by the character-size table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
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
