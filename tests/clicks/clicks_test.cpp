// Short clicks: a press and its release may both fall between two polls of
// the program (a touchpad tap, a click during an animation step's pause).
// Each must be taken exactly once, and none may leave the mouse dead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/menuewerkzeug.h"
#include "app/headless_run.h"
#include "shell/shell.h"

namespace {

using namespace menutest;

const int kDauern[] = {1, 10, 30, 60};  // ms the button is held

// A click held ms milliseconds at virtual (vx, vy), as script lines.
std::string Klick(int vx, int vy, int ms) {
  int px = 0, py = 0;
  PixelFuer(vx, vy, px, py);
  return "press " + std::to_string(px) + " " + std::to_string(py) + "\nwait " +
         std::to_string(ms) + "\nrelease\n";
}

// ---- Warten over the services ----

class WartenKlick : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    bgi::SetAdapter(bgi::Detect, 0);
    Grafik::Graf_Auf();
  }
  void TearDown() override {
    session_.reset();
    Grafik::Graf_Zu();
  }
  void Starte(const std::string& skript) {
    session_ = std::make_unique<headless::Session>(skript);
    events::InitEvents();
  }
  std::unique_ptr<headless::Session> session_;
};

struct Ereignis {
  int32_t x, y;
  bool maus;
  bool operator==(const Ereignis&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Ereignis& e) {
  return o << (e.maus ? "click " : "key ") << e.x << " " << e.y;
}

// The screens that wait (menus, help pages, the pause): the click comes back,
// then the key typed after it; nothing else.
TEST_P(WartenKlick, WaitingModeTakesTheClickOnceAndThenTheKey) {
  Starte("wait 20\n" + Klick(501, 501, GetParam()) + "wait 40\nkey Esc\nwait 100\n");
  std::vector<Ereignis> ist;
  try {
    for (;;) {
      Ereignis e{0, 0, true};
      Maustast::Warten(e.x, e.y, e.maus);
      ist.push_back(e);
    }
  } catch (const events::ProgramClosed&) {
  }
  EXPECT_EQ(ist, (std::vector<Ereignis>{{501, 501, true}, {events::KeyEsc, 0, false}}));
}

// The bar of an animation: one poll per step, a pause between two polls that
// is longer than the click. The click shows in exactly one poll, at the place
// of the press even when the pointer moved on.
TEST_P(WartenKlick, PollingModeReportsAClickBetweenTwoPollsOnce) {
  int px = 0, py = 0;
  PixelFuer(200, 800, px, py);
  Starte("wait 120\n" + Klick(501, 501, GetParam()) + "move " + std::to_string(px) + " " +
         std::to_string(py) + "\nwait 1000\n");
  std::vector<Ereignis> klicks;
  try {
    for (;;) {
      Ereignis e{0, 0, false};
      Maustast::Warten(e.x, e.y, e.maus);
      if (e.maus) klicks.push_back(e);
      events::Delay(250);
    }
  } catch (const events::ProgramClosed&) {
  }
  EXPECT_EQ(klicks, (std::vector<Ereignis>{{501, 501, true}}));
}

INSTANTIATE_TEST_SUITE_P(Dauer, WartenKlick, ::testing::ValuesIn(kDauern),
                         [](const auto& p) { return std::to_string(p.param) + "ms"; });

TEST(Knopf, AHeldButtonIsReportedOnEveryPollAsBefore) {
  headless::Session s("wait 10\npress 100 100\nwait 2000\nrelease\nwait 500\n");
  events::InitEvents();
  int gehalten = 0, abweichend = 0;
  try {
    for (;;) {
      int32_t x = 0, y = 0;
      bool maus = false;
      Maustast::Warten(x, y, maus);
      uint64_t t = s.backend().Now();
      if (maus) ++gehalten;
      if (maus != (t >= 10 && t < 2010)) ++abweichend;
      events::Delay(250);
    }
  } catch (const events::ProgramClosed&) {
  }
  EXPECT_GE(gehalten, 7);
  EXPECT_EQ(abweichend, 0);
}

// ---- The whole program ----

class ProgrammKlick : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { Menue::Ende_menue(); }
  // Intro key first, then the lines.
  int Lauf(const std::string& zeilen) {
    return app::RunScript("wait 200\nkey a\nwait 300\n" + zeilen + "wait 2000\n",
                            ::testing::TempDir(), 7);
  }
  int ms() const { return GetParam(); }
};

// Programmende, confirmed: both clicks short. A lost first click, or a mouse
// left dead by it, leaves the program in the main menu.
TEST_P(ProgrammKlick, MainMenu) {
  ASSERT_EQ(Lauf("key Return\nwait 300\n" + Klick(350, 950, ms()) + "wait 300\n" +
                 Klick(350, 950, ms())),
            0);
  EXPECT_EQ(shell::state.id, 0);
  EXPECT_EQ(Menue::Hole_Param(1), 1);
}

// The Multiplexing menu (Right, Return, Up, Return) ends with a click on its
// Esc line; a first short click on a value must not leave the mouse dead.
TEST_P(ProgrammKlick, SelectionMenu) {
  ASSERT_EQ(Lauf("key Right\nwait 100\nkey Return\nwait 100\nkey Up\nwait 100\nkey Return\n"
                 "wait 300\n" + Klick(500, 500, ms()) + "wait 300\n" + Klick(500, 925, ms()) +
                 "wait 300\nkey Esc\n"),
            0);
  // back in the main menu, which the last Esc left on its first heading
  EXPECT_EQ(shell::state.id, 0);
  EXPECT_EQ(Menue::Hole_Param(1), 1);
}

// Multiplexing at the slowest level: the click on "Beenden" falls between
// two polls of the bar and still ends the run; Esc then leaves its menu.
const std::string kMultiplexLangsam =
    "key Right\nwait 100\nkey Return\nwait 100\nkey Up\nwait 100\nkey Return\nwait 100\n"
    "key Return\nwait 1000\nkey -\nwait 1000\nkey -\nwait 1000\nkey -\nwait 1000\nkey -\n"
    "wait 1000\n";

TEST_P(ProgrammKlick, BarDuringASlowAnimation) {
  ASSERT_EQ(Lauf(kMultiplexLangsam + Klick(625, 875, ms()) + "wait 1500\nkey Esc\nwait 300\nkey Esc\n"),
            0);
  EXPECT_EQ(shell::state.param, 10);
  EXPECT_EQ(shell::state.id, 0);
  EXPECT_EQ(Menue::Hole_Param(1), 1);
  EXPECT_EQ(Vgeschw::zustand.stufe, 2);
}

// A click in the pause is taken and ignored; F3 still ends the pause and a
// short click on "Beenden" after it still counts.
TEST_P(ProgrammKlick, Pause) {
  ASSERT_EQ(Lauf(kMultiplexLangsam + "key F3\nwait 600\n" + Klick(500, 500, ms()) +
                 "wait 600\n" + Klick(625, 875, ms()) + "wait 600\nkey F3\nwait 1500\n" +
                 Klick(625, 875, ms()) + "wait 1500\nkey Esc\nwait 300\nkey Esc\n"),
            0);
  EXPECT_EQ(shell::state.param, 10);
  EXPECT_EQ(shell::state.id, 0);
  EXPECT_EQ(Menue::Hole_Param(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Dauer, ProgrammKlick, ::testing::ValuesIn(kDauern),
                         [](const auto& p) { return std::to_string(p.param) + "ms"; });

}  // namespace
