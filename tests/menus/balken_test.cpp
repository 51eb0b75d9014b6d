// The function-key bar: actions by key and click per bar type, the speed keys
// and the speed menu's highlight that follows them.
#include <gtest/gtest.h>

#include "support/menuewerkzeug.h"

namespace {

using namespace menutest;

class Balken : public MenueTest {};

// Holds the button down at the cell nearest to a virtual point.
void Druecke(int32_t vx, int32_t vy) {
  int px = 0, py = 0;
  PixelFuer(vx, vy, px, py);
  events::SetMouse(static_cast<int16_t>(px), static_cast<int16_t>(py), 1);
}

int16_t Poll(int16_t typ) {
  int16_t arg = typ;
  Menue::Menuebalken(arg);
  return arg;
}

int16_t Tempomarke() {
  Menue::zustand.aktuell = Menue::Liste::tempo;
  std::vector<int16_t> m = Markierte();
  Menue::zustand.aktuell = Menue::Liste::arbeit;
  return m.size() == 1 ? m[0] : -1;
}

TEST_F(Balken, KeysGiveTheNumberOfTheButtonTheyArePrintedOn) {
  struct Fall {
    int16_t typ;
    uint8_t zeichen, scan;
    int16_t aktion;
  } faelle[] = {
      {1, 0, events::ScanF2, 1}, {1, 0, events::ScanF3, 2}, {1, 0, events::ScanF4, 3},
      {1, events::KeyEsc, 0, 4}, {2, 0, events::ScanF2, 1}, {2, 0, events::ScanF3, 2},
      {2, 0, events::ScanF4, 0}, {2, events::KeyEsc, 0, 3}, {3, 0, events::ScanF2, 0},
      {3, 0, events::ScanF3, 1}, {3, 0, events::ScanF4, 0}, {3, events::KeyEsc, 0, 2},
      {3, 'a', 0, 0},            {1, events::KeyReturn, 0, 0}, {3, 0, events::ScanF1, 0},
  };
  for (const Fall& f : faelle) {
    Menue::Init_Menbalken(f.typ);
    Menue::zustand.parameter[0] = 77;
    if (f.zeichen) {
      events::PushKey(f.zeichen);
    } else {
      events::PushExtendedKey(f.scan);
    }
    EXPECT_EQ(Poll(f.typ), f.aktion ? 1 : 0) << f.typ << "/" << int(f.zeichen) << "/" << int(f.scan);
    EXPECT_EQ(Menue::Hole_Param(1), f.aktion);
    EXPECT_EQ(events::KeysWaiting(), 0u);  // every key is consumed
  }
}

TEST_F(Balken, ClicksGiveTheFirstButtonWhoseBoxHoldsThePoint) {
  struct Fall {
    int16_t typ;
    int32_t x, y;
    int16_t aktion;
  } faelle[] = {
      {1, 125, 900, 1}, {1, 250, 900, 1}, {1, 375, 900, 2}, {1, 625, 900, 3}, {1, 990, 900, 4},
      {1, 500, 700, 0}, {1, 500, 985, 0}, {2, 60, 900, 0},  {2, 250, 900, 1}, {2, 750, 900, 3},
      {2, 940, 900, 0}, {3, 375, 900, 1}, {3, 625, 900, 2}, {3, 125, 900, 0},
  };
  for (const Fall& f : faelle) {
    Menue::Init_Menbalken(f.typ);
    Druecke(f.x, f.y);
    // A held button reports its action on every poll.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Poll(f.typ), f.aktion ? 1 : 0) << f.typ << " at " << f.x << "," << f.y;
      EXPECT_EQ(Menue::Hole_Param(1), f.aktion);
    }
    events::SetMouse(0, 0, 0);
  }
}

TEST_F(Balken, NoInputReportsNothingAndLeavesTheScreen) {
  Menue::Init_Menbalken(3);
  const uint64_t gen = bgi::FrameGeneration();
  Menue::zustand.parameter[0] = 9;
  EXPECT_EQ(Poll(3), 0);
  EXPECT_EQ(Menue::Hole_Param(1), 0);
  EXPECT_EQ(bgi::FrameGeneration(), gen);
}

