// Lines, line styles, thick lines, rectangles, fill patterns and flood fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/bgi/kernel.h"
#include "test_support.h"

using namespace bgi;
using kerneltest::At;
using kerneltest::Count;

namespace {

class Lines : public kerneltest::Screen {};

TEST_F(Lines, BresenhamHitsBothEndsAndStaysNearestTheTrueLine) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{10, 10, 110, 37}, {300, 200, 250, 20}, {5, 400, 600, 399},
                        {100, 100, 100, 100}, {600, 50, 20, 60}, {200, 300, 201, 470}};
  for (const Case& c : cases) {
    ClearDevice();
    SetColor(White);
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(At(c.x1, c.y1), White);
    EXPECT_EQ(At(c.x2, c.y2), White);
    const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
    // Exactly one pixel per step of the major axis, within half a pixel of
    // the ideal line.
    EXPECT_EQ(Count(White), std::max(dx, dy) + 1);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (At(x, y) != White) continue;
        if (dx >= dy) {
          const double ideal = c.y1 + (dx ? double(x - c.x1) * (c.y2 - c.y1) / (c.x2 - c.x1) : 0);
          EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9) << x << "," << y;
        } else {
          const double ideal = c.x1 + double(y - c.y1) * (c.x2 - c.x1) / (c.y2 - c.y1);
          EXPECT_LE(std::abs(x - ideal), 0.5 + 1e-9) << x << "," << y;
        }
      }
  }
}

TEST_F(Lines, ClippedToTheViewPortAndRelativeToIt) {
  SetViewPort(100, 100, 199, 149, true);
  SetColor(Yellow);
  Line(0, 0, 1000, 1000);
  EXPECT_EQ(At(100, 100), Yellow);
  EXPECT_EQ(At(149, 149), Yellow);
  EXPECT_EQ(Count(Yellow), 50);
  EXPECT_EQ(Count(Yellow, 100, 100, 199, 149), 50);
  // A line far outside draws nothing and does not hang.
  Line(-30000, -30000, 30000, -29000);
  EXPECT_EQ(Count(Yellow), 50);
}

TEST_F(Lines, StylesRepeatTheirSixteenPixelPatterns) {
  struct Case {
    uint16_t style, user;
    int onPerSixteen;
  };
  const Case cases[] = {{SolidLn, 0, 16}, {DottedLn, 0, 8}, {CenterLn, 0, 10},
                        {DashedLn, 0, 10}, {UserBitLn, 0x8001, 2}};
  for (const Case& c : cases) {
    ClearDevice();
    SetColor(White);
    SetLineStyle(c.style, c.user, NormWidth);
    Line(0, 10, 159, 10);
    EXPECT_EQ(Count(White), 10 * c.onPerSixteen) << "style " << c.style;
    EXPECT_EQ(At(0, 10), White);  // every pattern starts with a set pixel
    // Same style: the pattern repeats every 16 pixels.
    for (int x = 0; x < 144; ++x) EXPECT_EQ(At(x, 10), At(x + 16, 10)) << x;
  }
  ClearDevice();
  SetLineStyle(DottedLn, 0, NormWidth);
  Line(0, 20, 15, 20);
  EXPECT_EQ(At(0, 20), White);
  EXPECT_EQ(At(1, 20), White);
  EXPECT_EQ(At(2, 20), Black);
  EXPECT_EQ(At(3, 20), Black);
}

TEST_F(Lines, ThickLinesAreThreePixelsAcrossTheMajorAxis) {
  SetColor(White);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(100, 100, 300, 100);  // horizontal: rows 99..101
  EXPECT_EQ(Count(White, 0, 98, 639, 102), 3 * 201);
  EXPECT_EQ(At(200, 99), White);
  EXPECT_EQ(At(200, 101), White);
  EXPECT_EQ(At(200, 102), Black);

  ClearDevice();
  Line(50, 100, 80, 300);  // steep: three pixels in every row
  for (int y = 100; y <= 300; ++y) EXPECT_EQ(Count(White, 0, y, 639, y), 3) << y;

  ClearDevice();
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(100, 100, 300, 100);
  EXPECT_EQ(Count(White), 201);
}

TEST_F(Lines, RectangleIsFourLinesInAnyCornerOrder) {
  SetColor(LightCyan);
  Rectangle(10, 20, 40, 30);
  const int outline = 2 * 31 + 2 * 9;
  EXPECT_EQ(Count(LightCyan), outline);
  EXPECT_EQ(At(10, 20), LightCyan);
  EXPECT_EQ(At(40, 30), LightCyan);
  EXPECT_EQ(At(25, 25), Black);
  ClearDevice();
  Rectangle(40, 30, 10, 20);
  EXPECT_EQ(Count(LightCyan), outline);
}

