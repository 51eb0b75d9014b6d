// Vgeschw: the speed level and the pause between animation steps.
#pragma once

#include <cstdint>

namespace Vgeschw {

struct Zustand {
  int16_t stufe = 6;  // speed level 2..11
  uint64_t schritte = 0;  // pauses made so far: the animation steps, for tools
  void (*haken)() = nullptr;  // tools only: called at every step, before its pause
};
extern Zustand zustand;

void Init_Zeit();
void Aender_Zeit(int16_t taste);
void Warte_Zeit();
// The pause of the current level in ms, (11 - level) * 50.
uint16_t Pause();

}  // namespace Vgeschw
