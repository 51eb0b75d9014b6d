// The entry's choice of backend: a headless run of a script file, or the
// window that the native main opens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/options.h"

namespace events {
class Backend;
}

namespace app {

// Opens the window backend; null with a one-line message when there is no
// display.
using WindowOpener =
    std::function<std::unique_ptr<events::Backend>(const shell::Options&, std::string& error)>;

// The native program: the command line, then the headless run or the window
// (null openWindow: built without one). Returns the exit code.
int Main(const std::vector<std::string>& args, const WindowOpener& openWindow);

// Checks the script file, the output folder and the log, then runs the
// script headless. Every refusal is one line on stderr and exit code 2.
int RunHeadless(const shell::Options& opt);

// A headless run of the script text, for tests; returns the exit code.
int RunScript(const std::string& scriptText, const std::string& outDir, uint32_t seed = 1,
              const std::vector<std::string>& extraArgs = {});

}  // namespace app
