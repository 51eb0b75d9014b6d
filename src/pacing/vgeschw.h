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
  uint64_t bild = 0;     // the frame's generation at the last Warte_Zeit: that step's picture
  uint64_t boden = 1;    // the first step a run can go back to
  uint64_t gewuenscht = 0;  // a jump asked for from outside (SchrittWuenschen), 0 for none
  // The shell's step control: called at every resting place (Ruhepunkt),
  // and at every Warte_Zeit of a jump (ziel set), angekommen at its target.
  void (*ruhepunkt)() = nullptr;
  // ... from this step on (before it there is nothing to do; the largest
  // value while there is no hook)
  uint64_t ruhepunktAb = UINT64_MAX;
  void (*sprung)(bool angekommen) = nullptr;
  // The prediction mode: called at every Warte_Zeit of a run while it is on.
  // True when it asked a question there, which stands for the step's pause.
  bool (*vorhersage)() = nullptr;
};
extern Zustand zustand;

// Thrown out of a visualisation's pause: go to step ziel by re-running (from
// the nearest checkpoint before it). Ziel 0 replays all the run has read and
// goes on live from there, without a pause. With vorausschau set the run
// goes there without a visible trace, calls it there, and comes back to the
// step it left (see Vorausschauen).
struct Zurueck {
  uint64_t ziel;
  void (*vorausschau)(void* daten) = nullptr;
  void* daten = nullptr;
  uint64_t von = 0;  // a look ahead comes back to this step
  // The picture is made anew (the page switched its language): the
  // checkpoints, whose frames show the old one, go, and the run replays
  // from its start.
  bool neu = false;
};

// A visualisation calls this at its resting places: where the whole state of
// its run is in its module's struct, with nothing of it on the call stack
// (the top of its outer loop, beside its Warte_Zeit). Stepping keeps its
// checkpoints there and resumes a run from them.
inline void Ruhepunkt() {
  if (zustand.schritte >= zustand.ruhepunktAb) zustand.ruhepunkt();
}

// In a paused run under the shell's step control: shows step n (from 1) as
// the uninterrupted run showed it, forward or back, and pauses there. A step
// beyond what the run has made so far is reached quietly, with no input. It
// leaves the pause by throwing Zurueck; outside a stepped run, or for the
// step shown now, it does nothing.
void GeheZuSchritt(uint64_t n);
// From anywhere, at any time (a backend, the page's toolbar, a diagram): asks
// for a jump to step n, which the run makes at its next Warte_Zeit or while
// it is paused, as GeheZuSchritt. Outside a stepped run it is forgotten.
void SchrittWuenschen(uint64_t n);
// Makes the jump asked for (for the pause, which looks for it).
void NimmWunsch();
// The same for a look ahead: runs on quietly (no frames, tones, log lines,
// no events for the listeners) to step n, calls dort(daten) there with the
// run's state at step n in the modules' structs, then comes back to the
// step shown now, exactly as it was, and pauses again. Nothing of the look
// ahead is kept.
void Vorausschauen(uint64_t n, void (*dort)(void* daten), void* daten);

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
