// One run of a visualisation with stepping through it: the pause's Left and
// Home (and any jump to a step) go there by re-running the visualisation,
// with the inputs it read the first time, from a checkpoint of the run's
// state before the wanted step (shell/stand.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace shell {

struct Visualisation;

// Runs v.run() once (pointer and screen already prepared), repeating it for
// every jump (a step back, Home, Vgeschw::GeheZuSchritt): from the nearest
// checkpoint before the wanted step, or from the state found at its start.
void RunStepped(const Visualisation& v);

// What the checkpoints of the current stepped run (or of the last one) hold.
struct Checkpoints {
  size_t anzahl = 0;
  size_t bytes = 0;  // checkpoints
  size_t band = 0;   // the input tape
  std::vector<uint64_t> schritte;
};
Checkpoints CheckpointInfo();
// Tools only: a checkpoint k steps after the one before, whatever the run's
// work (0: the usual spacing by work).
void SetzeCheckpointTakt(uint64_t k);
// Tools only: how long a jump goes before it shows its progress (and takes
// Esc or F3); 500 ms by default.
void SetzeGeduld(uint32_t ms);
// Tools only: the tape's budget in bytes (32 MB by default), past which the
// oldest part of a run is dropped.
void SetzeBandBudget(size_t bytes);

}  // namespace shell
