// Vgeschw: the speed level and the pause between animation steps.
#pragma once

#include <cstdint>

namespace Vgeschw {

struct Zustand {
  int16_t stufe = 6;  // speed level 2..11
  // Warte_Zeit calls of the current run: the step counter, 1 at the first
  // pause; LaufBeginnen sets it back to 0 when a visualisation starts.
  uint64_t schritte = 0;
  void (*haken)() = nullptr;  // tools only: called at every step, before its pause
  void (*tastenseite)() = nullptr;  // F1 in the pause of a run: the keys page, or nullptr

  // Stepping through a run, under the shell's control (lauf).
  bool lauf = false;
  bool einzel = false;   // pause again at the next Warte_Zeit
  uint64_t ziel = 0;     // a replay pauses at this step, 0 for none
  uint32_t seitAnzeige = 0;  // ms of pauses since the step was last shown running
};
extern Zustand zustand;

// Thrown out of a visualisation's pause: go back to step ziel by re-running.
struct Zurueck {
  uint64_t ziel;
};

void Init_Zeit();
void Aender_Zeit(int16_t taste);
void Warte_Zeit();
// The pause of the current level in ms, (11 - level) * 50.
uint16_t Pause();

// The shell starts (and, for a step back, restarts) a visualisation's run:
// the counter from 0; ziel is where a replay pauses (0 for none).
void LaufBeginnen(uint64_t ziel = 0);
void LaufBeenden();
// "Tempo 70 %" in the strip for a moment, after "+" or "-".
void ZeigeTempo();
// The counter in the title (and a --log line): "Schritt N", with " (Pause)"
// while paused. Running, at most four times a second of pauses.
void ZeigeSchritt(bool pause);

}  // namespace Vgeschw
