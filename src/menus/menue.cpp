// Placeholder until the menu module lands.
#include "menus/menue.h"

namespace Menue {
int16_t Hole_Param(int16_t) { return 0; }
void Init_Menbalken(int16_t) {}
void Menuebalken(int16_t& arg) { arg = 0; }
void Init_menue() {}
void Init_Pulldown(int16_t) {}
void Pulldownmenue(int16_t& id) { id = 0; }
void Init_Auswahl(int16_t) {}
void Auswahlmenue(int16_t& id) { id = 0; }
}  // namespace Menue
