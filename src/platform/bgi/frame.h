// The frame as a backend sees it: the kernel's buffer of palette indices,
// what changed in it, and its colours. See platform/events/backend.h for
// when a backend reads it.
#pragma once

#include <cstdint>
#include <vector>

namespace bgi {

struct Rgb {
  uint8_t r, g, b;
};
// Frame buffer of palette indices, row-major, FrameWidth() * FrameHeight().
const uint8_t* FrameBuffer();
int FrameWidth();
int FrameHeight();
// Counts every change of the frame buffer, so a backend presents only when
// something was drawn.
uint64_t FrameGeneration();
// The rows drawn into since the previous call (y1 > y2: none), for a backend
// that copies only those; resets them.
void TakeDirtyRows(int& y1, int& y2);
// For a backend that keeps a copy of the frame it showed last: narrows the
// rows y1..y2 to the first and last that differ from the copy (every row
// when all is set or the copy has another size) and brings the copy up to
// date. False when no row differs.
bool UpdateShownRows(std::vector<uint8_t>& shown, bool all, int& y1, int& y2);
// RGB of a palette index on the current adapter.
Rgb PaletteColor(uint8_t index);
// The colours the indices show: the standard palette, or one for a light
// background on a projector, in which every colour keeps its contrast
// against the background (index 0, now light) and against white (index 15,
// now dark). Only how a pixel looks changes, never its index; it outlives
// InitGraph and CloseGraph.
enum class Colours : uint8_t { Standard, Beamer };
void SetColours(Colours colours);
Colours CurrentColours();
// The 16 colours of a palette, for tests.
const Rgb* PaletteOf(Colours colours);
// Where each channel of a packed 32-bit pixel lies, as a shift.
struct PixelLayout {
  int red, green, blue, alpha;
};
constexpr PixelLayout Argb8888{16, 8, 0, 24};  // SDL's ARGB8888
constexpr PixelLayout RgbaBytes{0, 8, 16, 24};  // R, G, B, A in memory (little endian)
// The 16 palette colours of the current adapter as opaque packed pixels,
// for a backend that turns the frame buffer into a picture.
inline void PalettePixels(PixelLayout layout, uint32_t out[16]) {
  for (int i = 0; i < 16; ++i) {
    Rgb c = PaletteColor(static_cast<uint8_t>(i));
    out[i] = (uint32_t{c.r} << layout.red) | (uint32_t{c.g} << layout.green) |
             (uint32_t{c.b} << layout.blue) | (uint32_t{0xFF} << layout.alpha);
  }
}
// Whether graphics mode is open.
bool GraphOpen();

}  // namespace bgi
