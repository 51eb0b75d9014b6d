// The program shell: command line, start-up, intro, main loop, shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell {

struct Optionen {
  bool headless = false;
  std::string script;         // headless script file
  std::string out = ".";      // where shots go
  uint32_t seed = 0;
  bool seedGiven = false;
  std::string log;            // event log file, empty for none
  std::string dataDir = "rechtdat";
  int scale = 0;              // window scale, 0 for automatic
  bool fullscreen = false;
  int start = 0;              // main-menu item to start at once, 0 for none
  bool help = false;
  bool version = false;
};

}  // namespace shell

namespace events {
class Backend;
}

namespace shell {

// Opens the window backend; null with a message when there is no display.
using FensterFabrik =
    std::function<std::unique_ptr<events::Backend>(const struct Optionen&, std::string& fehler)>;
void SetzeFensterFabrik(FensterFabrik fabrik);

// Parses the arguments (without the program name). On an error returns false
// and sets fehler to one line for stderr.
bool ParseArgs(const std::vector<std::string>& args, Optionen& opt, std::string& fehler);

// The whole program; returns the exit code.
int Run(const std::vector<std::string>& args);

// A headless run of the script text, for tests; returns the exit code.
int RunScript(const std::string& scriptText, const std::string& outDir, uint32_t seed = 1,
              const std::vector<std::string>& extraArgs = {});

struct Zustand {
  int16_t id = 0;
  int16_t hid = 0;
  int16_t param = 0;
};
extern Zustand zustand;

void Init_System();
void Intro();
void Hauptschleife(int start);
void Ende_System();

}  // namespace shell