// ---- fills ----

class Fill : public kerneltest::Screen {};

// The patterns as they look on screen, row by row; '#' is the fill colour.
const char* const kLooks[12][8] = {
    {"........", "........", "........", "........", "........", "........", "........",
     "........"},
    {"########", "########", "########", "########", "########", "########", "########",
     "########"},
    {"########", "########", "........", "........", "########", "########", "........",
     "........"},
    {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......",
     "#......."},
    {"###.....", "##.....#", "#.....##", ".....###", "....###.", "...###..", "..###...",
     ".###...."},
    {"####....", ".####...", "..####..", "...####.", "....####", "#....###", "##....##",
     "###....#"},
    {"#.#..#.#", "##.#..#.", ".##.#..#", "#.##.#..", ".#.##.#.", "..#.##.#", "#..#.##.",
     ".#..#.##"},
    {"########", "#...#...", "#...#...", "#...#...", "########", "#...#...", "#...#...",
     "#...#..."},
    {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.",
     "#......#"},
    {"##..##..", "..##..##", "##..##..", "..##..##", "##..##..", "..##..##", "##..##..",
     "..##..##"},
    {"#.......", "........", "....#...", "........", "#.......", "........", "....#...",
     "........"},
    {"#...#...", "........", "..#...#.", "........", "#...#...", "........", "..#...#.",
     "........"},
};

TEST_F(Fill, EachPatternIsAlignedToTheScreen) {
  for (uint16_t p = EmptyFill; p <= CloseDotFill; ++p) {
    SetBkColor(Blue);
    ClearDevice();
    SetColor(White);
    // A view port at an odd offset: the pattern must still follow absolute
    // pixel positions.
    SetViewPort(13, 7, 200, 150, true);
    Rectangle(0, 0, 100, 60);
    SetFillStyle(p, LightRed);
    FloodFill(1, 1, White);
    for (int y = 8; y < 67; ++y)
      for (int x = 14; x < 113; ++x) {
        const bool set = kLooks[p][y & 7][x & 7] == '#';
        ASSERT_EQ(At(x, y), set ? LightRed : Blue) << "pattern " << p << " at " << x << "," << y;
      }
    EXPECT_EQ(At(12, 40), Blue);  // outside stays untouched
    EXPECT_EQ(At(114, 40), Blue);
  }
  SetBkColor(Black);
}

TEST_F(Fill, StopsAtTheBorderColourOnlyAndFillsOverOthers) {
  SetColor(White);
  Rectangle(100, 100, 300, 200);
  SetColor(Red);
  Line(150, 101, 150, 199);  // red walls inside: not a border
  Line(101, 150, 299, 150);
  SetFillStyle(SolidFill, Green);
  FloodFill(120, 120, White);
  EXPECT_EQ(Count(Green), 199 * 99);
  EXPECT_EQ(Count(Red), 0);
  EXPECT_EQ(At(99, 150), Black);
  EXPECT_EQ(At(301, 150), Black);
  // Seeding on the border does nothing.
  SetFillStyle(SolidFill, Yellow);
  FloodFill(100, 150, White);
  EXPECT_EQ(Count(Yellow), 0);
}

TEST_F(Fill, DoesNotSlipThroughDiagonalBorders) {
  SetColor(White);
  // A diamond of diagonal lines: 8-connected border, the fill must not pass
  // between the diagonal steps.
  Line(200, 100, 300, 200);
  Line(300, 200, 200, 300);
  Line(200, 300, 100, 200);
  Line(100, 200, 200, 100);
  SetFillStyle(SolidFill, Cyan);
  FloodFill(200, 200, White);
  EXPECT_EQ(At(200, 200), Cyan);
  EXPECT_EQ(At(200, 99), Black);
  EXPECT_EQ(At(50, 50), Black);
  EXPECT_EQ(Count(Cyan, 0, 0, 639, 99), 0);
  EXPECT_EQ(Count(Cyan, 0, 301, 639, 479), 0);
}

TEST_F(Fill, RespectsTheViewPort) {
  SetViewPort(50, 60, 149, 109, true);
  SetFillStyle(SolidFill, Magenta);
  FloodFill(10, 10, White);  // nothing white around: the view port bounds it
  EXPECT_EQ(Count(Magenta), 100 * 50);
  EXPECT_EQ(Count(Magenta, 50, 60, 149, 109), 100 * 50);
  // A seed outside the view port fills nothing.
  ClearDevice();
  SetViewPort(50, 60, 149, 109, true);
  FloodFill(200, 10, White);
  EXPECT_EQ(Count(Magenta), 0);
}

