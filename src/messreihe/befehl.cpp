// netzlabor --messreihe ITEM [--variiere N] [--laeufe K] [--schritte S]
//           --csv FILE --plot FILE.svg [--jobs J]
// The outputs are checked before the first run, the progress goes to
// stderr, the files are written once every run is back.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <regex>

#include "messreihe/befehl.h"
#include "messreihe/messreihe.h"
#include "sprache/sprache.h"

namespace Messreihe {

namespace {

namespace fs = std::filesystem;

std::string Name(const std::string& pfad) { return "'" + pfad.substr(0, 40) + "'"; }

bool Gleich(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || (fs::equivalent(a, b, ec) && !ec);
}

// An output: a name it may have, a regular file or none yet, in a folder
// that is there and writable, never a sample file.
bool Pruefen(const std::string& pfad, const char* option, const shell::Options& opt,
             std::string& error) {
  if (pfad.empty()) return true;
  const std::string name = Name(pfad);
  if (std::string(option) == "--plot" &&
      (pfad.size() <= 4 || pfad.compare(pfad.size() - 4, 4, ".svg") != 0)) {
    error = Sprache::Trf("--plot erwartet einen Dateinamen auf .svg, nicht %1", {name});
    return false;
  }
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(pfad, ec);
  if (fs::exists(st) && !fs::is_regular_file(st)) {
    error = Sprache::Trf("%1 %2 ist keine gewöhnliche Datei", {option, name});
    return false;
  }
  const fs::path p(pfad);
  const fs::path verzeichnis = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(verzeichnis, ec)) {
    error = Sprache::Trf("%1 %2: das Verzeichnis dafür gibt es nicht", {option, name});
    return false;
  }
  if (::access(verzeichnis.c_str(), W_OK | X_OK) != 0) {
    error = Sprache::Trf("%1 %2: das Verzeichnis ist nicht beschreibbar", {option, name});
    return false;
  }
  static const std::regex probe("Datei[0-9]+");
  if (std::regex_match(p.filename().string(), probe) && Gleich(verzeichnis.string(), opt.dataDir)) {
    error = Sprache::Trf("%1 %2 ist eine Abtastdatei; sie bleibt unverändert", {option, name});
    return false;
  }
  return true;
}

// The progress: a bar on a terminal, else a line whenever a per cent is full.
class Anzeige {
 public:
  Anzeige() : terminal_(::isatty(2) != 0) {}
  void operator()(size_t fertig, size_t alle) {
    if (alle == 0) return;
    const size_t prozent = fertig * 100 / alle;
    if (terminal_) {
      const size_t voll = fertig * 30 / alle;
      std::cerr << "\r" << Sprache::Tr("Messreihe") << " [" << std::string(voll, '#')
                << std::string(30 - voll, '.') << "] " << fertig << "/" << alle << std::flush;
      if (fertig == alle) std::cerr << "\n";
    } else if (prozent != zuletzt_ || fertig == alle) {
      zuletzt_ = prozent;
      std::cerr << Sprache::Trf("Messreihe: %1/%2 Läufe",
                                {std::to_string(fertig), std::to_string(alle)})
                << "\n";
    }
  }

 private:
  bool terminal_;
  size_t zuletzt_ = 101;
};

}  // namespace

int Befehl(const shell::Options& opt) {
  std::string error;
  if (!Pruefen(opt.csv, "--csv", opt, error) || !Pruefen(opt.plot, "--plot", opt, error)) {
    std::cerr << "netzlabor: " << error << "\n";
    return 2;
  }
  if (!opt.csv.empty() && !opt.plot.empty() && Gleich(opt.csv, opt.plot)) {
    std::cerr << "netzlabor: "
              << Sprache::Trf("--csv und --plot nennen dieselbe Datei %1", {Name(opt.csv)}) << "\n";
    return 2;
  }
  const Auftrag a = AuftragAus(opt);
  Anzeige anzeige;
  const Reihe r = Ausfuehren(a, opt.jobs != 0 ? opt.jobs : Kerne(), std::ref(anzeige));
  int rc = 0;
  size_t fehlend = 0;
  for (const Ergebnis& e : r.ergebnisse) fehlend += !e.ok;
  if (fehlend > 0) {
    std::cerr << "netzlabor: "
              << Sprache::Trf("%1 von %2 Läufen kamen nicht zurück; ihre Werte fehlen",
                              {std::to_string(fehlend), std::to_string(r.ergebnisse.size())})
              << "\n";
    rc = 1;
  }
  if (!opt.csv.empty() && !Schreiben(opt.csv, Csv(r), error)) {
    std::cerr << "netzlabor: " << error << "\n";
    rc = 1;
  }
  if (!opt.plot.empty() && !Schreiben(opt.plot, Svg(r), error)) {
    std::cerr << "netzlabor: " << error << "\n";
    rc = 1;
  }
  return rc;
}

}  // namespace Messreihe
