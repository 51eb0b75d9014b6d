// Whole-program runs through the shell: walking the main menu and the
// selection menus, ending the program both ways, and the speed level that a
// visualisation's bar changes and the next menu keeps.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "shell/shell.h"
#include "support/support.h"
#include "support/menuewerkzeug.h"

namespace {

using namespace menutest;

// The intro takes the first key.
int Lauf(const std::vector<std::string>& schritte) {
  std::vector<std::string> alle = {"a"};
  alle.insert(alle.end(), schritte.begin(), schritte.end());
  return app::RunScript(Skript(alle), testsupport::FreshDirForTest("menus_szenario").string(), 7);
}

class Szenario : public ::testing::Test {
 protected:
  void TearDown() override { Menue::Ende_menue(); }
};

TEST_F(Szenario, MainMenuWalkEndsWithEscOnTheHeaderRow) {
  ASSERT_EQ(Lauf({"Right", "Right", "Right", "Right", "Return", "Down", "Esc", "Left", "Esc"}),
            0);
  EXPECT_EQ(shell::state.id, 0);
  EXPECT_EQ(Menue::Hole_Param(1), 4);  // the heading it ended on
  // The run stopped in the main menu: its marks as the walk left them.
  EXPECT_EQ(Markierte(), (std::vector<int16_t>{4, 6, 8, 11, 14}));
}

TEST_F(Szenario, MainMenuEndsWithAClickOnProgrammende) {
  ASSERT_EQ(Lauf({"Return", "click 350 950", "click 350 950"}), 0);
  EXPECT_EQ(shell::state.id, 0);
  EXPECT_EQ(Menue::Hole_Param(1), 1);
}

TEST_F(Szenario, SelectionMenuLeftWithEscKeepsItsSlotsAndReturnsToTheMainMenu) {
  // Paketvermittlung: menu 5, Left to "# Pakete 2", one down, Esc.
  ASSERT_EQ(Lauf({"Right", "Return", "Down", "Return", "Left", "Down", "Esc", "Esc"}), 0);
  EXPECT_EQ(shell::state.param, 9);
  // Slot 1 is the main menu's again: Esc on its first heading.
  EXPECT_EQ(Slots(), (std::vector<int16_t>{1, 12, 18, 23, 29, 32}));
  // The main menu was built anew: all marks back at their start.
  EXPECT_EQ(Markierte(), (std::vector<int16_t>{1, 5, 8, 11, 14}));
}

TEST_F(Szenario, SpeedSetInABarCarriesOverAndTheSpeedMenuFollows) {
  // Multiplexing: menu 6, Return runs it; "+" twice in its bar, Esc ends it.
  // The animation polls its bar once a step, so its keys come slowly.
  ASSERT_EQ(Lauf({"Right", "Return", "Up", "Return", "Return", "wait 1000", "key +",
                  "wait 1000", "key +", "wait 1000", "Esc", "wait 2000", "Esc", "F6", "Down",
                  "Return", "Esc"}),
            0);
  EXPECT_EQ(shell::state.param, 10);
  EXPECT_EQ(Vgeschw::zustand.stufe, 9);
  Menue::zustand.aktuell = Menue::Liste::tempo;
  EXPECT_EQ(Markierte(), (std::vector<int16_t>{9}));
}

// The bar reports a click while the button is held, so a visualisation ends
// before the button comes up; the menu that follows must not take that same
// press for a click on its own boxes. The press outlasts a step's pause, so
// the bar sees it.
TEST_F(Szenario, AClickOnBeendenIsNotTakenAgainByTheNextMenu) {
  // Multiplexing: "Beenden" lies over the selection menu's Return line.
  ASSERT_EQ(Lauf({"Right", "Return", "Up", "Return", "Return", "wait 1000", "press 625 875",
                  "wait 600", "release", "wait 500", "Esc", "Esc"}),
            0);
  EXPECT_EQ(shell::state.param, 10);
  EXPECT_EQ(shell::state.id, 0);
  EXPECT_EQ(Menue::Hole_Param(1), 1);
  // Token-Bus returns to the main menu, where "Beenden" lies over "F1 - Hilfe".
  ASSERT_EQ(Lauf({"Right", "Right", "Return", "Return", "wait 1000", "press 625 925", "wait 600",
                  "release", "wait 500", "Esc"}),
            0);
  EXPECT_EQ(shell::state.param, 11);
  EXPECT_EQ(shell::state.id, 0);
  EXPECT_EQ(Menue::Hole_Param(1), 1);
}

}  // namespace
