// The graphics kernel: a BGI-style drawing API over an indexed 16-colour
// framebuffer. Coordinates are pixels, relative to the current view port.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bgi/frame.h"

namespace bgi {

// Drivers, as detection reports them.
constexpr int16_t Detect = 0;
constexpr int16_t CGA = 1;
constexpr int16_t MCGA = 2;
constexpr int16_t EGA = 3;
constexpr int16_t EGA64 = 4;
constexpr int16_t EGAMono = 5;
constexpr int16_t IBM8514 = 6;
constexpr int16_t HercMono = 7;
constexpr int16_t ATT400 = 8;
constexpr int16_t VGA = 9;
constexpr int16_t PC3270 = 10;

// Modes.
constexpr int16_t CGAC0 = 0, CGAC1 = 1, CGAC2 = 2, CGAC3 = 3, CGAHi = 4;
constexpr int16_t MCGAC0 = 0, MCGAC1 = 1, MCGAC2 = 2, MCGAC3 = 3, MCGAMed = 4, MCGAHi = 5;
constexpr int16_t ATT400C0 = 0, ATT400C1 = 1, ATT400C2 = 2, ATT400C3 = 3, ATT400Med = 4, ATT400Hi = 5;
constexpr int16_t EGALo = 0, EGAHi = 1;
constexpr int16_t EGA64Lo = 0, EGA64Hi = 1;
constexpr int16_t VGALo = 0, VGAMed = 1, VGAHi = 2;

// Results of GraphResult.
constexpr int16_t grOk = 0;
constexpr int16_t grNoInitGraph = -1;
constexpr int16_t grNotDetected = -2;
constexpr int16_t grError = -11;  // e.g. a view port outside the screen

// The standard palette indices.
constexpr uint16_t Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
                   LightGray = 7, DarkGray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11,
                   LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15;

// Line styles and widths.
constexpr uint16_t SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4;
constexpr uint16_t NormWidth = 1, ThickWidth = 3;

// Fill patterns.
constexpr uint16_t EmptyFill = 0, SolidFill = 1, LineFill = 2, LtSlashFill = 3, SlashFill = 4,
                   BkSlashFill = 5, LtBkSlashFill = 6, HatchFill = 7, XHatchFill = 8,
                   InterleaveFill = 9, WideDotFill = 10, CloseDotFill = 11, UserFill = 12;

// Fonts and directions.
constexpr uint16_t DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3,
                   GothicFont = 4;
constexpr uint16_t HorizDir = 0, VertDir = 1;

// Opens graphics mode. With driver Detect the kernel finds the adapter set by
// SetAdapter (VGA in VGAHi unless told otherwise) and writes driver and mode
// back. The path names where driver files would live; nothing is read from it.
void InitGraph(int16_t& driver, int16_t& mode, const std::string& path);
int16_t GraphResult();
void CloseGraph();
int16_t GetGraphMode();
int16_t GetMaxX();
int16_t GetMaxY();

void ClearDevice();
// The background is the colour that ClearDevice, ClearViewPort and the
// clear bits of fill patterns paint (the program only ever sets 0).
void SetBkColor(uint16_t color);
uint16_t GetBkColor();
void SetColor(uint16_t color);

void PutPixel(int16_t x, int16_t y, uint16_t color);
uint16_t GetPixel(int16_t x, int16_t y);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void SetFillStyle(uint16_t pattern, uint16_t color);
// Makes the 8 rows (bit 7 = left column) the UserFill pattern and selects it.
void SetFillPattern(const uint8_t pattern[8], uint16_t color);
// Border fill from (x, y) up to pixels of the border colour, with the fill
// pattern aligned to the screen; clipped to the view port.
void FloodFill(int16_t x, int16_t y, uint16_t border);
// Round on screen: the vertical radius follows the pixel aspect of the mode.
void Circle(int16_t x, int16_t y, uint16_t radius);
// Angles in degrees, counter-clockwise from 3 o'clock; any signed value is
// taken modulo 360. The arc runs counter-clockwise from start to end.
void Ellipse(int16_t x, int16_t y, int16_t stAngle, int16_t endAngle, uint16_t xRadius,
             uint16_t yRadius);
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness);

void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
void ClearViewPort();

void SetTextStyle(uint16_t font, uint16_t direction, uint16_t charSize);
// Text is UTF-8; each character is drawn with its code page 437 glyph.
void OutTextXY(int16_t x, int16_t y, const std::string& text);
uint16_t TextWidth(const std::string& text);
uint16_t TextHeight(const std::string& text);

// ---- Beyond the classic API: for the backends, tests and benchmarks. ----

// What detection finds from now on (for the EGA and CGA tables). Resets to
// VGA / VGAHi when called with Detect.
void SetAdapter(int16_t driver, int16_t mode);


// The whole state of the kernel (frame, colours, styles, view port, mode), to
// go back to a point of a run.
struct Zustand;
class Snapshot {
 public:
  Snapshot();
  ~Snapshot();
  Snapshot(Snapshot&&) noexcept;
  Snapshot& operator=(Snapshot&&) noexcept;

 private:
  friend Snapshot TakeSnapshot();
  friend Snapshot TakeSettingsSnapshot();
  friend void RestoreSnapshot(const Snapshot& s);
  std::unique_ptr<Zustand> state_;
};
Snapshot TakeSnapshot();
// Everything but the frame, for a caller that keeps the frame its own way
// (stepping's checkpoints keep its rows compactly); restoring it leaves the
// frame as it is.
Snapshot TakeSettingsSnapshot();
// Counts as a change of the whole frame; an empty snapshot changes nothing.
void RestoreSnapshot(const Snapshot& s);
// Writes row y of the frame (FrameWidth() palette indices) and counts it as
// drawn.
void SetFrameRow(int y, const uint8_t* pixels);

}  // namespace bgi
