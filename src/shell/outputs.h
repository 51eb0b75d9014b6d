// The files a run writes, checked all together before anything is created
// or truncated, by one rule: an output is a regular file (or a new one) in a
// folder that exists and can be written, its name fits the file system, and
// it is neither the script, nor a sample file of the data directory, nor
// another output of the same run (seen through symbolic and hard links).
#pragma once

#include <string>
#include <vector>

#include "shell/options.h"

namespace shell {

struct Output {
  const char* what;  // names it in messages: a German noun of the catalogue ("Protokoll"), context "Ausgabe"
  std::string path;
  bool inOutDir = false;  // a shot's path: in the folder for the shots, made when missing
};

// Names of the outputs, for Output::what.
extern const char* const kProtokoll;
extern const char* const kEreignisdatei;
extern const char* const kAufnahme;
extern const char* const kBildschirmfoto;
extern const char* const kDiagramm;
extern const char* const kMesswerte;  // --csv of a measured series
extern const char* const kPlot;       // --plot of a measured series

// The outputs the options name (--log, --events, --record, --diagramm, and
// a series' --csv and --plot); an option that writes a file adds its line here.
std::vector<Output> OutputsOf(const Options& opt);

// Checks the folder for the shots (outDir, "" for none; made later when it
// is missing) and every output. Creates, opens and truncates nothing. On a
// refusal returns false with one line for stderr in error.
bool CheckOutputs(const Options& opt, const std::string& outDir, const std::vector<Output>& outputs,
                  std::string& error);

// Makes the folder for the shots when it is missing.
bool MakeOutDir(const std::string& outDir, std::string& error);

}  // namespace shell
