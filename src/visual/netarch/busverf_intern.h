// What the bus and ring files of Busverf share among themselves.
#pragma once

#include "visual/netarch/busverf.h"

namespace Busverf {

// Waits until F3 comes; every other key and every click is read and ignored.
void Auf_F3_Warten();
// Polls the bar once: pauses on "Pause"; true on "Beenden".
bool Balken_Beenden();

// Frees the signal list however a bus visualisation is left.
struct Signalwaechter {
  Signalwaechter() = default;
  Signalwaechter(const Signalwaechter&) = delete;
  Signalwaechter& operator=(const Signalwaechter&) = delete;
  ~Signalwaechter() { Signale_Freigeben(); }
};

}  // namespace Busverf
