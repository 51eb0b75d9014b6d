// Circles, elliptic arcs, fonts and text measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <string>
#include <vector>

#include "platform/fonts/fonts.h"
#include "test_support.h"

using namespace bgi;
using kerneltest::At;
using kerneltest::Count;

namespace {

// Starts inside out, with the minima beyond the screen and the maxima at -1, so the first pixel
// found sets all four; a colour that is absent leaves x2 below x1.
struct Box {
  int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;
};

Box Bounds(uint8_t c) {
  Box b;
  for (int y = 0; y < FrameHeight(); ++y)
    for (int x = 0; x < FrameWidth(); ++x)
      if (At(x, y) == c) {
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
      }
  return b;
}

// Number of 8-connected pieces the pixels of colour c form.
int Pieces(uint8_t c) {
  const int w = FrameWidth(), h = FrameHeight();
  // A breadth-first fill starts at each pixel not yet seen. One fill reaches a whole piece, so the
  // number of fills is the number of pieces. Diagonal neighbours count, as a thin curve often
  // steps diagonally.
  std::vector<bool> seen(static_cast<std::size_t>(w) * h);
  int pieces = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (At(x, y) != c || seen[y * w + x]) continue;
      ++pieces;
      std::queue<std::pair<int, int>> q;
      q.emplace(x, y);
      // Marked when queued, not when taken out, or several neighbours would queue the same pixel
      // again.
      seen[y * w + x] = true;
      while (!q.empty()) {
        auto [px, py] = q.front();
        q.pop();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            // The bounds must be tested before At and seen are indexed. The step 0, 0 needs no
            // case of its own, as the pixel itself is already seen.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (At(nx, ny) != c || seen[ny * w + nx]) continue;
            seen[ny * w + nx] = true;
            q.emplace(nx, ny);
          }
      }
    }
  return pieces;
}

std::vector<uint8_t> Snapshot() {
  return {FrameBuffer(), FrameBuffer() + FrameWidth() * FrameHeight()};
}

class Arcs : public kerneltest::Screen {};

TEST_F(Arcs, CircleIsRoundAndSymmetricOnVga) {
  SetColor(White);
  Circle(320, 240, 100);
  const Box b = Bounds(White);
  EXPECT_EQ(b.x1, 220);
  EXPECT_EQ(b.x2, 420);
  EXPECT_EQ(b.y1, 140);
  EXPECT_EQ(b.y2, 340);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (At(x, y) != White) continue;
      const int dx = x - 320, dy = y - 240;
      // A point rounded to the nearest pixel moves by at most half a pixel diagonal, about 0.707,
      // so 0.75 allows rounding and nothing more.
      EXPECT_NEAR(std::hypot(dx, dy), 100.0, 0.75) << x << "," << y;
      EXPECT_EQ(At(320 - dx, y), White);
      EXPECT_EQ(At(x, 240 - dy), White);
      EXPECT_EQ(At(320 + dy, 240 + dx), White);  // square pixels: diagonal symmetry
    }
  EXPECT_EQ(Pieces(White), 1);
}

TEST_F(Arcs, CircleFollowsTheAspectOfLowerResolutions) {
  struct Case {
    int16_t driver, mode;
    int halfHeight;  // of a circle of radius 100
  };
  // The width stays 200 while the height follows the number of lines, measured against 480: EGAHi
  // has 350, and 100 * 350 / 480 gives 73; CGAHi has 200, which gives 42; MCGAHi has 480 and keeps
  // 100.
  const Case cases[] = {{EGA, EGAHi, 73}, {CGA, CGAHi, 42}, {MCGA, MCGAHi, 100}};
  for (const Case& c : cases) {
    CloseGraph();
    Open(c.driver, c.mode);
    SetColor(White);
    Circle(320, 100, 100);
    // The CGA and MCGA modes used here have two colours, so a lit pixel is stored as 1 rather than
    // White.
    const Box b = Bounds(c.driver == EGA ? White : 1);
    EXPECT_EQ(b.x2 - b.x1, 200) << c.driver;
    EXPECT_EQ(b.y2 - b.y1, 2 * c.halfHeight) << c.driver;
  }
}

