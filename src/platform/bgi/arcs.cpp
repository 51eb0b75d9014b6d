// Circles and elliptic arcs: midpoint ellipse, filtered by angle for arcs.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/bgi/graph.h"
#include "platform/bgi/kernel.h"

namespace bgi {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Arc {
  int cx, cy;     // centre, absolute pixels
  int a, b;       // radii
  bool full;
  double start;   // degrees 0..360
  double span;    // degrees counter-clockwise
  double slack;   // degrees: lets the pixel nearest an end point in
  bool thick;
  uint8_t color;
};

bool InArc(const Arc& arc, int px, int py) {
  if (arc.full) return true;
  // Parametric angle: the point is (a cos t, b sin t) with y upwards.
  double t = std::atan2(static_cast<double>(py) * arc.a, static_cast<double>(px) * arc.b) *
             (180.0 / kPi);
  double d = t - arc.start;
  while (d < -arc.slack) d += 360.0;
  while (d >= 360.0 - arc.slack) d -= 360.0;
  return d >= -arc.slack && d <= arc.span + arc.slack;
}

// One curve point in the quadrant x >= 0, y >= 0 (y upwards), mirrored to
// all four. xMajor: the curve runs flatter than 45 degrees here, so a thick
// curve grows vertically.
void Plot4(const Arc& arc, int x, int y, bool xMajor) {
  const int px[4] = {x, -x, -x, x};
  const int py[4] = {y, y, -y, -y};
  for (int q = 0; q < 4; ++q) {
    if ((q == 1 || q == 2) && x == 0) continue;
    if ((q == 2 || q == 3) && y == 0) continue;
    if (!InArc(arc, px[q], py[q])) continue;
    const int sx = arc.cx + px[q], sy = arc.cy - py[q];
    if (!arc.thick) {
      Plot(sx, sy, arc.color);
    } else if (xMajor) {
      for (int d = -1; d <= 1; ++d) Plot(sx, sy + d, arc.color);
    } else {
      for (int d = -1; d <= 1; ++d) Plot(sx + d, sy, arc.color);
    }
  }
}

void DrawArc(const Arc& arc) {
  const int64_t a = arc.a, b = arc.b;
  if (b == 0) {
    for (int x = 0; x <= arc.a; ++x) Plot4(arc, x, 0, true);
    return;
  }
  const int64_t a2 = a * a, b2 = b * b;
  int64_t x = 0, y = b;
  // Decision values scaled by 4 so they stay integral.
  int64_t dx = 0, dy = 2 * a2 * y;
  int64_t d1 = 4 * b2 - 4 * a2 * b + a2;
  while (dx < dy) {
    Plot4(arc, static_cast<int>(x), static_cast<int>(y), true);
    ++x;
    dx += 2 * b2;
    if (d1 < 0) {
      d1 += 4 * (dx + b2);
    } else {
      --y;
      dy -= 2 * a2;
      d1 += 4 * (dx - dy + b2);
    }
  }
  int64_t d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    Plot4(arc, static_cast<int>(x), static_cast<int>(y), false);
    --y;
    dy -= 2 * a2;
    if (d2 > 0) {
      d2 += 4 * (a2 - dy);
    } else {
      ++x;
      dx += 2 * b2;
      d2 += 4 * (dx - dy + a2);
    }
  }
}

int Mod360(int v) {
  v %= 360;
  return v < 0 ? v + 360 : v;
}

Arc MakeArc(int16_t x, int16_t y, int a, int b) {
  const Zustand& z = zustand;
  Arc arc{};
  arc.cx = z.vx1 + x;
  arc.cy = z.vy1 + y;
  arc.a = a;
  arc.b = b;
  arc.full = true;
  arc.thick = z.thickness == ThickWidth;
  arc.color = z.color;
  return arc;
}

}  // namespace

void Circle(int16_t x, int16_t y, uint16_t radius) {
  const Zustand& z = zustand;
  // Vertical radius from the shape of the pixels on a 4:3 screen.
  const int yr = static_cast<int>(
      std::lround(static_cast<double>(radius) * 4.0 * z.height / (3.0 * z.width)));
  DrawArc(MakeArc(x, y, radius, yr));
  ++zustand.generation;
}

void Ellipse(int16_t x, int16_t y, int16_t stAngle, int16_t endAngle, uint16_t xRadius,
             uint16_t yRadius) {
  Arc arc = MakeArc(x, y, xRadius, yRadius);
  const int diff = static_cast<int>(endAngle) - stAngle;
  if (diff == 0) {
    // An arc of no length is its one point.
    const double t = Mod360(stAngle) * kPi / 180.0;
    Plot(arc.cx + static_cast<int>(std::lround(xRadius * std::cos(t))),
         arc.cy - static_cast<int>(std::lround(yRadius * std::sin(t))), arc.color);
    ++zustand.generation;
    return;
  }
  if (diff % 360 != 0) {
    arc.full = false;
    arc.start = Mod360(stAngle);
    arc.span = Mod360(endAngle - arc.start);
    const int r = std::max<int>({xRadius, yRadius, 1});
    arc.slack = (0.5 / r) * 180.0 / kPi;
  }
  DrawArc(arc);
  ++zustand.generation;
}

}  // namespace bgi
