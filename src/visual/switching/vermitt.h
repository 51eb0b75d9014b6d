// Vermitt: the switching network, message switching and packet switching.
#pragma once

#include <cstdint>

namespace Vermitt {
void Nach_Vermitt(int16_t anzahl);
void Paket_Vermitt(int16_t a1, int16_t a2, int16_t a3, int16_t a4, int16_t a5, int16_t a6);
}  // namespace Vermitt
