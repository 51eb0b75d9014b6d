// Detection, palette, pixels, view ports and clearing.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace bgi;
using kerneltest::At;
using kerneltest::Count;

namespace {

// Tests start with a screen already open, so those that need another adapter or a fresh detection
// call CloseGraph first.
class Basics : public kerneltest::Screen {};

TEST_F(Basics, DetectsVgaHiWithTheStandardPalette) {
  CloseGraph();
  int16_t d = Detect, m = 0;
  InitGraph(d, m, "");
  EXPECT_EQ(d, VGA);
  EXPECT_EQ(m, VGAHi);
  EXPECT_TRUE(GraphOpen());
  EXPECT_EQ(GetGraphMode(), VGAHi);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(FrameWidth(), 640);
  EXPECT_EQ(FrameHeight(), 480);
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) {
    const Rgb c = PaletteColor(static_cast<uint8_t>(i));
    // Red is widened before the shift so the three channels pack into one 0xRRGGBB value. Index 6
    // gives 0xAA, 0x55 and 0x00, packed as 0xAA5500: its green is half of what a plain dark yellow
    // would have.
    EXPECT_EQ((uint32_t{c.r} << 16) | (c.g << 8) | c.b, expected[i]) << "index " << i;
  }
}

TEST_F(Basics, AdaptersGiveTheirModesAndMaxima) {
  struct Case {
    int16_t driver, mode;
    int maxX, maxY;
  };
  const Case cases[] = {{EGA, EGAHi, 639, 349}, {CGA, CGAHi, 639, 199},
                        {MCGA, MCGAHi, 639, 479}, {VGA, VGAHi, 639, 479}};
  for (const Case& c : cases) {
    CloseGraph();
    Open(c.driver, c.mode);
    // Detection has to find the adapter that Open selected, so that choice must outlive
    // CloseGraph. Both arguments are written back by InitGraph.
    int16_t d = Detect, m = 0;
    CloseGraph();
    InitGraph(d, m, "");
    EXPECT_EQ(d, c.driver);
    EXPECT_EQ(m, c.mode);
    EXPECT_EQ(GetMaxX(), c.maxX);
    EXPECT_EQ(GetMaxY(), c.maxY);
    EXPECT_EQ(FrameWidth() * FrameHeight(), (c.maxX + 1) * (c.maxY + 1));
  }
}

TEST_F(Basics, TwoColourModesKeepEveryColourButBlackVisible) {
  CloseGraph();
  Open(CGA, CGAHi);
  // 4 and 2 both have a clear lowest bit, so merely masking the colour to one bit would store 0
  // and lose the pixel. Any such colour has to become 1.
  PutPixel(5, 5, 4);  // the graphics layer's white on CGA
  PutPixel(6, 5, 2);
  EXPECT_EQ(GetPixel(5, 5), 1);
  EXPECT_EQ(GetPixel(6, 5), 1);
  const Rgb fg = PaletteColor(1), bg = PaletteColor(0);
  EXPECT_EQ(fg.r + fg.g + fg.b, 3 * 255);
  EXPECT_EQ(bg.r + bg.g + bg.b, 0);
}

TEST_F(Basics, PixelsAreRelativeToTheViewPortAndClipped) {
  SetViewPort(100, 50, 199, 149, true);
  PutPixel(0, 0, Yellow);
  PutPixel(99, 99, Red);
  // The port is 199 - 100 + 1 = 100 pixels wide, so columns 0 to 99 are inside and 100 would land
  // on screen column 200.
  PutPixel(100, 0, White);  // just outside
  PutPixel(-1, 0, White);
  EXPECT_EQ(At(100, 50), Yellow);
  EXPECT_EQ(At(199, 149), Red);
  EXPECT_EQ(GetPixel(0, 0), Yellow);
  EXPECT_EQ(Count(White), 0);

  // Without clipping the origin still applies: column 100 now reaches screen column 200, while
  // -200 becomes -100.
  SetViewPort(100, 50, 199, 149, false);
  PutPixel(100, 0, White);
  EXPECT_EQ(At(200, 50), White);
  PutPixel(-200, 0, White);  // off the screen: dropped, no crash
  EXPECT_EQ(Count(White), 1);
}

TEST_F(Basics, BadViewPortIsRefusedAndKeepsTheOldOne) {
  SetViewPort(10, 10, 20, 20, true);
  // 700 lies beyond the last column, 639. The origin must stay at 10,10, which the yellow pixel
  // below proves.
  SetViewPort(30, 30, 700, 40, true);
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_EQ(GraphResult(), grOk);  // reading resets it
  PutPixel(0, 0, Yellow);
  EXPECT_EQ(At(10, 10), Yellow);
}

TEST_F(Basics, ClearViewPortAndClearDevice) {
  SetColor(White);
  SetFillStyle(SolidFill, White);
  // The line runs past both sides of the port, so columns 99 and 300 show that clearing stops
  // exactly at its edges.
  Line(0, 240, 639, 240);
  SetViewPort(100, 200, 299, 279, true);
  ClearViewPort();
  EXPECT_EQ(At(99, 240), White);
  EXPECT_EQ(At(100, 240), Black);
  EXPECT_EQ(At(299, 240), Black);
  EXPECT_EQ(At(300, 240), White);

  ClearDevice();
  EXPECT_EQ(Count(Black), 640 * 480);
  PutPixel(0, 0, Red);  // view port is the whole screen again
  EXPECT_EQ(At(0, 0), Red);
}

TEST_F(Basics, BackgroundColourIsWhatClearingPaints) {
  SetBkColor(Blue);
  EXPECT_EQ(GetBkColor(), Blue);
  ClearDevice();
  EXPECT_EQ(Count(Blue), 640 * 480);
  SetBkColor(Black);
}

TEST_F(Basics, GenerationCountsDrawingButNotStateChanges) {
  const uint64_t g0 = FrameGeneration();
  SetColor(Red);
  SetViewPort(0, 0, 10, 10, true);
  EXPECT_EQ(FrameGeneration(), g0);
  PutPixel(1, 1, Red);
  EXPECT_GT(FrameGeneration(), g0);
  const uint64_t g1 = FrameGeneration();
  Line(0, 0, 5, 5);
  OutTextXY(0, 0, "A");
  // One step for the line and one for the text is the minimum; drawing calls may count more.
  EXPECT_GE(FrameGeneration(), g1 + 2);
}

TEST_F(Basics, CloseGraphBlanksTheScreen) {
  SetColor(White);
  Line(0, 0, 639, 479);
  CloseGraph();
  EXPECT_FALSE(GraphOpen());
  EXPECT_EQ(Count(Black), 640 * 480);
  // Stray drawing after closing must not touch freed memory.
  SetFillStyle(SolidFill, Red);
  FloodFill(10, 10, White);
}

TEST_F(Basics, UnknownDriverOrModeIsReported) {
  CloseGraph();
  int16_t d = 42, m = 0;
  InitGraph(d, m, "");
  // The error code comes back through the driver argument, so d must be set again before the next
  // attempt.
  EXPECT_EQ(d, grNotDetected);
  EXPECT_EQ(GraphResult(), grNotDetected);
  EXPECT_FALSE(GraphOpen());
  d = EGA;
  m = 7;
  InitGraph(d, m, "");
  // Reading the result above reset it, so this error can only come from the second call.
  EXPECT_EQ(GraphResult(), grNotDetected);
  // An adapter that does not exist falls back to VGA.
  SetAdapter(EGA, 9);
  d = Detect;
  InitGraph(d, m, "");
  EXPECT_EQ(d, VGA);
  EXPECT_EQ(m, VGAHi);
}

}  // namespace
