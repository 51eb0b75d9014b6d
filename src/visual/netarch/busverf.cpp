// Placeholder until the bus and ring visualisations land.
#include "visual/netarch/busverf.h"

namespace Busverf {
void SteuerCSMA_CD() {}
void SteuerTokenBus() {}
void TokenRing() {}
}  // namespace Busverf