TEST_F(Arcs, ThickCircleIsThreePixelsWide) {
  SetColor(White);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Circle(320, 240, 150);
  // The row cuts the ring twice, three pixels each time. The outer bounds lie one pixel past the
  // radius: 320 - 150 - 1 = 169 and 320 + 150 + 1 = 471.
  EXPECT_EQ(Count(White, 0, 240, 639, 240), 6);  // crossing the middle row
  EXPECT_EQ(Count(White, 320, 0, 320, 479), 6);
  const Box b = Bounds(White);
  EXPECT_EQ(b.x1, 169);
  EXPECT_EQ(b.x2, 471);
  // No pixel of the middle ring may be missing: filling inside stays inside.
  SetFillStyle(SolidFill, Red);
  FloodFill(320, 240, White);
  // The fill starts at the centre and stops at white, so red in the corner would mean that the
  // ring has a hole.
  EXPECT_EQ(At(5, 5), Black);
}

TEST_F(Arcs, EllipseArcsRunCounterClockwiseFromThreeOClock) {
  SetColor(White);
  Ellipse(320, 240, 0, 90, 200, 100);  // upper right quarter
  // 0 degrees is right of the centre, at 320 + 200, and 90 is above it, at 240 - 100, as y grows
  // downwards. The counts below leave out column 320 and row 240, where the arc ends.
  EXPECT_EQ(At(520, 240), White);
  EXPECT_EQ(At(320, 140), White);
  EXPECT_EQ(Count(White, 0, 0, 319, 479), 0);
  EXPECT_EQ(Count(White, 0, 241, 639, 479), 0);
  EXPECT_EQ(Pieces(White), 1);
}

TEST_F(Arcs, ArcsAcrossZeroAndSignedAnglesMeanTheSameDirections) {
  SetColor(White);
  Ellipse(320, 240, -30, 30, 150, 150);  // through 3 o'clock
  const auto across = Snapshot();
  EXPECT_EQ(At(470, 240), White);
  // The ends lie at 320 + 150 * cos 30, about 450, so nothing may appear at 400 or left of it.
  EXPECT_EQ(Count(White, 0, 0, 400, 479), 0);
  EXPECT_EQ(Pieces(White), 1);
  ClearDevice();
  Ellipse(320, 240, 330, 390, 150, 150);
  EXPECT_EQ(Snapshot(), across);
  ClearDevice();
  Ellipse(320, 240, 330, 30, 150, 150);
  EXPECT_EQ(Snapshot(), across);

  // From 30 to -30 is the long way round.
  ClearDevice();
  Ellipse(320, 240, 30, -30, 150, 150);
  EXPECT_EQ(At(470, 240), Black);
  EXPECT_EQ(At(170, 240), White);

  // 599 is 239, -1 is 359.
  ClearDevice();
  Ellipse(320, 240, 599, -1, 100, 60);
  const auto wrapped = Snapshot();
  ClearDevice();
  Ellipse(320, 240, 239, 359, 100, 60);
  EXPECT_EQ(Snapshot(), wrapped);
}

TEST_F(Arcs, FullTurnsDrawTheWholeEllipse) {
  SetColor(White);
  // 0 and 360 are one direction, so the span has to be judged before the angles are reduced;
  // otherwise a full turn could not be told from the empty arc 0 to 0 below.
  Ellipse(320, 240, 0, 360, 120, 80);
  const auto full = Snapshot();
  EXPECT_EQ(At(200, 240), White);
  EXPECT_EQ(At(320, 320), White);
  ClearDevice();
  Ellipse(320, 240, 90, 450, 120, 80);
  EXPECT_EQ(Snapshot(), full);
  ClearDevice();
  Ellipse(320, 240, 0, 0, 120, 80);  // no length: one point at most
  EXPECT_LE(Count(White), 1);
}

