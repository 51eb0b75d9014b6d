// The program shell: start-up, intro, main loop, shutdown, over whichever
// backend the entry file chose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/options.h"

namespace events {
class Backend;
}

namespace shell {

// The one translator of the platform's messages, the event sentences and
// the event file: the language of the rest (Sprache). Answer and RunOn set it.
void UseCatalogue();

// What the command line asks before any backend is needed: a bad command
// line (one line on stderr), --help, --version, --list. Returns true with
// exitCode set when the program ends here; otherwise opt is filled.
bool Answer(const std::vector<std::string>& args, Options& opt, int& exitCode);

// Runs the program on the backend until it ends; returns the exit code.
int RunOn(const Options& opt, events::Backend& backend);

// The main-menu state: the menu result, the last selection menu, the item.
struct State {
  int16_t id = 0;
  int16_t hid = 0;
  int16_t param = 0;
  std::vector<int16_t> voreinstellung;  // --auswahl: confirms the first pass at once
  std::string auswahl;                  // the values last confirmed, as --auswahl takes them
  std::string samen;                    // " --seed N" of a run that was given one
  bool diagrammFehler = false;          // --diagramm could not be written
  bool vorhersageMerken = false;        // F7 keeps the prediction mode in the settings file
};
extern State state;

// The address query of what runs now: start=N&tempo=N[&auswahl=a,b,c]
// ("" before any visualisation ran).
std::string LinkQuery();

void Init_System();
// Init_System without seeding the generator: graphics, menu lists, the main
// menu's entries, the speed menu, the event service. For tools and tests
// that run a visualisation or a menu outside the main loop; EndModules undoes
// it.
void BeginModules();
// Shows the intro; warten: until a key (not when --start asked for an item).
void Intro(bool warten = true);
void Hauptschleife(int start);
void Ende_System();
// For tools that run a visualisation outside the main loop: ends what the
// run and its set-up opened (tone, services, menu lists, the conversion's
// buffers, the tables, the graphics).
void EndModules();

}  // namespace shell
