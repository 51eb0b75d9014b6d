/*
 * Checks the drawing layer by what reaches the frame: each drawing test issues calls in virtual
 * coordinates from 0 to 1000, then reads device pixels back and compares them with colour numbers.
 * The fixture opens graphics on the detected adapter with a black screen, so a 0 means nothing was
 * drawn there or it was blanked. Driver-dependent colours, text sizes and text shifts are checked
 * apart, with the adapter forced before graphics are opened. The adapter choice outlives a test,
 * so tests that open graphics set it back to detection after closing.
 */
#include "graphics/grafik.h"

#include <gtest/gtest.h>

#include "graphics/position.h"
#include "platform/bgi/graph.h"

using namespace Grafik;

namespace {

class GrafikTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The adapter must be chosen before Graf_Auf, which takes driver and mode from it.
    bgi::SetAdapter(bgi::Detect, 0);
    Graf_Auf();
    bgi::SetBkColor(0);
    bgi::ClearDevice();
  }
  void TearDown() override {
    Graf_Zu();
    bgi::SetAdapter(bgi::Detect, 0);
  }
  // Takes device pixels, not virtual coordinates, so callers scale first and can add pixel offsets
  // afterwards.
  static uint16_t Px(int x, int y) {
    return bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
  }
};

// The pixel numbers in the fixture's other tests rest on this mode, whose last column is 639 and
// last row 479.
TEST_F(GrafikTest, DetectsVgaHi) {
  EXPECT_EQ(zustand.treiber, bgi::VGA);
  EXPECT_EQ(zustand.modus, bgi::VGAHi);
}

// Virtual 1000 maps to the last pixel: 500 * 639 / 1000 = 319.5 gives 319. Negative values are cut
// toward zero too, so -2 gives -1 across (-1.278) but 0 down (-0.958).
TEST_F(GrafikTest, ScalingTruncatesTowardZero) {
  struct Fall {
    int32_t v;
    int16_t x, y;
  };
  const Fall faelle[] = {{0, 0, 0},     {500, 319, 239}, {1000, 639, 479}, {999, 638, 478},
                         {-1, 0, 0},    {-2, -1, 0},     {-3, -1, -1},     {2000, 1278, 958},
                         {-1000, -639, -479}};
  for (const Fall& f : faelle) {
    EXPECT_EQ(SkaliereX(f.v), f.x) << f.v;
    EXPECT_EQ(SkaliereY(f.v), f.y) << f.v;
  }
  // The quotient is handed over as its low 16 bits.
  EXPECT_EQ(SkaliereX(110000), static_cast<int16_t>(70290 - 65536));
}

TEST_F(GrafikTest, TextShiftOnVgaHi) {
  const int32_t dy[4] = {0, 14, 20, 30};
  // The counter also indexes dy, so klein to extra must stay within 0 to 3.
  for (uint8_t g = klein; g <= extra; ++g) {
    int32_t x = 100, y = 100;
    TextVerschiebung(x, y, static_cast<Groessentyp>(g));
    EXPECT_EQ(x, 100) << int(g);
    EXPECT_EQ(y, 100 + dy[g]) << int(g);
  }
}

// The fill needs x1 < x2 and y1 < y2. Swapped corners or a side of zero length still give the
// outline, but leave the point at 150,150 black.
TEST_F(GrafikTest, RechteckFillsOnlyWithCornersInOrder) {
  struct Fall {
    int32_t x1, y1, x2, y2;
    bool gefuellt;
  };
  const Fall faelle[] = {{100, 100, 200, 200, true},
                         {200, 100, 100, 200, false},
                         {100, 200, 200, 100, false},
                         {100, 100, 100, 200, false},
                         {100, 100, 200, 100, false}};
  for (const Fall& f : faelle) {
    bgi::ClearDevice();
    Rechteck(f.x1, f.y1, f.x2, f.y2, weiss, voll, true);
    EXPECT_EQ(Px(SkaliereX(150), SkaliereY(150)), f.gefuellt ? 15 : 0)
        << f.x1 << "," << f.y1 << " " << f.x2 << "," << f.y2;
    // The outline is there in every case.
    EXPECT_EQ(Px(SkaliereX(f.x1), SkaliereY(f.y1)), 15);
  }
}

