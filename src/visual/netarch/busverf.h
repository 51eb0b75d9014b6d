// Busverf: stations on a bus or a ring; CSMA/CD, Token-Bus, Token-Ring.
#pragma once

namespace Busverf {
void SteuerCSMA_CD();
void SteuerTokenBus();
void TokenRing();
}  // namespace Busverf