TEST_F(Arcs, LargeArcsHaveNoGaps) {
  SetColor(White);
  Ellipse(0, 240, -90, 90, 639, 239);
  EXPECT_EQ(At(639, 240), White);
  EXPECT_EQ(At(0, 1), White);
  EXPECT_EQ(Pieces(White), 1);
  ClearDevice();
  SetLineStyle(SolidLn, 0, ThickWidth);
  Ellipse(320, 479, 10, 170, 640, 400);
  EXPECT_EQ(Pieces(White), 1);
  ClearDevice();
  Ellipse(0, 0, 270, 360, 639, 479);
  EXPECT_EQ(Pieces(White), 1);
}

TEST_F(Arcs, DegenerateRadiiDrawLines) {
  SetColor(White);
  Ellipse(100, 100, 0, 360, 0, 20);
  // A radius of 20 around 100 runs from 80 to 120, which is 41 pixels.
  EXPECT_EQ(Count(White), 41);
  ClearDevice();
  Ellipse(100, 100, 0, 360, 20, 0);
  EXPECT_EQ(Count(White), 41);
  ClearDevice();
  Circle(100, 100, 0);
  EXPECT_EQ(Count(White), 1);
}

// ---- text ----

class Text : public kerneltest::Screen {};

TEST(Cp437, MapsGermanLettersAndSymbols) {
  EXPECT_EQ(fonts::ToCp437("ß"), "\xE1");
  // The literals are split because a hex escape takes in the hex digits that follow it: without
  // the gap, the b and e of "berg" would belong to the escape.
  EXPECT_EQ(fonts::ToCp437("Übergänge öffnen"), "\x9A" "berg\x84nge \x94" "ffnen");
  EXPECT_EQ(fonts::ToCp437("ÄÖüé"), "\x8E\x99\x81\x82");
  EXPECT_EQ(fonts::ToCp437("─│┌→"), "\xC4\xB3\xDA\x1A");
  EXPECT_EQ(fonts::ToCp437("€"), "?");           // not on the page
  EXPECT_EQ(fonts::ToCp437("a\xC3"), "a?");      // cut sequence
  EXPECT_EQ(fonts::ToCp437("\xFF" "b"), "?b");   // not UTF-8 at all
  // The round trip can succeed only if no two of these codes share a character. Code 0 is left
  // out.
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(fonts::Cp437FromUnicode(fonts::UnicodeFromCp437(static_cast<uint8_t>(c))), c);
}

TEST(BitmapFont, HasTheGermanGlyphs) {
  for (int c : {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1, 0x82, int{'A'}, int{'z'}, int{'?'}})
    EXPECT_TRUE(fonts::HasBitmapGlyph(static_cast<uint8_t>(c))) << c;
  auto same = [](uint8_t a, uint8_t b) {
    return std::equal(fonts::BitmapGlyph(a), fonts::BitmapGlyph(a) + 8, fonts::BitmapGlyph(b));
  };
  EXPECT_FALSE(same(0x84, 'a'));
  EXPECT_FALSE(same(0x9A, 'U'));
  EXPECT_FALSE(same(0xE1, 'B'));
  EXPECT_FALSE(same('A', '?'));
}

TEST_F(Text, DefaultFontMeasuresEightPixelsTimesTheSize) {
  struct Case {
    uint16_t size;
    int factor;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 5}}) {
    SetTextStyle(DefaultFont, HorizDir, c.size);
    // Width counts characters, not bytes: the word has 11 letters but 12 bytes in UTF-8, so size 2
    // gives 8 * 2 * 11 = 176.
    EXPECT_EQ(TextWidth("Übertragung"), 8 * c.factor * 11);
    EXPECT_EQ(TextHeight("x"), 8 * c.factor);
    EXPECT_EQ(TextWidth(""), 0);
  }
}

