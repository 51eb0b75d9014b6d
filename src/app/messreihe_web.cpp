// The page's measured series: the entry of a WebAssembly of its own that the
// page's Web Worker (web/messreihe_worker.js) instantiates afresh for every
// run, as the native series forks a process per run. The arguments are the
// command line's (--messreihe ITEM --variiere N ...), one a line.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "messreihe/befehl.h"
#include "messreihe/messreihe.h"
#include "shell/options.h"
#include "sprache/sprache.h"

namespace {

std::string antwort;  // what the last call hands back to the worker

// The series the arguments ask for; false with the message in antwort.
bool Lesen(const char* text, Messreihe::Auftrag& a) {
  std::vector<std::string> args;
  std::string s = text != nullptr ? text : "";
  size_t anfang = 0;
  while (anfang <= s.size()) {
    const size_t ende = s.find('\n', anfang);
    const std::string teil = s.substr(anfang, ende == std::string::npos ? ende : ende - anfang);
    if (!teil.empty()) args.push_back(teil);
    if (ende == std::string::npos) break;
    anfang = ende + 1;
  }
  shell::Options opt;
  std::string fehler;
  const bool ok = shell::ParseArgs(args, opt, fehler);
  Sprache::Setze(opt.sprache.value_or(Sprache::Kennung::De));
  if (!ok || opt.messreihe == 0) {
    antwort = "netzlabor: " + fehler;
    return false;
  }
  a = Messreihe::AuftragAus(opt);
  return true;
}

// The results of all runs, one line each, as the series of a.
Messreihe::Reihe Reihe(const Messreihe::Auftrag& a, const char* ergebnisse) {
  Messreihe::Reihe r;
  r.auftrag = a;
  r.laeufe = Messreihe::Laeufe(a);
  r.ergebnisse.assign(r.laeufe.size(), Messreihe::Ergebnis{});
  const std::string t = ergebnisse != nullptr ? ergebnisse : "";
  size_t anfang = 0;
  for (size_t i = 0; i < r.ergebnisse.size() && anfang < t.size(); ++i) {
    const size_t ende = t.find('\n', anfang);
    Messreihe::AusText(t.substr(anfang, ende == std::string::npos ? ende : ende - anfang),
                       r.ergebnisse[i]);
    anfang = ende == std::string::npos ? t.size() : ende + 1;
  }
  return r;
}

}  // namespace

extern "C" {

// The number of runs of the series, -1 when the arguments are refused
// (nl_messreihe_fehler says why).
EMSCRIPTEN_KEEPALIVE int nl_messreihe_laeufe(const char* args) {
  Messreihe::Auftrag a;
  if (!Lesen(args, a)) return -1;
  return static_cast<int>(Messreihe::Laeufe(a).size());
}

EMSCRIPTEN_KEEPALIVE const char* nl_messreihe_fehler() { return antwort.c_str(); }

// Run nr (1..) of the series: its result as one line.
EMSCRIPTEN_KEEPALIVE const char* nl_messreihe_lauf(const char* args, int nr) {
  Messreihe::Auftrag a;
  if (!Lesen(args, a)) return "";
  const std::vector<Messreihe::Lauf> laeufe = Messreihe::Laeufe(a);
  if (nr < 1 || static_cast<size_t>(nr) > laeufe.size()) return "";
  antwort = Messreihe::Text(Messreihe::Laufen(a, laeufe[static_cast<size_t>(nr - 1)]));
  return antwort.c_str();
}

// The CSV and the SVG of the series from the lines of all its runs.
EMSCRIPTEN_KEEPALIVE const char* nl_messreihe_csv(const char* args, const char* ergebnisse) {
  Messreihe::Auftrag a;
  if (!Lesen(args, a)) return "";
  antwort = Messreihe::Csv(Reihe(a, ergebnisse));
  return antwort.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* nl_messreihe_svg(const char* args, const char* ergebnisse) {
  Messreihe::Auftrag a;
  if (!Lesen(args, a)) return "";
  antwort = Messreihe::Svg(Reihe(a, ergebnisse));
  return antwort.c_str();
}

}  // extern "C"
