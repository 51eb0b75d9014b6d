/*
 * Runs a callable inside a headless session and turns the ProgramClosed exception of a script that
 * ran out into a true result.
 */
#include "support/skript.h"

#include "platform/events/events.h"
#include "platform/headless/headless.h"

namespace testsupport {

bool ScriptRunsOut(const std::string& script, const std::string& outDir,
                   const std::function<void()>& f, const std::string& log) {
  headless::Session session(script, outDir, 1, log);
  try {
    f();
  } catch (const events::ProgramClosed&) {
    return true;
  }
  return false;
}

}  // namespace testsupport
