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

void Bresenham(int x1, int y1, int x2, int y2, uint8_t c, uint16_t pattern) {
  Zustand& z = zustand;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  unsigned bit = 0;
  for (;;) {
    if ((pattern >> (15 - (bit & 15))) & 1) {
      if (x1 >= z.cx1 && x1 <= z.cx2 && y1 >= z.cy1 && y1 <= z.cy2)
        z.frame[static_cast<std::size_t>(y1) * z.width + x1] = c;
    }
    ++bit;
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void StyledLine(int x1, int y1, int x2, int y2, uint8_t c, uint16_t pattern) {
  if (pattern == 0xFFFF && y1 == y2) {
    HLine(std::min(x1, x2), std::max(x1, x2), y1, c);
    return;
  }
  Bresenham(x1, y1, x2, y2, c, pattern);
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

void DrawSolidLine(int x1, int y1, int x2, int y2, uint8_t c) {
  StyledLine(x1, y1, x2, y2, c, 0xFFFF);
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
  ++zustand.generation;
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const Zustand& z = zustand;
  const int ax1 = z.vx1 + x1, ay1 = z.vy1 + y1, ax2 = z.vx1 + x2, ay2 = z.vy1 + y2;
  DrawLine(ax1, ay1, ax2, ay1);
  DrawLine(ax2, ay1, ax2, ay2);
  DrawLine(ax2, ay2, ax1, ay2);
  DrawLine(ax1, ay2, ax1, ay1);
  ++zustand.generation;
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