TEST_F(Text, DefaultFontDrawsTheGlyphAtTheTopLeft) {
  SetColor(Yellow);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(100, 50, "\xC3\x9C");  // Ü
  const uint8_t* g = fonts::BitmapGlyph(0x9A);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(At(100 + c, 50 + r), ((g[r] >> (7 - c)) & 1) ? Yellow : Black) << r << "," << c;
  EXPECT_EQ(Count(Yellow, 0, 0, 639, 49), 0);

  ClearDevice();
  SetTextStyle(DefaultFont, HorizDir, 3);
  OutTextXY(10, 10, "\xC3\x9C");
  // At size 3 each glyph bit becomes a block of 3 x 3 pixels, so a count is 9 or 0. Row 1, column
  // 2 covers x 16 to 18 and y 13 to 15.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(Count(Yellow, 10 + 3 * c, 10 + 3 * r, 12 + 3 * c, 12 + 3 * r),
                ((g[r] >> (7 - c)) & 1) ? 9 : 0);
}

TEST_F(Text, TextIsClippedToTheViewPort) {
  SetColor(White);
  SetViewPort(100, 100, 140, 140, true);
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(-5, -5, "WWWWWWWW");
  SetTextStyle(TriplexFont, HorizDir, 6);
  OutTextXY(20, 20, "WWWWWWWW");
  // Without this check the next one would also pass with nothing drawn.
  EXPECT_GT(Count(White), 0);
  EXPECT_EQ(Count(White), Count(White, 100, 100, 140, 140));
}

TEST_F(Text, StrokedFontsGrowWithTheSizeAndFillTheirMeasure) {
  for (uint16_t font : {TriplexFont, SmallFont, SansSerifFont, GothicFont}) {
    int lastW = 0, lastH = 0;
    for (uint16_t size = 1; size <= 10; ++size) {
      SetTextStyle(font, HorizDir, size);
      const int w = TextWidth("HBHB"), h = TextHeight("HBHB");
      EXPECT_GT(w, lastW) << font << "/" << size;
      EXPECT_GE(h, lastH) << font << "/" << size;
      EXPECT_NEAR(TextWidth("HBHBHBHB"), 2 * w, 1);
      lastW = w;
      lastH = h;
      // What is drawn lies inside the measured box (strokes may touch its edge).
      ClearDevice();
      SetColor(White);
      OutTextXY(20, 20, "HBHB");
      const Box b = Bounds(White);
      EXPECT_GE(b.x1, 20);
      EXPECT_LE(b.x2, 20 + w + 1);
      EXPECT_GE(b.y1, 20);
      EXPECT_LE(b.y2, 20 + h + 1);
      EXPECT_GE(b.y2 - b.y1 + 2, h);
    }
  }
  SetTextStyle(TriplexFont, HorizDir, 4);
  EXPECT_NEAR(TextHeight("H"), 25, 1);
  SetTextStyle(TriplexFont, HorizDir, 0);  // treated as size 1
  const int zero = TextWidth("Netz");
  SetTextStyle(TriplexFont, HorizDir, 1);
  EXPECT_EQ(TextWidth("Netz"), zero);
}

TEST_F(Text, StrokedUmlautsDifferFromTheirBaseLetters) {
  SetColor(White);
  for (uint16_t font : {TriplexFont, SmallFont, SansSerifFont, GothicFont}) {
    SetTextStyle(font, HorizDir, 4);
    for (const char* pair : {"A\xC3\x84", "o\xC3\xB6", "U\xC3\x9C", "e\xC3\xA9"}) {
      const std::string base(pair, 1), umlaut(pair + 1);
      EXPECT_EQ(TextWidth(base), TextWidth(umlaut));
      ClearDevice();
      OutTextXY(100, 100, base);
      const auto plain = Snapshot();
      const int plainCount = Count(White);
      ClearDevice();
      OutTextXY(100, 100, umlaut);
      EXPECT_NE(Snapshot(), plain) << font << " " << umlaut;
      EXPECT_GT(Count(White), plainCount);
    }
    // ß is a glyph of its own, not the question mark.
    ClearDevice();
    OutTextXY(100, 100, "\xC3\x9F");
    const auto sharp = Snapshot();
    ClearDevice();
    // A character that is not on the page becomes a question mark, so an equal picture would mean
    // that ß was not found.
    OutTextXY(100, 100, "?");
    EXPECT_NE(Snapshot(), sharp);
  }
}

