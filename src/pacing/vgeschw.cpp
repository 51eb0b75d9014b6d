#include "pacing/vgeschw.h"

#include "platform/events/events.h"

namespace Vgeschw {

Zustand zustand;

void Init_Zeit() { zustand.stufe = 6; }

void Aender_Zeit(int16_t taste) {
  if (taste == events::KeyPlus && zustand.stufe < 11) ++zustand.stufe;
  if (taste == events::KeyMinus && zustand.stufe > 2) --zustand.stufe;
}

uint16_t Pause() { return static_cast<uint16_t>((11 - zustand.stufe) * 50); }

void Warte_Zeit() {
  ++zustand.schritte;
  if (zustand.haken) zustand.haken();
  events::Delay(Pause());
}

}  // namespace Vgeschw
