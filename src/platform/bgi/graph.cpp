// Placeholder kernel until the real one lands: keeps a frame buffer only.
#include "platform/bgi/graph.h"

#include <vector>

namespace bgi {
namespace {
std::vector<uint8_t> fb(640 * 480);
uint64_t gen = 0;
bool open = false;
}  // namespace
void InitGraph(int16_t& driver, int16_t& mode, const std::string&) {
  driver = VGA;
  mode = VGAHi;
  open = true;
}
int16_t GraphResult() { return grOk; }
void CloseGraph() { open = false; }
int16_t GetGraphMode() { return VGAHi; }
int16_t GetMaxX() { return 639; }
int16_t GetMaxY() { return 479; }
void ClearDevice() { ++gen; }
void SetBkColor(uint16_t) {}
uint16_t GetBkColor() { return 0; }
void SetColor(uint16_t) {}
uint16_t GetColor() { return 0; }
void PutPixel(int16_t, int16_t, uint16_t) { ++gen; }
uint16_t GetPixel(int16_t, int16_t) { return 0; }
void Line(int16_t, int16_t, int16_t, int16_t) { ++gen; }
void Rectangle(int16_t, int16_t, int16_t, int16_t) { ++gen; }
void SetFillStyle(uint16_t, uint16_t) {}
void FloodFill(int16_t, int16_t, uint16_t) { ++gen; }
void Circle(int16_t, int16_t, uint16_t) { ++gen; }
void Ellipse(int16_t, int16_t, int16_t, int16_t, uint16_t, uint16_t) { ++gen; }
void SetLineStyle(uint16_t, uint16_t, uint16_t) {}
void SetViewPort(int16_t, int16_t, int16_t, int16_t, bool) {}
void ClearViewPort() { ++gen; }
void SetTextStyle(uint16_t, uint16_t, uint16_t) {}
void OutTextXY(int16_t, int16_t, const std::string&) { ++gen; }
uint16_t TextWidth(const std::string& t) { return static_cast<uint16_t>(8 * t.size()); }
uint16_t TextHeight(const std::string&) { return 8; }
void SetAdapter(int16_t, int16_t) {}
const uint8_t* FrameBuffer() { return fb.data(); }
int FrameWidth() { return 640; }
int FrameHeight() { return 480; }
uint64_t FrameGeneration() { return gen; }
Rgb PaletteColor(uint8_t) { return {0, 0, 0}; }
bool GraphOpen() { return open; }
}  // namespace bgi
