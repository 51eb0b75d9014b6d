// Rech_Syn: synchronous and asynchronous transmission, errors from unequal clocks.
#pragma once

#include <cstdint>

namespace Rech_Syn {
void Synchron();
void Asynchron(int16_t geschwindigkeit, int16_t paritaet, int16_t datenbits, int16_t stoppbits);
void Ohnesynchron(int16_t k);
}  // namespace Rech_Syn
