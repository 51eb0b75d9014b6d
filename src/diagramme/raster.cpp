// The figure as a picture of palette indices, for the panel beside the
// program's picture: a buffer of its own, the program's 8 x 8 font and its
// 16 colours.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "diagramme/bauen.h"
#include "platform/fonts/fonts.h"

namespace Diagramme {

// Draws lines, rectangles, polygons and text into a row-major buffer with one palette index per
// pixel. Beginn must come first: it sets the size the other methods clip against. What they draw
// ends in Setze, which drops pixels outside the buffer, so coordinates may lie beyond the edges.
// Linie hands its walk to Strich, Linienzug builds its outline from Linie, and Rastern runs a
// whole figure through these methods.
void Raster::Setze(int x, int y, uint8_t farbe) {
  if (x < 0 || y < 0 || x >= breite || y >= hoehe) return;
  pixel[static_cast<size_t>(y) * static_cast<size_t>(breite) + static_cast<size_t>(x)] = farbe;
}

void Raster::Beginn(int b, int h, uint8_t hintergrund) {
  breite = std::max(0, b);
  hoehe = std::max(0, h);
  pixel.assign(static_cast<size_t>(breite) * static_cast<size_t>(hoehe), hintergrund);
}

void Raster::Rechteck(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil) {
  if (stil & Blass) farbe = Blasser(farbe);
  // Clamping stops one pixel outside the picture, not at its edge. With breite 100 and x from 50
  // to 500, r becomes 100: that column counts as rand but Setze drops it, so no false border
  // appears at column 99.
  const int l = std::max(std::min(x1, x2), -1), r = std::min(std::max(x1, x2), breite);
  const int o = std::max(std::min(y1, y2), -1), u = std::min(std::max(y1, y2), hoehe);
  for (int y = o; y <= u; ++y) {
    for (int x = l; x <= r; ++x) {
      const bool rand = x == l || x == r || y == o || y == u;
      const bool innen = (stil & Voll) || ((stil & Schraffiert) && (x + y) % 4 == 0);
      if (rand || innen) Setze(x, y, farbe);
    }
  }
}

void Raster::Linie(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil) {
  if (stil & Blass) farbe = Blasser(farbe);
  const long long dx = std::llabs(static_cast<long long>(x2) - x1),
                  dy = std::llabs(static_cast<long long>(y2) - y1);
  const long long laenge = std::max(dx, dy), rahmen = 4LL * (breite + hoehe) + 16;
  if (laenge <= rahmen) {
    Strich(x1, y1, x2, y2, farbe, stil, 0);
  } else {
    // A line far longer than the picture (a bar begun long before the steps
    // in view): only its part over the picture is walked.
    const double ax = x1, ay = y1, bx = x2 - ax, by = y2 - ay;
    double u0 = 0, u1 = 1;
    // Each call cuts the fraction u0..u1 of the line at one side of the window: p < 0 enters
    // there, p > 0 leaves, p == 0 runs parallel and passes only if inside. False means nothing is
    // left.
    const auto grenze = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double r = q / p;
      if (p < 0)
        u0 = std::max(u0, r);
      else
        u1 = std::min(u1, r);
      return u0 <= u1;
    };
    // The window reaches past the picture so that a Dick line at y = -1 still colours row 0.
    const double l = -2, o = -2, r = breite + 1.0, u = hoehe + 1.0;
    if (grenze(-bx, ax - l) && grenze(bx, r - ax) && grenze(-by, ay - o) && grenze(by, u - ay)) {
      const auto rund = [](double v) { return static_cast<int>(std::lround(v)); };
      // The dashes go on as if the skipped part had been walked: with laenge 8192 and u0 0.75,
      // 6144 steps are skipped and n starts at 5, inside a gap.
      const int n = static_cast<int>(static_cast<long long>(u0 * static_cast<double>(laenge)) % 7);
      Strich(rund(ax + u0 * bx), rund(ay + u0 * by), rund(ax + u1 * bx), rund(ay + u1 * by), farbe,
             stil, n);
    }
  }
  // The tip is taken from the uncut ends. Its outline comes back to Linie with stil 0, so this
  // ends after one round.
  if (stil & Pfeil) Linienzug(Pfeilspitze(x1, y1, x2, y2), farbe, true);
}

