// Circles and elliptic arcs: midpoint ellipse, filtered by angle for arcs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

// One point of the curve in the quadrant x >= 0, y >= 0 (y upwards), in
// the order the walk finds them. xMajor: the curve runs flatter than 45
// degrees here, so a thick curve grows vertically.
struct Point {
  int x, y;
  bool xMajor;
};

// The midpoint walk of one quadrant; emit(x, y, xMajor) per point.
template <typename Emit>
void Walk(int ra, int rb, Emit&& emit) {
  const int64_t a = ra, b = rb;
  if (b == 0) {
    for (int x = 0; x <= ra; ++x) emit(x, 0, true);
    return;
  }
  const int64_t a2 = a * a, b2 = b * b;
  int64_t x = 0, y = b;
  // Decision values scaled by 4 so they stay integral.
  int64_t dx = 0, dy = 2 * a2 * y;
  int64_t d1 = 4 * b2 - 4 * a2 * b + a2;
  while (dx < dy) {
    emit(static_cast<int>(x), static_cast<int>(y), true);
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
    emit(static_cast<int>(x), static_cast<int>(y), false);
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

// Mirror signs of the four quadrants.
constexpr int kMx[4] = {1, -1, -1, 1};
constexpr int kMy[4] = {1, 1, -1, -1};

// The angle InArc sees, for a point of quadrant q, kept in one piece over
// the quadrant: the last point of the third, on the axis, is -180, not 180.
double Angle(const Arc& arc, int q, int px, int py) {
  const double t =
      std::atan2(static_cast<double>(py) * arc.a, static_cast<double>(px) * arc.b) *
      (180.0 / kPi);
  return q == 2 && t > 0 ? t - 360.0 : t;
}

// Whether an arc end lies in the angles [lo, hi] (degrees, lo <= hi, with
// a margin far above rounding): only then can membership change inside.
bool EndBetween(const Arc& arc, double lo, double hi) {
  constexpr double kMargin = 1e-6;
  for (double e : {arc.start - arc.slack, arc.start + arc.span + arc.slack}) {
    double v = e;
    while (v > lo - kMargin) v -= 360.0;
    while (v < lo - kMargin) v += 360.0;
    if (v <= hi + kMargin) return true;
  }
  return false;
}

// Marks pts[i0..i1] of quadrant q as in the arc or not. Along a quadrant
// the angle is monotone, so a stretch whose end angles enclose no arc end
// has one membership; others are halved. Few angles are computed.
void Mark(const Arc& arc, const std::vector<Point>& pts, int q, std::size_t i0, std::size_t i1,
          double t0, double t1, bool in0, std::vector<uint8_t>& in) {
  const double lo = std::min(t0, t1), hi = std::max(t0, t1);
  if (!EndBetween(arc, lo, hi)) {
    std::fill(in.begin() + static_cast<std::ptrdiff_t>(i0),
              in.begin() + static_cast<std::ptrdiff_t>(i1) + 1, in0 ? 1 : 0);
    return;
  }
  if (i1 - i0 <= 1) {
    in[i0] = in0;
    in[i1] = InArc(arc, kMx[q] * pts[i1].x, kMy[q] * pts[i1].y);
    return;
  }
  const std::size_t m = (i0 + i1) / 2;
  const int mx = kMx[q] * pts[m].x, my = kMy[q] * pts[m].y;
  const double tm = Angle(arc, q, mx, my);
  const bool inm = InArc(arc, mx, my);
  Mark(arc, pts, q, i0, m, t0, tm, in0, in);
  Mark(arc, pts, q, m, i1, tm, t1, inm, in);
}

// Where and how a curve is written. Copied into locals so that the byte
// stores into the frame do not make the compiler reload them.
struct Pen {
  uint8_t* frame;
  int w, cx, cy;
  int x1, y1, x2, y2;  // clip rectangle
  uint8_t color;
  bool thick;
  void Plot(int x, int y) const {
    if (x >= x1 && x <= x2 && y >= y1 && y <= y2)
      frame[static_cast<std::size_t>(y) * w + x] = color;
  }
};

Pen MakePen(const Arc& arc) {
  const Zustand& z = zustand;
  return {zustand.frame.data(), z.width, arc.cx, arc.cy, z.cx1, z.cy1, z.cx2, z.cy2,
          arc.color, arc.thick};
}

// Writes the point of quadrant q; kInside: the whole curve is in the clip
// rectangle, so nothing is tested.
template <bool kInside>
inline void Put(const Pen& pen, int q, int x, int y, bool xMajor) {
  if ((q == 1 || q == 2) && x == 0) return;
  if ((q == 2 || q == 3) && y == 0) return;
  const int sx = pen.cx + kMx[q] * x, sy = pen.cy - kMy[q] * y;
  if (!kInside) {
    if (!pen.thick) {
      pen.Plot(sx, sy);
    } else if (xMajor) {
      for (int d = -1; d <= 1; ++d) pen.Plot(sx, sy + d);
    } else {
      for (int d = -1; d <= 1; ++d) pen.Plot(sx + d, sy);
    }
    return;
  }
  uint8_t* p = pen.frame + static_cast<std::size_t>(sy) * pen.w + sx;
  *p = pen.color;
  if (pen.thick) {
    const int step = xMajor ? pen.w : 1;
    p[-step] = pen.color;
    p[step] = pen.color;
  }
}

template <bool kInside>
void DrawFull(const Arc& arc) {
  const Pen pen = MakePen(arc);
  if (!kInside && !pen.thick) {
    // Clipped thin curve: each row and column is tested once for the four
    // mirror points.
    Walk(arc.a, arc.b, [pen](int x, int y, bool) {
      const int top = pen.cy - y, bot = pen.cy + y, r = pen.cx + x, l = pen.cx - x;
      const bool topIn = top >= pen.y1 && top <= pen.y2, botIn = bot >= pen.y1 && bot <= pen.y2;
      if (!topIn && !botIn) return;
      const bool rIn = r >= pen.x1 && r <= pen.x2, lIn = x != 0 && l >= pen.x1 && l <= pen.x2;
      if (topIn) {
        uint8_t* const t = pen.frame + static_cast<std::ptrdiff_t>(top) * pen.w;
        if (rIn) t[r] = pen.color;
        if (lIn) t[l] = pen.color;
      }
      if (botIn && y != 0) {
        uint8_t* const b = pen.frame + static_cast<std::ptrdiff_t>(bot) * pen.w;
        if (rIn) b[r] = pen.color;
        if (lIn) b[l] = pen.color;
      }
    });
    return;
  }
  if (kInside && !pen.thick) {
    uint8_t* const centre = pen.frame + static_cast<std::ptrdiff_t>(pen.cy) * pen.w + pen.cx;
    Walk(arc.a, arc.b, [centre, pen](int x, int y, bool) {
      uint8_t* const t = centre - static_cast<std::ptrdiff_t>(y) * pen.w;
      uint8_t* const b = centre + static_cast<std::ptrdiff_t>(y) * pen.w;
      t[x] = pen.color;
      t[-x] = pen.color;
      b[x] = pen.color;
      b[-x] = pen.color;
    });
    return;
  }
  Walk(arc.a, arc.b, [pen](int x, int y, bool xMajor) {
    for (int q = 0; q < 4; ++q) Put<kInside>(pen, q, x, y, xMajor);
  });
}

// The marked points of quadrant Q (fixed, so its mirror tests fold away).
template <bool kInside, int Q>
void PutMarked(const Pen& pen, const std::vector<Point>& pts, const std::vector<uint8_t>& in) {
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i)
    if (in[i]) Put<kInside>(pen, Q, pts[i].x, pts[i].y, pts[i].xMajor);
}

template <bool kInside>
void DrawPart(const Arc& arc) {
  static std::vector<Point> pts;
  static std::vector<uint8_t> in;
  // Each point steps x (first part) or y (second part): at most a + b + 2.
  pts.resize(static_cast<std::size_t>(arc.a) + arc.b + 2);
  Point* out = pts.data();
  std::size_t n = 0;
  Walk(arc.a, arc.b, [out, &n](int x, int y, bool xMajor) { out[n++] = {x, y, xMajor}; });
  pts.resize(n);
  in.resize(n);
  const Pen pen = MakePen(arc);
  const std::size_t last = pts.size() - 1;
  for (int q = 0; q < 4; ++q) {
    const int x0 = kMx[q] * pts[0].x, y0 = kMy[q] * pts[0].y;
    const int x1 = kMx[q] * pts[last].x, y1 = kMy[q] * pts[last].y;
    Mark(arc, pts, q, 0, last, Angle(arc, q, x0, y0), Angle(arc, q, x1, y1), InArc(arc, x0, y0),
         in);
    switch (q) {
      case 0: PutMarked<kInside, 0>(pen, pts, in); break;
      case 1: PutMarked<kInside, 1>(pen, pts, in); break;
      case 2: PutMarked<kInside, 2>(pen, pts, in); break;
      default: PutMarked<kInside, 3>(pen, pts, in); break;
    }
  }
}

void DrawArc(const Arc& arc) {
  const Zustand& z = zustand;
  const int m = arc.thick ? 1 : 0;
  if (arc.cx + arc.a + m < z.cx1 || arc.cx - arc.a - m > z.cx2 || arc.cy + arc.b + m < z.cy1 ||
      arc.cy - arc.b - m > z.cy2)
    return;
  const bool inside = arc.cx - arc.a - m >= z.cx1 && arc.cx + arc.a + m <= z.cx2 &&
                      arc.cy - arc.b - m >= z.cy1 && arc.cy + arc.b + m <= z.cy2;
  if (arc.full) {
    if (inside) DrawFull<true>(arc);
    else DrawFull<false>(arc);
  } else {
    if (inside) DrawPart<true>(arc);
    else DrawPart<false>(arc);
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
  const Arc arc = MakeArc(x, y, radius, yr);
  DrawArc(arc);
  Changed(arc.cy - yr - 1, arc.cy + yr + 1);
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
    Changed(arc.cy - yRadius, arc.cy + yRadius);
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
  Changed(arc.cy - arc.b - 1, arc.cy + arc.b + 1);
}

}  // namespace bgi
