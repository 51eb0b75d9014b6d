// The command line: the options and their parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sprache/sprache.h"

namespace shell {

struct Options {
  bool headless = false;
  std::string script;         // headless script file
  std::string out = ".";      // where shots go
  uint32_t seed = 0;
  bool seedGiven = false;  // --seed was on the command line
  std::string log;            // event log file, empty for none
  std::string events;         // --events: the explanations as JSON lines, empty for none
  std::string dataDir = "rechtdat";
  int scale = 0;              // window scale, 0 for automatic
  bool fullscreen = false;
  bool smooth = false;        // window: scale to any size with filtering
  int start = 0;              // main-menu item to start at once, 0 for none
  bool help = false;
  bool version = false;
  bool list = false;
  std::string record;         // headless: the whole run as a GIF, empty for none
  int tempo = 0;              // speed level 2..11 to start with, 0 for the usual
  std::string auswahl;        // chosen values of the started item's selection menu
  std::string diagramm;       // --diagramm: the run's figure as SVG, empty for none
  std::optional<Sprache::Kennung> sprache;  // --sprache, none when not given
  // The intro waits for a key; the window skips the wait when --start names
  // an item (scripts are written with the intro's key).
  bool introWarten = true;
  int bildgroesse = 1;        // screenshots and recordings: each pixel a block of N x N
  bool bildstreifen = false;  // screenshots and recordings: the strip below the picture
  bool bilddiagramm = false;  // ... and the diagram panel right of it (headless: shown)
  std::string farben;         // --farben: "beamer", empty for the standard palette
  bool vorhersage = false;    // --vorhersage: the prediction mode (the window keeps it)
  // --messreihe ITEM: the measured series of an item instead of the program.
  int messreihe = 0;          // the item, 0 for none
  int variiere = 0;           // the swept column of --auswahl, 0: not given
  int laeufe = 0;             // runs per value, 0: not given (10)
  long long schritte = 0;     // steps per run, 0: not given
  std::string csv;            // the series as CSV, empty for none
  std::string plot;           // the plot as SVG, empty for none
  int jobs = 0;               // child processes at once, 0: not given (the cores)
};

// Parses the arguments (without the program name). On an error returns false
// and sets error to one line for stderr.
bool ParseArgs(const std::vector<std::string>& args, Options& opt, std::string& error);

}  // namespace shell