TEST_F(Balken, BarsDrawOutlinedButtonsWithTwoWhiteLines) {
  const int n[] = {0, 4, 3, 2};
  for (int16_t typ = 1; typ <= 3; ++typ) {
    bgi::ClearDevice();
    Menue::Init_Menbalken(typ);
    for (int16_t nr = 1; nr <= n[typ]; ++nr) EXPECT_EQ(Darstellung(nr), Bild::umriss) << typ;
    EXPECT_TRUE(events::PointerShown());
  }
  // Type 3 leaves the outer thirds of the bar row empty.
  EXPECT_EQ(bgi::GetPixel(Grafik::SkaliereX(100), Grafik::SkaliereY(850)), 0);
  // An unknown type: empty list, nothing drawn.
  bgi::ClearDevice();
  const uint64_t gen = bgi::FrameGeneration();
  Menue::Init_Menbalken(4);
  EXPECT_EQ(Menue::zustand.arbeitsliste, nullptr);
  EXPECT_EQ(bgi::FrameGeneration(), gen);
  Druecke(500, 900);
  EXPECT_EQ(Poll(4), 0);
}

TEST_F(Balken, SpeedKeysStepTheLevelAndTheSpeedMenusHighlightTogether) {
  Menue::Init_Menbalken(3);
  auto taste = [](uint8_t c) {
    events::PushKey(c);
    return Poll(3);
  };
  for (int i = 0; i < 7; ++i) EXPECT_EQ(taste('+'), 0);
  EXPECT_EQ(Vgeschw::zustand.stufe, 11);
  EXPECT_EQ(Tempomarke(), 11);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(taste('-'), 0);
  EXPECT_EQ(Vgeschw::zustand.stufe, 2);
  EXPECT_EQ(Tempomarke(), 2);
  EXPECT_EQ(taste('+'), 0);
  EXPECT_EQ(Vgeschw::zustand.stufe, 3);
  EXPECT_EQ(Tempomarke(), 3);
  EXPECT_EQ(Menue::Hole_Param(1), 0);
  // The bar's list is still the one clicks go to.
  Druecke(375, 900);
  EXPECT_EQ(Poll(3), 1);
  EXPECT_EQ(Menue::Hole_Param(1), 1);
}

TEST_F(Balken, SpeedKeysWithoutASpeedMenuStillChangeTheLevel) {
  Menue::Ende_menue();
  Menue::Init_Menbalken(2);
  events::PushKey('-');
  EXPECT_EQ(Poll(2), 0);
  EXPECT_EQ(Vgeschw::zustand.stufe, 5);
}

TEST_F(Balken, HoleParamOutsideTheSlotsIsZero) {
  for (int16_t i = 0; i < 6; ++i) Menue::zustand.parameter[i] = static_cast<int16_t>(10 + i);
  EXPECT_EQ(Slots(), (std::vector<int16_t>{10, 11, 12, 13, 14, 15}));
  for (int16_t n : {0, 7, -1, 32767}) EXPECT_EQ(Menue::Hole_Param(n), 0) << n;
}

// Pace keys piled up behind a slow step all count at the next poll, one step
// each; the action key behind them waits for the poll after.
TEST_F(Balken, OnePollTakesEveryWaitingPaceKeyAndLeavesTheActionKey) {
  const struct {
    const char* tasten;  // '+', '-' or 'E' for Esc, 'F' for F3
    int16_t stufe;       // after the first poll, from level 6
    size_t bleiben;      // bytes left in the buffer
  } faelle[] = {
      {"+++-E", 8, 1}, {"------E", 2, 1}, {"+++++++", 11, 0}, {"++F+", 8, 3}, {"-", 5, 0},
  };
  for (const auto& f : faelle) {
    Menue::Init_Menbalken(3);
    Vgeschw::Init_Zeit();
    Menue::Init_Auswahl(1);
    for (const char* c = f.tasten; *c; ++c) {
      if (*c == 'E')
        events::PushKey(events::KeyEsc);
      else if (*c == 'F')
        events::PushExtendedKey(events::ScanF3);
      else
        events::PushKey(static_cast<uint8_t>(*c));
    }
    EXPECT_EQ(Poll(3), 0) << f.tasten;
    EXPECT_EQ(Vgeschw::zustand.stufe, f.stufe) << f.tasten;
    EXPECT_EQ(Tempomarke(), f.stufe) << f.tasten << ": the speed menu follows";
    EXPECT_EQ(events::KeysWaiting(), f.bleiben) << f.tasten;
    if (f.bleiben > 0) {
      EXPECT_EQ(Poll(3), 1) << f.tasten << ": the action comes at the next poll";
      EXPECT_EQ(Menue::Hole_Param(1), f.tasten[std::string(f.tasten).find_first_of("EF")] == 'E' ? 2 : 1);
    }
    while (events::KeysWaiting() > 0) events::ReadKey();
  }
}

}  // namespace
