// A headless session around a piece of the program, for tests of the
// headless backend's layer and above.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// Runs f in a headless session over the script, shots into outDir, events
// logged to log when given; true when the script ran out (ProgramClosed)
// before f returned.
bool ScriptRunsOut(const std::string& script, const std::string& outDir,
                   const std::function<void()>& f, const std::string& log = "");

}  // namespace testsupport
