// Inside the graphics kernel: its state and the pixel helpers shared by the
// primitives. Not for callers outside platform/bgi (tests may inspect it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bgi/graph.h"

namespace bgi {

struct Zustand {
  std::vector<uint8_t> frame = std::vector<uint8_t>(640 * 480);
  int width = 640, height = 480;
  int colors = 16;
  int16_t driver = VGA, mode = VGAHi;
  int16_t adapterDriver = VGA, adapterMode = VGAHi;
  bool open = false;
  int16_t result = grOk;

  uint8_t color = 15;
  uint8_t bkColor = 0;
  uint16_t fillPattern = SolidFill;
  uint8_t fillColor = 15;
  uint8_t userFill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint16_t lineStyle = SolidLn;
  uint16_t linePattern = 0xFFFF;  // the bits actually drawn
  uint16_t thickness = NormWidth;

  // View port in screen pixels and the clip rectangle derived from it.
  int vx1 = 0, vy1 = 0, vx2 = 639, vy2 = 479;
  bool clip = true;
  int cx1 = 0, cy1 = 0, cx2 = 639, cy2 = 479;

  uint16_t font = DefaultFont, direction = HorizDir, charSize = 1;

  uint64_t generation = 0;
  // Rows drawn into since the last TakeDirtyRows; empty when y1 > y2.
  int dirtyY1 = 0, dirtyY2 = 479;

  // Flood fill: visited marks, compared with a stamp so no clearing per fill.
  std::vector<uint8_t> visited;
  uint8_t stamp = 0;
};

extern Zustand zustand;

// A colour value reduced to what the current mode can show.
uint8_t MapColor(uint16_t c);

inline bool InClip(int x, int y) {
  const Zustand& z = zustand;
  return x >= z.cx1 && x <= z.cx2 && y >= z.cy1 && y <= z.cy2;
}
// Absolute screen coordinates, clipped.
inline void Plot(int x, int y, uint8_t c) {
  Zustand& z = zustand;
  if (x >= z.cx1 && x <= z.cx2 && y >= z.cy1 && y <= z.cy2)
    z.frame[static_cast<std::size_t>(y) * z.width + x] = c;
}

// Counts a change of the frame and adds the rows y1..y2 (clamped to the
// screen) to the dirty rows.
inline void Changed(int y1, int y2) {
  Zustand& z = zustand;
  ++z.generation;
  if (y1 < 0) y1 = 0;
  if (y2 > z.height - 1) y2 = z.height - 1;
  if (y1 > y2) return;
  if (y1 < z.dirtyY1) z.dirtyY1 = y1;
  if (y2 > z.dirtyY2) z.dirtyY2 = y2;
}
// The whole screen changed.
inline void ChangedAll() { Changed(0, zustand.height - 1); }
// Rows the clip rectangle covers, for drawings whose extent is costly to
// know beforehand.
inline void ChangedInClip() { Changed(zustand.cy1, zustand.cy2); }

// Solid horizontal run in absolute coordinates, clipped.
void HLine(int x1, int x2, int y, uint8_t c);
// Solid vertical run in absolute coordinates, clipped.
void VLine(int x, int y1, int y2, uint8_t c);
// A line in absolute coordinates with the current style and thickness.
void DrawLine(int x1, int y1, int x2, int y2);
// A one pixel solid line in absolute coordinates (text strokes).
void DrawSolidLine(int x1, int y1, int x2, int y2, uint8_t c);
// The same pixels for a line whose ends both lie inside the clip rectangle,
// without any clip test.
void DrawSolidLineInside(int x1, int y1, int x2, int y2, uint8_t c);
// The 8x8 pattern of a fill style number.
const uint8_t* FillPatternBits(uint16_t pattern);

}  // namespace bgi
