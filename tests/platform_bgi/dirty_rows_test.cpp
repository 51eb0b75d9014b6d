// The rows the kernel reports as drawn into cover every pixel a drawing
// changed, so a backend that copies only those rows misses nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

using namespace bgi;

namespace {

class DirtyRows : public kerneltest::Screen {};

TEST_F(DirtyRows, CoverEveryChangedPixel) {
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const std::vector<Case> cases = {
      {"pixel", [] { PutPixel(5, 7, White); }},
      {"thick line", [] { SetLineStyle(SolidLn, 0, ThickWidth); Line(10, 100, 600, 100); }},
      {"steep line", [] { Line(300, -50, 320, 500); }},
      {"thick rectangle",
       [] { SetLineStyle(SolidLn, 0, ThickWidth); Rectangle(50, 300, 60, 200); }},
      {"thick arc",
       [] { SetLineStyle(SolidLn, 0, ThickWidth); Ellipse(320, 240, 10, 200, 100, 50); }},
      {"circle at the edge", [] { Circle(320, 470, 30); }},
      {"arc of no length", [] { Ellipse(100, 100, 45, 45, 30, 30); }},
      {"fill", [] { Rectangle(100, 100, 200, 150); FloodFill(150, 120, White); }},
      {"bitmap text", [] { SetTextStyle(DefaultFont, HorizDir, 3); OutTextXY(10, 460, "Ag"); }},
      {"vertical text", [] { SetTextStyle(DefaultFont, VertDir, 2); OutTextXY(10, 200, "Ag"); }},
      {"stroked text", [] { SetTextStyle(GothicFont, HorizDir, 7); OutTextXY(10, 10, "Ag"); }},
      {"view port", [] {
         SetViewPort(100, 200, 300, 260, true);
         SetBkColor(Blue);
         ClearViewPort();
         Circle(0, 0, 90);
       }},
  };
  for (const Case& c : cases) {
    ClearDevice();
    int y1 = 0, y2 = 0;
    TakeDirtyRows(y1, y2);
    const std::vector<uint8_t> before(FrameBuffer(),
                                      FrameBuffer() + FrameWidth() * FrameHeight());
    c.draw();
    TakeDirtyRows(y1, y2);
    int changed = 0;
    for (int y = 0; y < FrameHeight(); ++y)
      for (int x = 0; x < FrameWidth(); ++x)
        if (kerneltest::At(x, y) != before[static_cast<std::size_t>(y) * FrameWidth() + x]) {
          ++changed;
          EXPECT_TRUE(y >= y1 && y <= y2) << c.name << ": row " << y << " outside " << y1
                                          << ".." << y2;
        }
    EXPECT_GT(changed, 0) << c.name;
    TakeDirtyRows(y1, y2);
    EXPECT_GT(y1, y2) << c.name << ": taking the rows empties them";
    SetViewPort(0, 0, 639, 479, true);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetBkColor(Black);
  }
}

// The copy of the shown frame narrows the dirty rows to those that differ:
// a row drawn over with what it held does not count.
TEST_F(DirtyRows, ShownCopyKeepsOnlyRowsThatDiffer) {
  std::vector<uint8_t> shown;
  int y1 = 0, y2 = -1;
  ASSERT_TRUE(UpdateShownRows(shown, false, y1, y2));  // no copy yet: every row
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(y2, FrameHeight() - 1);

  PutPixel(3, 5, Black);  // as it was
  PutPixel(3, 10, White);
  PutPixel(3, 30, Red);
  PutPixel(3, 35, Black);  // as it was
  TakeDirtyRows(y1, y2);
  ASSERT_LE(y1, 5);
  ASSERT_GE(y2, 35);
  ASSERT_TRUE(UpdateShownRows(shown, false, y1, y2));
  EXPECT_EQ(y1, 10);
  EXPECT_EQ(y2, 30);
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), FrameBuffer()));

  PutPixel(3, 30, Red);  // the same again
  TakeDirtyRows(y1, y2);
  EXPECT_FALSE(UpdateShownRows(shown, false, y1, y2));
  y1 = 40;
  y2 = 41;
  ASSERT_TRUE(UpdateShownRows(shown, true, y1, y2));  // all: every row
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(y2, FrameHeight() - 1);
}

}  // namespace
