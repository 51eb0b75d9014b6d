// Vermitt: the switching network, message switching and packet switching.
#pragma once

#include <cstdint>

namespace Vermitt {
void Nach_Vermitt(int16_t anzahl);
void Paket_Vermitt(int16_t sender1, int16_t empfaenger1, int16_t pakete1, int16_t sender2,
                   int16_t empfaenger2, int16_t pakete2);
}  // namespace Vermitt