TEST_F(GrafikTest, RechteckFillStopsAtOutlineColourInside) {
  // A white line inside stops a white fill; the part beyond stays black.
  Linie(150, 100, 150, 200, weiss);
  // The fill starts left of the line at 150, so 120 turns white while 180 is never reached.
  Rechteck(100, 100, 200, 200, weiss, voll, true);
  EXPECT_EQ(Px(SkaliereX(120), SkaliereY(150)), 15);
  EXPECT_EQ(Px(SkaliereX(180), SkaliereY(150)), 0);
}

TEST_F(GrafikTest, EmptyPatternFillsWithBackground) {
  Rechteck(100, 100, 300, 300, rot, voll, true);
  // Without the fill flag only the outline is drawn and the red stays inside; the next call is the
  // one that blanks it.
  Rechteck(150, 150, 250, 250, weiss, leer, false);
  Rechteck(150, 150, 250, 250, weiss, leer, true);
  EXPECT_EQ(Px(SkaliereX(200), SkaliereY(200)), 0);
  EXPECT_EQ(Px(SkaliereX(120), SkaliereY(120)), 4);
}

// The area is split evenly: (720 - 280) / 4 = 110 per cell. The red ground makes blanking visible,
// since on a black screen an untouched cell would look the same.
TEST_F(GrafikTest, BalkenCellsAndFill) {
  // The four cells of the difference gauge span 280-390, 390-500, 500-610, 610-720.
  Rechteck(800, 270, 850, 730, rot, voll, true);
  Balken(810, 280, 840, 720, 4, 0, weiss);
  const int32_t grenzen[5] = {280, 390, 500, 610, 720};
  for (int32_t g : grenzen) EXPECT_EQ(Px(SkaliereX(825), SkaliereY(g)), 15) << g;
  // Blanked inside, and the outlines are not filled.
  EXPECT_EQ(Px(SkaliereX(825), SkaliereY(445)), 0);
  EXPECT_EQ(Px(SkaliereX(825), SkaliereY(275)), 4);  // outside the area: untouched

  Balken(810, 280, 840, 720, 4, 4, weiss);
  for (int32_t y : {335, 445, 555, 665}) EXPECT_EQ(Px(SkaliereX(825), SkaliereY(y)), 15) << y;

  // Cells fill from the bottom up. Going from four to one must also blank the upper cells left
  // white by the call before.
  Balken(810, 280, 840, 720, 4, 1, weiss);
  EXPECT_EQ(Px(SkaliereX(825), SkaliereY(665)), 15);
  EXPECT_EQ(Px(SkaliereX(825), SkaliereY(555)), 0);
}

// Lengths of zero or less measure 0, and lengths above 101 count as 101. Ten letters are 80
// pixels, which is 80 * 1000 / 639 = 125 virtual units.
TEST_F(GrafikTest, TextBreiteAndTextGroesse) {
  // Character size 0 measures as size 1: 8 pixels a letter.
  EXPECT_EQ(TextBreite(0, default_, 0), 0);
  EXPECT_EQ(TextBreite(-5, default_, 0), 0);
  EXPECT_EQ(TextBreite(10, default_, 0), 80 * 1000 / 639);
  EXPECT_EQ(TextBreite(150, default_, 0), TextBreite(101, default_, 0));
  EXPECT_EQ(TextBreite(101, default_, 0), 808 * 1000 / 639);
  EXPECT_EQ(TextGroesse("Hallo", default_, 0), 8 * 1000 / 479);
}

TEST_F(GrafikTest, FensterNarrowsAndRestores) {
  Fenster(100, 100, 200, 200, false);
  Linie(0, 0, 1000, 1000, weiss);
  // Back to the full screen, so that the pixels below are read from the screen's own corner.
  Fenster(0, 0, 1000, 1000, false);
  // Drawn relative to the view port's corner and clipped to it.
  EXPECT_EQ(Px(SkaliereX(100), SkaliereY(100)), 15);
  EXPECT_EQ(Px(SkaliereX(100) + 100, SkaliereY(100) + 100), 0);
  EXPECT_EQ(Px(0, 0), 0);
  Rechteck(0, 0, 1000, 1000, weiss, voll, true);
  // The last argument set to true clears the view port: 150,150 turns black while 50,50 outside it
  // stays white.
  Fenster(100, 100, 200, 200, true);
  Fenster(0, 0, 1000, 1000, false);
  EXPECT_EQ(Px(SkaliereX(150), SkaliereY(150)), 0);
  EXPECT_EQ(Px(SkaliereX(50), SkaliereY(50)), 15);
}