TEST_F(Fill, PatternedFillInsideAPatternedRegionTerminates) {
  SetColor(White);
  Rectangle(0, 0, 639, 479);
  // Fill colour equal to the border colour: the painted pixels look like
  // border, the second fill must still end and stay inside.
  SetFillStyle(XHatchFill, White);
  FloodFill(5, 5, White);
  const int after1 = Count(White);
  EXPECT_GT(after1, 4 * 639);
  EXPECT_EQ(At(0, 0), White);  // the frame survives
  EXPECT_EQ(At(639, 479), White);
  SetFillStyle(InterleaveFill, LightGreen);
  FloodFill(1, 2, White);  // a cell between the hatch lines
  const int green = Count(LightGreen);
  EXPECT_GT(green, 0);
  EXPECT_LT(green, 64);
  // Border colour only where the earlier pattern put it: the fill covers the
  // rest of the screen and keeps those pixels.
  SetFillStyle(WideDotFill, Yellow);
  FloodFill(3, 1, LightGreen);
  EXPECT_EQ(Count(LightGreen), green);
  EXPECT_EQ(Count(LightGreen) + Count(Yellow) + Count(Black), 640 * 480);
}

TEST_F(Fill, EmptyFillPaintsTheBackgroundColour) {
  SetColor(White);
  Rectangle(10, 10, 50, 50);
  SetFillStyle(SolidFill, Red);
  FloodFill(20, 20, White);
  SetBkColor(Blue);
  SetFillStyle(EmptyFill, Red);
  FloodFill(20, 20, White);
  EXPECT_EQ(Count(Blue), 39 * 39);
  EXPECT_EQ(Count(Red), 0);
  SetBkColor(Black);
}

TEST_F(Fill, UserPatternIsUsed) {
  const uint8_t rows[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  SetFillPattern(rows, Yellow);
  FloodFill(0, 0, White);
  EXPECT_EQ(At(0, 0), Yellow);
  EXPECT_EQ(At(4, 0), Black);
  EXPECT_EQ(At(4, 4), Yellow);
  EXPECT_EQ(Count(Yellow), 640 * 480 / 2);
}

}  // namespace

// Random boards of border pixels, filled with each kind of pattern inside
// view ports of odd sizes, against a plain pixel-by-pixel search: the fill
// takes exactly the four-connected region inside the clip rectangle.
TEST_F(Fill, FillsExactlyTheConnectedRegionOnRandomBoards) {
  struct Case {
    int density;  // border pixels per 100
    int16_t vx1, vy1, vx2, vy2;
    uint16_t pattern;
  };
  const Case cases[] = {
      {10, 0, 0, 639, 479, SolidFill},    {30, 0, 0, 639, 479, HatchFill},
      {45, 0, 0, 639, 479, SolidFill},    {20, 17, 3, 600, 470, InterleaveFill},
      {5, 33, 31, 48, 47, SolidFill},     {25, 1, 1, 638, 478, EmptyFill},
      {35, 100, 50, 115, 400, SlashFill}, {15, 0, 0, 15, 479, SolidFill},
  };
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.density);
    SetViewPort(0, 0, 639, 479, true);
    ClearDevice();
    std::vector<uint8_t> before(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int r = static_cast<int>(next() % 100);
        const uint8_t col = r < c.density ? White : static_cast<uint8_t>(r % 3 ? Black : Blue);
        PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), col);
        before[static_cast<std::size_t>(y) * 640 + x] = col;
      }
    const int sx = c.vx1 + (c.vx2 - c.vx1) / 2, sy = c.vy1 + (c.vy2 - c.vy1) / 2;
    SetViewPort(c.vx1, c.vy1, c.vx2, c.vy2, true);
    SetFillStyle(c.pattern, LightRed);
    FloodFill(static_cast<int16_t>(sx - c.vx1), static_cast<int16_t>(sy - c.vy1), White);

    std::vector<uint8_t> expect = before;
    std::vector<bool> seen(640 * 480, false);
    std::vector<std::pair<int, int>> todo;
    auto add = [&](int x, int y) {
      if (x < c.vx1 || x > c.vx2 || y < c.vy1 || y > c.vy2) return;
      const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
      if (seen[i] || before[i] == White) return;
      seen[i] = true;
      todo.emplace_back(x, y);
    };
    add(sx, sy);
    const uint8_t* pat = FillPatternBits(c.pattern);
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      expect[static_cast<std::size_t>(y) * 640 + x] =
          ((pat[y & 7] >> (7 - (x & 7))) & 1) ? LightRed : Black;
      add(x - 1, y);
      add(x + 1, y);
      add(x, y - 1);
      add(x, y + 1);
    }
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        wrong += At(x, y) != expect[static_cast<std::size_t>(y) * 640 + x];
    EXPECT_EQ(wrong, 0);
  }
}
