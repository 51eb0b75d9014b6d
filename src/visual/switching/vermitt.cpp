// Placeholder until the switching visualisations land.
#include "visual/switching/vermitt.h"

namespace Vermitt {
void Nach_Vermitt(int16_t) {}
void Paket_Vermitt(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
}  // namespace Vermitt