// Elypse must not leave the caller's line style in force. The unbroken row shows the dashes are
// gone, the black rows above and below show the thickness is.
TEST_F(GrafikTest, ElypseLeavesThinSolidLine) {
  bgi::SetLineStyle(bgi::DashedLn, 0, bgi::ThickWidth);
  Elypse(500, 500, 100, 100, 0, 90, weiss);
  bgi::ClearDevice();
  bgi::SetColor(15);
  bgi::Line(10, 10, 100, 10);
  for (int x = 10; x <= 100; ++x) EXPECT_EQ(Px(x, 10), 15) << x;
  EXPECT_EQ(Px(50, 9), 0);
  EXPECT_EQ(Px(50, 11), 0);
}

TEST_F(GrafikTest, SynchronisationPictureByKind) {
  Elemente_Der_Synchronisation(2);
  // Signal lines end at 740, the gauge stands, no frame display.
  EXPECT_EQ(Px(SkaliereX(735), SkaliereY(270)), 15);
  EXPECT_EQ(Px(SkaliereX(760), SkaliereY(270)), 0);
  EXPECT_EQ(Px(SkaliereX(810), SkaliereY(500)), 15);
  EXPECT_EQ(Px(SkaliereX(10), SkaliereY(185)), 0);
  // The gate is red inside a black outline.
  EXPECT_EQ(Px(SkaliereX(355), SkaliereY(670)), 4);
  EXPECT_EQ(Px(SkaliereX(340), SkaliereY(660)), 0);

  // Each kind replaces the picture before it: the gauge edge drawn at 810 by kind 2 must be gone
  // here.
  Elemente_Der_Synchronisation(0);
  EXPECT_EQ(Px(SkaliereX(985), SkaliereY(270)), 15);
  EXPECT_EQ(Px(SkaliereX(810), SkaliereY(500)), 0);
  EXPECT_EQ(Px(SkaliereX(10), SkaliereY(185)), 0);

  Elemente_Der_Synchronisation(1);
  EXPECT_EQ(Px(SkaliereX(10), SkaliereY(185)), 15);
  EXPECT_EQ(Px(SkaliereX(790), SkaliereY(775)), 15);

  Thor(false);
  for (int32_t x = 340; x <= 370; x += 5)
    for (int32_t y = 660; y <= 680; y += 5) EXPECT_EQ(Px(SkaliereX(x), SkaliereY(y)), 0);
}

// The fourth argument set to true suppresses all drawing, so the frame generation stands still.
// Otherwise the sixth decides between drawing and erasing.
TEST_F(GrafikTest, ZeichneNachrichtDrawsErasesOrNothing) {
  const uint64_t vorher = bgi::FrameGeneration();
  ZeichneNachricht(500, 500, 20, true, rot, true, 'N');
  EXPECT_EQ(bgi::FrameGeneration(), vorher);

  ZeichneNachricht(500, 500, 20, false, rot, true, 'N');
  EXPECT_EQ(Px(SkaliereX(500) + SkaliereX(20), SkaliereY(500)), 4);
  ZeichneNachricht(500, 500, 20, false, rot, false, 'N');
  // The whole frame is searched so that leftovers of the letter count too; ASSERT ends the test at
  // the first one.
  for (int y = 0; y < bgi::FrameHeight(); ++y)
    for (int x = 0; x < bgi::FrameWidth(); ++x) ASSERT_EQ(Px(x, y), 0) << x << "," << y;
}

