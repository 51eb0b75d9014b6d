// One run of a series: the visualisation set up as its selection menu would
// leave it, run on a backend that nobody watches, its events heard and
// measured. The plan of each item says which keys a user would press and
// where a measurement of it ends.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "messreihe/befehl.h"
#include "messreihe/messreihe.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "visual/conversion/dauadu.h"

namespace Messreihe {

namespace {

// Runs that end nowhere by themselves stop here unless told otherwise.
constexpr uint64_t Grenze = 5000;

// A backend for a run that nobody watches: no frames, no input but what the
// plan pushes, a virtual clock. A screen that waits for the user is the end
// of the run: nobody will answer.
class Stille : public events::Backend {
 public:
  explicit Stille(uint32_t samen) : samen_(samen) {}
  void Pump() override {}
  void Idle() override {
    ++jetzt_;
    if (*events::CurrentWaitHint() != '\0') throw events::ProgramClosed{};
    // A loop that polls on and on without a pause waits for input as well.
    if (++leer_ > 1000000) throw events::ProgramClosed{};
  }
  void Sleep(uint32_t ms) override {
    jetzt_ += ms;
    leer_ = 0;
  }
  void StartTone(uint16_t) override {}
  void StopTone() override {}
  void SetPointerVisible(bool) override {}
  // As the headless backend: a start of the day from the seed, moving with
  // the virtual clock.
  uint32_t TimeOfDayMs() override {
    const uint64_t start = (static_cast<uint64_t>(samen_) * 2654435761ULL) % 86400000ULL;
    return static_cast<uint32_t>((start + jetzt_) % 86400000ULL);
  }

