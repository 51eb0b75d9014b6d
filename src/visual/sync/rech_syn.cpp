// Placeholder until the synchronisation visualisations land.
#include "visual/sync/rech_syn.h"

namespace Rech_Syn {
void Synchron() {}
void Asynchron(int16_t, int16_t, int16_t, int16_t) {}
void Ohnesynchron(int16_t) {}
}  // namespace Rech_Syn
