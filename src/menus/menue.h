// Menue: menu items, the pull-down main menu, the selection menus, the
// function-key bar and the help pages.
#pragma once

#include <cstdint>

namespace Menue {

// Parameter slots 1..6; 0 for any other argument.
int16_t Hole_Param(int16_t n);

// The function-key bar of the visualisations (types 1, 2, 3).
void Init_Menbalken(int16_t typ);
// Non-blocking poll: arg in = bar type, out = 1 when an action waits in slot 1.
void Menuebalken(int16_t& arg);

void Init_menue();
void Init_Pulldown(int16_t arg);
void Pulldownmenue(int16_t& id);
void Init_Auswahl(int16_t k);
void Auswahlmenue(int16_t& id);

}  // namespace Menue