// The result lies s/n of the way from the first point to the second. One third back from 200 to
// 100 is 166.7 and must give 167, so the finished coordinate is not simply cut off.
TEST(PositionTest, Positionberechnen) {
  struct Fall {
    int32_t x1, y1, x2, y2, s, n, x, y;
  };
  const Fall faelle[] = {{100, 100, 200, 300, 0, 100, 100, 100},
                         {100, 100, 200, 300, 100, 100, 200, 300},
                         {100, 100, 200, 300, 50, 100, 150, 200},
                         {100, 0, 200, 0, 1, 3, 133, 0},
                         {200, 0, 100, 0, 1, 3, 167, 0}};
  for (const Fall& f : faelle) {
    // No row expects -1, so a call that leaves an output unset fails.
    int32_t x = -1, y = -1;
    Position::Positionberechnen(f.x1, f.y1, f.x2, f.y2, f.s, f.n, x, y);
    EXPECT_EQ(x, f.x);
    EXPECT_EQ(y, f.y);
  }
}

// The driver-dependent tables, with the kernel built for other adapters.
struct AdapterFall {
  int16_t treiber, modus;
  uint16_t weiss, rot, tuerkis, gelb;
  // These arrays are indexed by Groessentyp, from klein to extra; dx and dy hold the shift added
  // to the text position.
  uint16_t groessen[4];
  int32_t dx[4], dy[4];
};

// Opening is left to the test body, which has to force the adapter first. TearDown runs even when
// an ASSERT ends the body early.
class AdapterTest : public ::testing::TestWithParam<AdapterFall> {
 protected:
  void TearDown() override {
    Graf_Zu();
    bgi::SetAdapter(bgi::Detect, 0);
  }
};

TEST_P(AdapterTest, TablesFollowTheDetectedDriver) {
  const AdapterFall& f = GetParam();
  bgi::SetAdapter(f.treiber, f.modus);
  Graf_Auf();
  // A different driver would make every table comparison below meaningless, so the test stops
  // here.
  ASSERT_EQ(zustand.treiber, f.treiber);
  ASSERT_EQ(zustand.modus, f.modus);
  EXPECT_EQ(Geraetefarbe(schwarz), 0);
  EXPECT_EQ(Geraetefarbe(weiss), f.weiss);
  EXPECT_EQ(Geraetefarbe(rot), f.rot);
  EXPECT_EQ(Geraetefarbe(tuerkis), f.tuerkis);
  EXPECT_EQ(Geraetefarbe(gelb), f.gelb);
  for (uint8_t g = klein; g <= extra; ++g) {
    EXPECT_EQ(Zeichengroesse(static_cast<Groessentyp>(g)), f.groessen[g]) << int(g);
    int32_t x = 100, y = 100;
    TextVerschiebung(x, y, static_cast<Groessentyp>(g));
    EXPECT_EQ(x - 100, f.dx[g]) << int(g);
    EXPECT_EQ(y - 100, f.dy[g]) << int(g);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Treiber, AdapterTest,
    ::testing::Values(
        AdapterFall{bgi::VGA, bgi::VGAHi, 15, 4, 3, 14, {1, 2, 3, 5}, {0, 0, 0, 0}, {0, 14, 20, 30}},
        AdapterFall{bgi::EGA, bgi::EGAHi, 15, 4, 3, 14, {1, 2, 3, 5}, {0, 0, 0, 1}, {0, 9, 12, 18}},
        AdapterFall{bgi::CGA, bgi::CGAHi, 4, 2, 1, 4, {1, 5, 8, 1}, {0, 4, 8, 12}, {0, -16, -32, -48}},
        AdapterFall{bgi::MCGA, bgi::MCGAHi, 4, 2, 1, 4, {3, 8, 10, 3}, {0, 2, 4, 6}, {0, -5, -10, -15}}));

TEST(TextausCga, UsesSmallFontWhateverIsAsked) {
  bgi::SetAdapter(bgi::CGA, bgi::CGAHi);
  Graf_Auf();
  Textaus(100, 500, triplex, klein, weiss, "Text");
  // What the kernel now has as text style measures like the small font.
  uint16_t breite = bgi::TextWidth("Text");
  bgi::SetTextStyle(bgi::SmallFont, bgi::HorizDir, 1);
  EXPECT_EQ(breite, bgi::TextWidth("Text"));
  Graf_Zu();
  bgi::SetAdapter(bgi::Detect, 0);
}

}  // namespace
