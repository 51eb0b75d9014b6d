#include "menus/menue.h"
namespace Menue {
void Init_Pulldown(int16_t) {}
void Pulldownmenue(int16_t& id) { id = 0; }
void Auswahlmenue(int16_t& id) { id = 0; }
}  // namespace Menue