 private:
  uint32_t samen_;
  uint64_t jetzt_ = 0;
  uint64_t leer_ = 0;
};

// The measurement of one item: the keys its user presses, and where it ends
// when no step limit is given.
struct Zustand {
  int item = 0;
  bool planende = true;  // the plan's own end counts (no --schritte)
  uint64_t grenze = Grenze;
  std::vector<Erklaerung::Ereignis>* ereignisse = nullptr;
  int zaehler = 0;
  bool fertig = false;  // the plan's end is reached
};
Zustand zustand;

constexpr int SynchronDatenbits = 300;  // F4 after that many data bits
constexpr int AsynchronZeichen = 8;     // characters of a measurement
constexpr int OhnesynchronSchlupfe = 5;

class Sammler : public Erklaerung::Zuhoerer {
 public:
  void Gemeldet(const Erklaerung::Ereignis& e) override {
    Zustand& z = zustand;
    z.ereignisse->push_back(e);
    if (e.art == nullptr) return;
    const std::string art = e.art->name;
    switch (z.item) {
      case 5:
        // The frame ends on F4, once enough data bits went out.
        if (art == "datenbit" && ++z.zaehler == SynchronDatenbits && z.planende)
          events::PushExtendedKey(events::ScanF4);
        break;
      case 6:
        if (art == "stoppbit" && ++z.zaehler >= AsynchronZeichen && z.planende) z.fertig = true;
        break;
      case 7:
        if ((art == "doppelt" || art == "verloren") && ++z.zaehler >= OhnesynchronSchlupfe &&
            z.planende)
          z.fertig = true;
        break;
      default:
        break;
    }
  }
};

// At every step, before its pause: the end, and the keys that a user of the
// item holds down.
void Haken() {
  const Zustand& z = zustand;
  if (z.fertig || Vgeschw::zustand.schritte >= z.grenze) throw events::ProgramClosed{};
  // Asynchron: F2 for the next character whenever the bar looks.
  if (z.item == 6 && events::KeysWaiting() == 0) events::PushExtendedKey(events::ScanF2);
}

// The menu items of the run: the menu's first offer, what --auswahl gives,
// and the swept value.
std::vector<int16_t> Punkte(const Auftrag& a, const Lauf& l, int16_t menu) {
  Menue::Init_Auswahl(menu);
  Menue::Setze_Auswahl(menu, {});  // the slots as the menu starts
  std::vector<int16_t> punkte(Menue::zustand.parameter, Menue::zustand.parameter + 6);
  std::vector<int16_t> gegeben;
  std::string fehler;
  if (!a.auswahl.empty()) Menue::Lies_Auswahl(menu, a.auswahl, gegeben, fehler);
  for (size_t j = 0; j < gegeben.size() && j < punkte.size(); ++j) punkte[j] = gegeben[j];
  const auto& spalten = Menue::Auswahl_Spalten(menu);
  if (a.variiere >= 1 && static_cast<size_t>(a.variiere) <= spalten.size())
    punkte[static_cast<size_t>(a.variiere - 1)] =
        static_cast<int16_t>(spalten[static_cast<size_t>(a.variiere - 1)].von + l.wert);
  punkte.resize(spalten.size());
  return punkte;
}

// Ends what the run set up, however it ended.
struct Aufraeumen {
  Sammler* sammler;
  ~Aufraeumen() {
    Vgeschw::zustand.haken = nullptr;
    Vgeschw::LaufBeenden();
    Erklaerung::Abmelden(sammler);
    shell::EndModules();
    events::SetWaitHint(nullptr);
    events::ResetState();
    events::SetBackend(nullptr);
  }
};

}  // namespace

Auftrag AuftragAus(const shell::Options& opt) {
  Auftrag a;
  a.item = opt.messreihe;
  a.variiere = opt.variiere;
  // An item with a selection menu sweeps its first setting unless told.
  if (a.variiere == 0 && Menue(a.item) != 0) a.variiere = 1;
  a.laeufe = opt.laeufe != 0 ? opt.laeufe : 10;
  a.schritte = static_cast<uint64_t>(opt.schritte);
  a.auswahl = opt.auswahl;
  a.dataDir = opt.dataDir;
  return a;
}

int Menue(int item) {
  const shell::Visualisation* v = shell::FindVisualisation(item);
  return v != nullptr ? v->menu : 0;
}

std::vector<std::string> Werte(const Auftrag& a) {
  const auto& spalten = Menue::Auswahl_Spalten(static_cast<int16_t>(Menue(a.item)));
  if (a.variiere < 1 || static_cast<size_t>(a.variiere) > spalten.size()) return {""};
  const auto& s = spalten[static_cast<size_t>(a.variiere - 1)];
  return std::vector<std::string>(s.werte.begin(), s.werte.end());
}

std::string Einstellungsname(const Auftrag& a) {
  const auto& spalten = Menue::Auswahl_Spalten(static_cast<int16_t>(Menue(a.item)));
  if (a.variiere < 1 || static_cast<size_t>(a.variiere) > spalten.size()) return "";
  return spalten[static_cast<size_t>(a.variiere - 1)].name;
}

std::vector<Lauf> Laeufe(const Auftrag& a) {
  std::vector<Lauf> l;
  const size_t werte = Werte(a).size();
  for (size_t w = 0; w < werte; ++w)
    for (int k = 1; k <= a.laeufe; ++k)
      l.push_back(Lauf{static_cast<int>(l.size()) + 1, w, static_cast<uint32_t>(k)});
  return l;
}

Ergebnis Laufen(const Auftrag& a, const Lauf& l, std::vector<Erklaerung::Ereignis>* ereignisse) {
  Ergebnis ergebnis;
  const shell::Visualisation* v = shell::FindVisualisation(a.item);
  if (v == nullptr) return ergebnis;
  std::vector<Erklaerung::Ereignis> gehoert;
  Zustand& z = zustand;
  z = Zustand{};
  z.item = a.item;
  z.planende = a.schritte == 0;
  z.grenze = a.schritte != 0 ? a.schritte : Grenze;
  z.ereignisse = ereignisse != nullptr ? ereignisse : &gehoert;
  z.ereignisse->clear();

  Stille stille(l.samen);
  events::SetBackend(&stille);
  events::ResetState();
  Sammler sammler;
  {
    Aufraeumen ende{&sammler};
    Erklaerung::Anmelden(&sammler);
    dauadu::SetzeDatenVerzeichnis(a.dataDir);
    try {
      shell::Init_System();
      std::vector<int16_t> punkte;
      if (v->menu != 0) {
        punkte = Punkte(a, l, v->menu);
        Menue::Init_Auswahl(v->menu);
        Menue::Setze_Auswahl(v->menu, punkte);
        ergebnis.auswahl = Menue::Auswahl_Text(v->menu);
      }
      for (size_t g = 0; g < Groessen(a.item).size(); ++g)
        ergebnis.regeln.push_back(Regelwert(a.item, g, punkte));
      events::HideMouse();
      if (v->clearScreen) Grafik::LoescheBildschirm();
      // Synchron: F2 sends the start flag at once.
      if (a.item == 5) events::PushExtendedKey(events::ScanF2);
      Vgeschw::LaufBeginnen();
      Erklaerung::LaufBeginnen(false);
      Vgeschw::zustand.haken = Haken;
      v->run();
      ergebnis.ende = true;
    } catch (const events::ProgramClosed&) {
      // The run's end: a screen that waits, the plan's end or the step limit.
      ergebnis.ende = Vgeschw::zustand.schritte < z.grenze;
    }
    ergebnis.schritte = Vgeschw::zustand.schritte;
  }
  ergebnis.werte = Messen(a.item, *z.ereignisse, ergebnis.ende);
  ergebnis.ok = true;
  z = Zustand{};
  return ergebnis;
}

// ---- A result as text: numbers exactly as they are, so nothing changes on the way ----

namespace {
void Zahlen(std::string& t, const std::vector<double>& v) {
  t += std::to_string(v.size());
  for (double d : v) {
    char b[40];
    if (std::isnan(d))
      std::snprintf(b, sizeof b, " -");
    else
      std::snprintf(b, sizeof b, " %a", d);
    t += b;
  }
}
bool LiesZahlen(const char*& p, std::vector<double>& v) {
  char* ende = nullptr;
  const long n = std::strtol(p, &ende, 10);
  if (ende == p || n < 0 || n > 1000) return false;
  p = ende;
  v.clear();
  for (long i = 0; i < n; ++i) {
    while (*p == ' ') ++p;
    if (*p == '-' && (p[1] == ' ' || p[1] == '\0' || p[1] == '|')) {
      v.push_back(std::numeric_limits<double>::quiet_NaN());
      ++p;
      continue;
    }
    const double d = std::strtod(p, &ende);
    if (ende == p) return false;
    v.push_back(d);
    p = ende;
  }
  return true;
}
}  // namespace

std::string Text(const Ergebnis& e) {
  std::string t = std::to_string(e.schritte) + " " + (e.ende ? "1" : "0") + " ";
  Zahlen(t, e.werte);
  t += " | ";
  Zahlen(t, e.regeln);
  t += " | " + e.auswahl;
  return t;
}

bool AusText(const std::string& text, Ergebnis& e) {
  e = Ergebnis{};
  const char* p = text.c_str();
  char* ende = nullptr;
  e.schritte = std::strtoull(p, &ende, 10);
  if (ende == p) return false;
  p = ende;
  while (*p == ' ') ++p;
  if (*p != '0' && *p != '1') return false;
  e.ende = *p++ == '1';
  if (!LiesZahlen(p, e.werte)) return false;
  while (*p == ' ') ++p;
  if (*p++ != '|') return false;
  if (!LiesZahlen(p, e.regeln)) return false;
  while (*p == ' ') ++p;
  if (*p++ != '|') return false;
  if (*p == ' ') ++p;
  e.auswahl = p;
  while (!e.auswahl.empty() && (e.auswahl.back() == '\n' || e.auswahl.back() == '\r'))
    e.auswahl.pop_back();
  e.ok = true;
  return true;
}

}  // namespace Messreihe
