// The measured series from the command line and from the window.
#pragma once

#include "messreihe/messreihe.h"
#include "shell/options.h"

namespace Messreihe {

// The series the options ask for (--messreihe and its options).
Auftrag AuftragAus(const shell::Options& opt);
// netzlabor --messreihe ...: checks the outputs, runs the series with its
// progress on stderr, writes the files. Returns the exit code.
int Befehl(const shell::Options& opt);

}  // namespace Messreihe
