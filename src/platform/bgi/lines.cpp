// Lines by Bresenham with the line styles, thick lines and rectangles.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/bgi/graph.h"
#include "platform/bgi/kernel.h"

namespace bgi {
namespace {

// The 16-bit patterns of the predefined styles; bit 15 is the first pixel.
constexpr uint16_t kStylePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// The error walk below steps the major axis every pixel and the minor axis
// when the doubled error says so; it gives the same pixels as the symmetric
// two-test form. Inside the clip rectangle nothing is tested per pixel;
// a clipped line skips the part before the clip rectangle without writing
// and stops once it has left it.
template <bool kPatterned, bool kClipped>
void Walk(int x, int y, int x2, int y2, uint8_t c, uint16_t pattern) {
  Zustand& z = zustand;
  const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
  const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
  const int w = z.width;
  uint8_t* const frame = z.frame.data();
  int err = dx + dy;
  unsigned bit = 0;
  bool entered = false;
  auto put = [&]() -> bool {  // false: the line has left the clip rectangle
    if (!kPatterned || ((pattern >> (15 - (bit & 15))) & 1)) {
      if (!kClipped) {
        frame[static_cast<std::size_t>(y) * w + x] = c;
      } else if (x >= z.cx1 && x <= z.cx2 && y >= z.cy1 && y <= z.cy2) {
        frame[static_cast<std::size_t>(y) * w + x] = c;
        entered = true;
      } else if (entered) {
        return false;
      }
    } else if (kClipped && entered && !(x >= z.cx1 && x <= z.cx2 && y >= z.cy1 && y <= z.cy2)) {
      return false;
    }
    ++bit;
    return true;
  };
  if (dx >= -dy) {
    for (int n = dx; n >= 0; --n) {
      if (!put()) return;
      const int e2 = 2 * err;
      err += dy;
      x += sx;
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  } else {
    for (int n = -dy; n >= 0; --n) {
      if (!put()) return;
      const int e2 = 2 * err;
      err += dx;
      y += sy;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
    }
  }
}

void StyledLine(int x1, int y1, int x2, int y2, uint8_t c, uint16_t pattern) {
  const Zustand& z = zustand;
  const int lx = std::min(x1, x2), hx = std::max(x1, x2);
  const int ly = std::min(y1, y2), hy = std::max(y1, y2);
  if (hx < z.cx1 || lx > z.cx2 || hy < z.cy1 || ly > z.cy2) return;
  const bool solid = pattern == 0xFFFF;
  if (solid && y1 == y2) {
    HLine(lx, hx, y1, c);
    return;
  }
  if (solid && x1 == x2) {
    VLine(x1, ly, hy, c);
    return;
  }
  const bool inside = lx >= z.cx1 && hx <= z.cx2 && ly >= z.cy1 && hy <= z.cy2;
  if (solid) {
    if (inside) Walk<false, false>(x1, y1, x2, y2, c, pattern);
    else Walk<false, true>(x1, y1, x2, y2, c, pattern);
  } else {
    if (inside) Walk<true, false>(x1, y1, x2, y2, c, pattern);
    else Walk<true, true>(x1, y1, x2, y2, c, pattern);
  }
}

}  // namespace

void HLine(int x1, int x2, int y, uint8_t c) {
  Zustand& z = zustand;
  if (y < z.cy1 || y > z.cy2) return;
  x1 = std::max(x1, z.cx1);
  x2 = std::min(x2, z.cx2);
  if (x1 > x2) return;
  std::memset(&z.frame[static_cast<std::size_t>(y) * z.width + x1], c,
              static_cast<std::size_t>(x2 - x1 + 1));
}

void VLine(int x, int y1, int y2, uint8_t c) {
  Zustand& z = zustand;
  if (x < z.cx1 || x > z.cx2) return;
  y1 = std::max(y1, z.cy1);
  y2 = std::min(y2, z.cy2);
  uint8_t* p = z.frame.data() + static_cast<std::size_t>(y1) * z.width + x;
  for (int y = y1; y <= y2; ++y, p += z.width) *p = c;
}

void DrawSolidLine(int x1, int y1, int x2, int y2, uint8_t c) {
  StyledLine(x1, y1, x2, y2, c, 0xFFFF);
}

void DrawSolidLineInside(int x1, int y1, int x2, int y2, uint8_t c) {
  Walk<false, false>(x1, y1, x2, y2, c, 0xFFFF);
}

void DrawLine(int x1, int y1, int x2, int y2) {
  const Zustand& z = zustand;
  if (z.thickness != ThickWidth) {
    StyledLine(x1, y1, x2, y2, z.color, z.linePattern);
    return;
  }
  // Thick: three parallel lines, offset across the major axis.
  if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
    for (int d = -1; d <= 1; ++d) StyledLine(x1, y1 + d, x2, y2 + d, z.color, z.linePattern);
  } else {
    for (int d = -1; d <= 1; ++d) StyledLine(x1 + d, y1, x2 + d, y2, z.color, z.linePattern);
  }
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const Zustand& z = zustand;
  DrawLine(z.vx1 + x1, z.vy1 + y1, z.vx1 + x2, z.vy1 + y2);
  Changed(z.vy1 + std::min(y1, y2) - 1, z.vy1 + std::max(y1, y2) + 1);
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const Zustand& z = zustand;
  const int ax1 = z.vx1 + x1, ay1 = z.vy1 + y1, ax2 = z.vx1 + x2, ay2 = z.vy1 + y2;
  DrawLine(ax1, ay1, ax2, ay1);
  DrawLine(ax2, ay1, ax2, ay2);
  DrawLine(ax2, ay2, ax1, ay2);
  DrawLine(ax1, ay2, ax1, ay1);
  Changed(std::min(ay1, ay2) - 1, std::max(ay1, ay2) + 1);
}

void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness) {
  Zustand& z = zustand;
  if (style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    z.result = grError;
    return;
  }
  z.lineStyle = style;
  z.linePattern = style == UserBitLn ? pattern : kStylePatterns[style];
  z.thickness = thickness;
}

}  // namespace bgi
