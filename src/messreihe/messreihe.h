// Messreihe: a visualisation run headless over the values of one setting and
// several seeds. Every run is measured from the events its model reports
// (never from the screen); the series is written as CSV in long form and
// drawn as a plot through the diagrams' drawing interface, with the rules
// that follow exactly from the model beside the measured points.
//
// Natively every run is a child process of its own (the program's modules
// keep global state), so a run never sees what another one left behind and
// the result does not depend on how many run at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Erklaerung {
struct Ereignis;
}
namespace Diagramme {
class Zeichner;
}

namespace Messreihe {

// ---- What is measured ----

// A quantity of one visualisation: German name and unit (English through the
// catalogue), and the rule of the model it follows, if one holds exactly.
struct Groesse {
  const char* name;
  const char* einheit;
  const char* regel = nullptr;  // the rule's formula for the legend, nullptr: none
};
// The quantities of an item (empty for an item without any).
std::span<const Groesse> Groessen(int item);
// What the letters of an item's rules stand for (German), nullptr: no rules.
const char* Zeichenerklaerung(int item);

// The values one run's events give, one per quantity of its item; NaN where
// the run has none (too short, or nothing of the kind happened).
std::vector<double> Messen(int item, const std::vector<Erklaerung::Ereignis>& ereignisse,
                           bool ende);

// The value a quantity has by the model's own rules for a run with these
// items of the item's selection menu (its slots, in --auswahl order); NaN
// where no rule holds exactly.
double Regelwert(int item, size_t groesse, const std::vector<int16_t>& punkte);

// ---- A series ----

struct Auftrag {
  int item = 0;
  int variiere = 0;       // the swept column of --auswahl, 1..; 0: seeds only
  int laeufe = 10;        // runs per value, seeds 1..laeufe
  uint64_t schritte = 0;  // steps per run; 0: the item's own end, else 5,000
  std::string auswahl;    // --auswahl: the other settings, as the menu shows them
  std::string dataDir = "rechtdat";
};

// The menu, its columns and the swept values of the item.
int Menue(int item);
// The values swept ("" alone for a series over seeds only), in menu order.
std::vector<std::string> Werte(const Auftrag& a);
// The swept setting's name (German), "" for seeds only.
std::string Einstellungsname(const Auftrag& a);

struct Lauf {
  int nr = 0;          // 1..
  size_t wert = 0;     // index into Werte()
  uint32_t samen = 1;  // the seed
};
std::vector<Lauf> Laeufe(const Auftrag& a);

struct Ergebnis {
  std::vector<double> werte;   // per quantity
  std::vector<double> regeln;  // per quantity, the rule's value (NaN: none)
  std::string auswahl;         // every setting the run had, as --auswahl writes them
  uint64_t schritte = 0;       // the steps it made
  bool ende = false;           // it came to its own end (not cut at the step limit)
  bool ok = false;             // false: the run did not come back
};

// One run in this process (tests, and the child process of a run); with
// ereignisse, also the events it heard.
Ergebnis Laufen(const Auftrag& a, const Lauf& l,
                std::vector<Erklaerung::Ereignis>* ereignisse = nullptr);

// A run's result as one line of text and back (the pipe of a child, the
// page's worker).
std::string Text(const Ergebnis& e);
bool AusText(const std::string& text, Ergebnis& e);

struct Reihe {
  Auftrag auftrag;
  std::vector<Lauf> laeufe;
  std::vector<Ergebnis> ergebnisse;  // by run
};

// fertig of alle runs are done.
using Fortschritt = std::function<void(size_t fertig, size_t alle)>;
// Runs the series in child processes, at most jobs at a time (native only).
// The result is the same for every number of jobs.
Reihe Ausfuehren(const Auftrag& a, int jobs, const Fortschritt& fortschritt);
// The cores this process may use.
int Kerne();

// ---- What comes out ----

// One row per run and quantity: run, setting, value, seed, quantity, measured
// value; a header; RFC 4180 quoting; UTF-8; in the current language.
std::string Csv(const Reihe& r);
// Reads such a text back into the runs of r.auftrag (their measured values;
// the rules and settings are not in it). False when it is not one.
bool LiesCsv(const std::string& text, Reihe& r);
// The plot: each quantity against the setting, every run a point, mean and
// spread per value, the model's rule as a line where it holds exactly.
// zeilenhoehe: pixels of a line of text (the raster's 8 x 8 font: 10 or 11).
void Zeichnen(const Reihe& r, Diagramme::Zeichner& z, int breite, int hoehe, int zeilenhoehe = 11);
// The plot as a self-contained SVG.
std::string Svg(const Reihe& r);
// The command line that repeats the series.
std::string Befehlszeile(const Auftrag& a);

// Writes text to path through a temporary file beside it; false with a
// message when it cannot.
bool Schreiben(const std::string& path, const std::string& text, std::string& error);

}  // namespace Messreihe
