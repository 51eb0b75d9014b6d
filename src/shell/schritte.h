// One run of a visualisation with stepping through it: the pause's Left and
// Home go back by re-running the visualisation from its start, with the
// inputs it read the first time, to the wanted step.
#pragma once

namespace shell {

struct Visualisation;

// Runs v.run() once (pointer and screen already prepared), repeating it from
// the state found at its start for every step back.
void RunStepped(const Visualisation& v);

}  // namespace shell
