// The visualisations of the main menu: the one table that the main menu,
// the dispatch, --start, --list, --help and the tests read.
#pragma once

#include <cstdint>
#include <span>

#include "menus/menue.h"

namespace shell {

struct Modulstand;

struct Visualisation {
  int item = 0;               // main-menu item, numbered by the table's order
  const char* name;           // as in the main menu, on one line
  Menue::Hauptpunkt eintrag;  // its heading and label in the main menu
  int16_t menu;               // selection menu asked first, 0 for none
  bool clearScreen;           // the screen is cleared before each run
  void (*run)();              // one run, pointer hidden; reads its menu's parameters
  void (*after)();            // after the pointer shows again, or nullptr
  const char* demo;           // demo script, relative to the checkout
  // Its module state, which stepping's checkpoints keep (shell/stand.h); a
  // run without (nullptr) goes back by re-running from its start.
  const Modulstand* stand = nullptr;
};

std::span<const Visualisation> Visualisations();
// The entry for a main-menu item, nullptr when there is none.
const Visualisation* FindVisualisation(int item);
constexpr int FirstItem() { return Menue::ErsterHauptpunkt; }
int LastItem();
// The main menu's entries, in the table's order, for Menue::Setze_Hauptpunkte.
std::span<const Menue::Hauptpunkt> MainMenuEntries();

}  // namespace shell