TEST_F(Text, VerticalTextRunsUpwards) {
  SetColor(White);
  SetTextStyle(DefaultFont, VertDir, 1);
  OutTextXY(100, 200, "ABC");
  // The start point is the lower end of the text. Three glyphs of 8 pixels stack to about 24, so a
  // height of 16 or more in a column this narrow shows that they stand above one another.
  const Box b = Bounds(White);
  EXPECT_LE(b.x2 - b.x1, 8);
  EXPECT_GE(b.y2 - b.y1, 16);
  EXPECT_LE(b.y2, 200);
}

// A stroked text cut by a clip edge: each side shows exactly its part of the
// uncut text and nothing beyond its edge, in both directions and for cuts
// through the glyphs and their umlaut dots.
TEST_F(Text, StrokedTextCutByTheClipEdgeShowsExactlyEachPart) {
  const std::string text = "Übertragung äöü Hallo";
  for (uint16_t font = TriplexFont; font <= GothicFont; ++font)
    for (uint16_t dir : {HorizDir, VertDir})
      for (uint16_t size : {1, 4, 7}) {
        SCOPED_TRACE(testing::Message() << font << " " << dir << " " << size);
        // Vertical text starts near the bottom, as it needs the room above it.
        const int16_t x = dir == HorizDir ? 20 : 200, y = dir == HorizDir ? 150 : 460;
        SetViewPort(0, 0, 639, 479, true);
        ClearDevice();
        SetColor(White);
        SetTextStyle(font, dir, size);
        OutTextXY(x, y, text);
        const std::vector<uint8_t> whole = Snapshot();
        // Each cut gives two windows, one ending at cut and one starting at cut + 1, so together
        // they cover the screen once. With a vertical edge at 152 they are x 0 to 152 and 153 to
        // 639.
        for (int cut : {37, 152, 163, 230, 311})
          for (bool across : {true, false})
            for (bool first : {true, false}) {
              // across: a vertical edge at x = cut, else a horizontal one at y = cut.
              const int16_t cx1 = static_cast<int16_t>(!first && across ? cut + 1 : 0);
              const int16_t cy1 = static_cast<int16_t>(!first && !across ? cut + 1 : 0);
              const int16_t cx2 = static_cast<int16_t>(first && across ? cut : 639);
              const int16_t cy2 = static_cast<int16_t>(first && !across ? cut : 479);
              SetViewPort(0, 0, 639, 479, true);
              ClearDevice();
              SetViewPort(cx1, cy1, cx2, cy2, true);
              // Coordinates count from the corner of the view port, so taking the corner off keeps
              // the text at the same place on the screen: with cx1 = 153, x = 20 becomes -133.
              OutTextXY(static_cast<int16_t>(x - cx1), static_cast<int16_t>(y - cy1), text);
              const std::vector<uint8_t> part = Snapshot();
              int wrong = 0;
              for (int py = 0; py < 480; ++py)
                for (int px = 0; px < 640; ++px) {
                  const bool in = px >= cx1 && px <= cx2 && py >= cy1 && py <= cy2;
                  const std::size_t i = static_cast<std::size_t>(py) * 640 + px;
                  // Inside the window the pixel must equal the uncut text, outside it must be 0.
                  // Adding up the mismatches gives one report for each cut instead of one for each
                  // pixel.
                  wrong += part[i] != (in ? whole[i] : 0);
                }
              EXPECT_EQ(wrong, 0) << "cut " << cut << (across ? " x" : " y")
                                  << (first ? " first" : " second");
            }
      }
}

}  // namespace
