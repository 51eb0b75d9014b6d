// The program's modules put back to their start, for tests of the
// visualisations and above.
#pragma once

namespace testsupport {

// Every module's state as at program start (the visualisations', the
// menus', the graphics', the events of a run, the pace, the sample files'):
// the event services keep their backend, the events their listeners.
void ResetModules();

}  // namespace testsupport
