// The visualisations of the main menu, items 5..15: the one table that the
// dispatch, --start, --list, --help and the tests read.
#pragma once

#include <cstdint>
#include <span>

namespace shell {

struct Visualisation {
  int item;              // main-menu item
  const char* name;      // as in the main menu, on one line
  int16_t menu;          // selection menu asked first, 0 for none
  bool clearScreen;      // the screen is cleared before each run
  void (*run)();         // one run, pointer hidden; reads its menu's parameters
  void (*after)();       // after the pointer shows again, or nullptr
  const char* demo;      // demo script, relative to the checkout
};

std::span<const Visualisation> Visualisations();
// The entry for a main-menu item, nullptr when there is none.
const Visualisation* FindVisualisation(int item);
constexpr int FirstItem() { return 5; }
constexpr int LastItem() { return 15; }

}  // namespace shell
