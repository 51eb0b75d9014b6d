// The program's modules put back to their start, for tests of the
// visualisations and above.
#pragma once

namespace testsupport {

// The state of the conversion, the tables, the menus and the pace as at
// program start; the event services keep their backend.
void ResetModules();

}  // namespace testsupport