// Bresenham's walk for all directions, with dy kept negative: (0,0) to (4,2) sets (0,0), (1,1),
// (2,1), (3,2), (4,2). n counts pixels for the dashes, four drawn and three left out.
void Raster::Strich(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil, int n) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool steil = -dy > dx;
  int fehler = dx + dy, x = x1, y = y1;
  for (int schritte = 0; schritte <= dx - dy + 1; ++schritte, ++n) {
    const bool an = !(stil & Gestrichelt) || (n % 7) < 4;
    if (an) {
      Setze(x, y, farbe);
      if (stil & Dick) {
        Setze(steil ? x - 1 : x, steil ? y : y - 1, farbe);
        Setze(steil ? x + 1 : x, steil ? y : y + 1, farbe);
      }
    }
    if (x == x2 && y == y2) break;
    const int e2 = 2 * fehler;
    if (e2 >= dy) {
      fehler += dy;
      x += sx;
    }
    if (e2 <= dx) {
      fehler += dx;
      y += sy;
    }
  }
}

void Raster::Linienzug(const std::vector<Pixel>& p, uint8_t farbe, bool gefuellt) {
  if (p.empty()) return;
  if (!gefuellt) {
    for (size_t i = 1; i < p.size(); ++i) Linie(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, farbe, 0);
    if (p.size() == 1) Setze(p[0].x, p[0].y, farbe);
    return;
  }
  // Even-odd scanlines through the pixel centres, then the outline.
  int o = p[0].y, u = p[0].y;
  for (const Pixel& q : p) {
    o = std::min(o, q.y);
    u = std::max(u, q.y);
  }
  o = std::max(o, 0);
  u = std::min(u, hoehe - 1);
  std::vector<double> xs;
  for (int y = o; y <= u; ++y) {
    xs.clear();
    // A half row never meets an integer corner, so an edge clearly crosses it or not, and level
    // edges are skipped before the division. The triangle (0,0), (8,0), (0,8) at y = 3 is crossed
    // at 0 and 4.5 and fills pixels 0 to 4.
    const double m = y + 0.5;
    for (size_t i = 0; i < p.size(); ++i) {
      const Pixel& a = p[i];
      const Pixel& b = p[(i + 1) % p.size()];
      if ((a.y <= m) == (b.y <= m)) continue;
      xs.push_back(a.x + (m - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(xs[i] + 0.5); x < static_cast<int>(xs[i + 1] + 0.5); ++x)
        Setze(x, y, farbe);
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const Pixel& a = p[i];
    const Pixel& b = p[(i + 1) % p.size()];
    Linie(a.x, a.y, b.x, b.y, farbe, 0);
  }
}

void Raster::Schrift(int x, int y, const std::string& utf8, uint8_t farbe, Ausrichtung a,
                     int groesse) {
  const std::string zeichen = fonts::ToCp437(utf8);
  const int g = std::max(1, groesse);
  // Measured after the conversion, one byte a glyph; counting UTF-8 bytes would shift centred text
  // with umlauts.
  const int w = static_cast<int>(zeichen.size()) * 8 * g;
  if (a == Ausrichtung::Mitte) x -= w / 2;
  if (a == Ausrichtung::Rechts) x -= w;
  for (unsigned char c : zeichen) {
    const uint8_t* glyph = fonts::BitmapGlyph(c);
    for (int r = 0; r < 8; ++r)
      for (int s = 0; s < 8; ++s)
        if (glyph[r] & (0x80 >> s))
          for (int dy = 0; dy < g; ++dy)
            for (int dx = 0; dx < g; ++dx) Setze(x + s * g + dx, y + r * g + dy, farbe);
    x += 8 * g;
  }
}

Raster Rastern(const Figur& f, const Ansicht& a) {
  Raster r;
  Zeichnen(f, Auslegen(f, a), r);
  return r;
}

}  // namespace Diagramme
