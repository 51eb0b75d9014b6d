// netzlabor --messreihe ITEM [--variiere N] [--laeufe K] [--schritte S]
//           --csv FILE --plot FILE.svg [--jobs J]
// The outputs are checked before the first run, the progress goes to
// stderr, the files are written once every run is back.
#include <unistd.h>

#include <iostream>

#include "messreihe/befehl.h"
#include "messreihe/messreihe.h"
#include "platform/text/text.h"
#include "shell/outputs.h"
#include "sprache/sprache.h"

namespace Messreihe {

namespace {

// --plot names an SVG file; where the files may go is the outputs' rule.
bool PlotName(const std::string& plot, std::string& error) {
  if (plot.empty() || (plot.size() > 4 && plot.compare(plot.size() - 4, 4, ".svg") == 0))
    return true;
  error = Sprache::Trf("--plot erwartet einen Dateinamen auf .svg, nicht %1", {text::Quote(plot)});
  return false;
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
  // Both files by the one rule of every output, before the first run.
  if (!PlotName(opt.plot, error) || !shell::CheckOutputs(opt, "", shell::OutputsOf(opt), error)) {
    std::cerr << "netzlabor: " << error << "\n";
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
