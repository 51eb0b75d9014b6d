/*
 * Checks how the speed level turns into pauses and how keys and clicks come back from one waiting
 * call. A scripted headless session feeds the input and moves a virtual clock, so pauses can be
 * compared exactly. Warten answers with two numbers: virtual coordinates and maus true for a
 * click, a key code and maus false for a key. The session has to exist before InitEvents, which
 * starts the mouse tracking. The speed level is global, so the tests that change it reset it with
 * Init_Zeit.
 */
#include <gtest/gtest.h>

#include "graphics/grafik.h"
#include "pacing/maustast.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"

namespace {

TEST(Vgeschw, LevelsAndPauses) {
  Vgeschw::Init_Zeit();
  EXPECT_EQ(Vgeschw::Pause(), 250);
  // The level starts at 6, so five steps reach 11 and the other six must change nothing; the ten
  // steps down below likewise stop at 2 after four.
  for (int i = 0; i < 11; ++i) Vgeschw::Aender_Zeit(43);
  EXPECT_EQ(Vgeschw::zustand.stufe, 11);
  EXPECT_EQ(Vgeschw::Pause(), 0);
  Vgeschw::Init_Zeit();
  for (int i = 0; i < 10; ++i) Vgeschw::Aender_Zeit(45);
  EXPECT_EQ(Vgeschw::zustand.stufe, 2);
  EXPECT_EQ(Vgeschw::Pause(), 450);
  Vgeschw::Aender_Zeit(42);
  Vgeschw::Aender_Zeit(0);
  EXPECT_EQ(Vgeschw::zustand.stufe, 2);
  Vgeschw::Init_Zeit();
}

TEST(Vgeschw, WarteZeitAdvancesTheVirtualClock) {
  headless::Session s("wait 10000\n");
  // The pause is 50 * (11 - stufe): level 6 waits 250, which is entry 4 of the table.
  const uint16_t erwartet[] = {450, 400, 350, 300, 250, 200, 150, 100, 50, 0};
  for (int16_t stufe = 2; stufe <= 11; ++stufe) {
    Vgeschw::zustand.stufe = stufe;
    uint64_t vorher = s.backend().Now();
    Vgeschw::Warte_Zeit();
    EXPECT_EQ(s.backend().Now() - vorher, erwartet[stufe - 2]) << stufe;
  }
  Vgeschw::Init_Zeit();
}

class WartenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bgi::SetAdapter(bgi::Detect, 0);
    Grafik::Graf_Auf();
  }
  void TearDown() override { Grafik::Graf_Zu(); }
};

struct Ereignis {
  int32_t x, y;
  bool maus;
};

// maus works both ways: passed in, true waits for an event and false only polls; on return it
// tells a click from a key. The -1 values show up if Warten leaves a coordinate unset.
Ereignis Warte(bool maus) {
  Ereignis e{-1, -1, maus};
  Maustast::Warten(e.x, e.y, e.maus);
  return e;
}

TEST_F(WartenTest, WaitingModeKeys) {
  headless::Session s("wait 100\nkey a\nwait 100\nkey F3\nwait 100\nkey Esc\nwait 100\n");
  events::InitEvents();
  Ereignis e = Warte(true);
  EXPECT_EQ(e.x, 97);
  EXPECT_EQ(e.y, 0);
  EXPECT_FALSE(e.maus);
  EXPECT_GE(s.backend().Now(), 100u);
  e = Warte(true);
  EXPECT_EQ(e.x, 0);
  EXPECT_EQ(e.y, 61);
  EXPECT_FALSE(e.maus);
  e = Warte(true);
  EXPECT_EQ(e.x, 27);
  EXPECT_FALSE(e.maus);
}

TEST_F(WartenTest, WaitingModeClickCountsWhereReleased) {
  headless::Session s("wait 50\npress 320 240\nwait 20\nmove 8 0\nwait 20\nrelease\nwait 100\n");
  events::InitEvents();
  // Pixel 8 is in column 1, for which CellConversion expects 13; the press at 320 would have given
  // 501.
  Ereignis e = Warte(true);
  EXPECT_TRUE(e.maus);
  EXPECT_EQ(e.x, 13);
  EXPECT_EQ(e.y, 0);
}

TEST_F(WartenTest, ClickWinsOverKey) {
  headless::Session s("wait 50\nkey x\nclick 320 240\nwait 100\n");
  events::InitEvents();
  Ereignis e = Warte(true);
  EXPECT_TRUE(e.maus);
  EXPECT_EQ(e.x, 501);
  EXPECT_EQ(e.y, 501);
  // The key stays in the buffer.
  e = Warte(true);
  EXPECT_FALSE(e.maus);
  EXPECT_EQ(e.x, 'x');
}

TEST_F(WartenTest, PollingMode) {
  headless::Session s("wait 50\npress 320 240\nwait 50\nrelease\nkey F6\nwait 100\n");
  events::InitEvents();
  // Nothing yet: returns at once with nothing.
  Ereignis e = Warte(false);
  EXPECT_EQ(e.x, 0);
  EXPECT_EQ(e.y, 0);
  EXPECT_FALSE(e.maus);
  // A held button is reported on every poll.
  while (s.backend().Now() < 60) events::Delay(1);
  for (int i = 0; i < 3; ++i) {
    e = Warte(false);
    EXPECT_TRUE(e.maus);
    EXPECT_EQ(e.x, 501);
  }
  while (s.backend().Now() < 110) events::Delay(1);
  e = Warte(false);
  EXPECT_FALSE(e.maus);
  EXPECT_EQ(e.x, 0);
  EXPECT_EQ(e.y, 64);
}

TEST_F(WartenTest, WithoutMouseOnlyKeys) {
  headless::Session s("wait 50\nclick 320 240\nwait 50\nkey b\nwait 100\n");
  // No InitEvents: no mouse is tracked, so the click is not seen.
  Ereignis e = Warte(true);
  EXPECT_FALSE(e.maus);
  EXPECT_EQ(e.x, 'b');
}

TEST(Maustast, CellConversion) {
  bgi::SetAdapter(bgi::Detect, 0);
  Grafik::Graf_Auf();
  struct Fall {
    int16_t spalte, zeile;
    int32_t x, y;
  };
  // The expected values fit the cell's first pixel scaled to 1000 and rounded: column 79 starts at
  // pixel 632, and 632 * 1000 / 639 = 989.05 gives 989.
  const Fall faelle[] = {{40, 30, 501, 501}, {79, 59, 989, 985}, {0, 0, 0, 0}, {1, 0, 13, 0}};
  for (const Fall& f : faelle) {
    int32_t x, y;
    Maustast::ZelleNachVirtuell(f.spalte, f.zeile, x, y);
    EXPECT_EQ(x, f.x);
    EXPECT_EQ(y, f.y);
  }
  Grafik::Graf_Zu();
}

}  // namespace
