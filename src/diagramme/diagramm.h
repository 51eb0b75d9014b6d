// Diagramme: the textbook figure of the running visualisation, built from the
// events it reports (never from the screen), with the step number as its time
// axis. The figure is data: lanes, bars, lines, marks and labels, each element
// carrying its step(s) and its kind. It is laid out once through one small
// drawing interface (Zeichner) that an SVG writer and a raster of palette
// indices implement; the panel of the window and the page draw the raster or
// the SVG, the file is the SVG.
//
// While no figure is wanted (nothing shown, no file asked for) no listener is
// registered and the figure costs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Erklaerung {
struct Ereignis;
}

namespace Diagramme {

// ---- The figure as data ----

enum class Form : uint8_t {
  Feld,     // a bar or cell: t1..t2 across, y1..y2 along the lanes
  Strecke,  // a line or band from (t1, y1) to (t2, y2)
  Marke,    // a symbol at (t1, y1) that stands for one event
  Kurve,    // a polyline through Figur::punkte[punkt .. punkt + punkte)
  Text,     // a label at (t1, y1)
};

// How a Feld, Strecke or Kurve is drawn (bits).
enum Stil : uint8_t {
  Voll = 1,         // filled
  Rahmen = 2,       // outline
  Schraffiert = 4,  // hatched
  Gestrichelt = 8,  // dashed line
  Pfeil = 16,       // arrow head at (t2, y2)
  Dick = 32,        // a band three pixels wide
  Blass = 64,       // drawn faintly (a figure for comparison)
};

// The symbol of a Marke.
enum class Zeichen : uint8_t { Punkt, Kreis, Kreuz, Raute, Dreieck, Strich, Stern };

struct Element {
  Form form = Form::Marke;
  const char* art = "";   // the kind: an event's art, or the figure's own word
  uint64_t schritt = 0;   // the step it starts at (its event's step)
  uint64_t bis = 0;       // the step it ends at
  bool offen = false;     // still running: ends at the cursor
  double t1 = 0, t2 = 0;  // along the time axis, in steps of the figure's time
  double y1 = 0, y2 = 0;  // across: lane i covers i .. i + 1
  uint8_t farbe = 15;     // one of the program's 16 colours
  uint8_t stil = Voll;
  Zeichen zeichen = Zeichen::Punkt;
  char text[8] = {};               // a short label drawn with it
  int16_t von = -1, nach = -1;     // the stations or nodes it links, -1 for none
  int32_t wert = -1;               // the value it shows, -1 for none
  uint32_t punkt = 0, punkte = 0;  // a Kurve's points
  uint32_t anzahl = 1;             // the elements it stands for (merged when old)
};

struct Punkt {
  double t = 0, y = 0;
};

struct Bahn {
  std::string name;         // translated
  double von = 0, bis = 1;  // the lane's extent across the time axis
};

struct Skala {
  double y = 0;      // across, in lane units
  std::string text;  // its label
};

struct Figur {
  int item = 0;
  std::string titel;           // the visualisation and what the figure shows
  std::string einstellungen;   // the run's settings
  bool zeitNachUnten = false;  // time runs downwards and the lanes are columns
  std::vector<Bahn> bahnen;
  std::vector<Skala> skala;  // ticks across the lanes (a value axis)
  std::string zeitachse;     // the time axis' label
  // The newest elements: the builders number every element they add, the
  // element number i is elemente[i - versatz] while it is here.
  std::vector<Element> elemente;
  std::vector<Punkt> punkte;
  // A long run keeps its memory: the oldest finished elements are merged
  // (those of one kind, lane and colour within stufe steps become one with
  // their count) into verdichtet; the open ones and curves among them, which
  // a builder still changes, are kept whole in gehalten with their numbers.
  size_t versatz = 0;
  std::vector<Element> verdichtet;
  std::vector<std::pair<size_t, Element>> gehalten;
  uint64_t stufe = 0;
  // Rows that start at a step of their own (one row per character): lane i's
  // time 0 is step basis[i]; empty when the time axis is the step itself.
  std::vector<uint64_t> basis;
  uint64_t cursor = 0;    // the current step
  uint64_t letzter = 0;   // the last step an event came from
  std::string legende;    // one line that says what the figure shows
  double proSchritt = 2;  // the figure's natural scale: pixels per step
  double proBahn = 40;    // and pixels per lane unit

  // The events of this kind it shows (merged elements count as theirs).
  size_t Anzahl(const char* art) const;
  // The count of elements numbered so far, and element number i (one that
  // was merged away: a finished stand-in whose changes go nowhere).
  size_t Zahl() const { return versatz + elemente.size(); }
  Element& Bei(size_t i);
  // Every element as it is drawn, the oldest first.
  template <class F>
  void Jedes(F&& f) const {
    for (const Element& e : verdichtet) f(e);
    for (const auto& g : gehalten) f(g.second);
    for (const Element& e : elemente) f(e);
  }
  size_t Groesse() const { return verdichtet.size() + gehalten.size() + elemente.size(); }

 private:
  Element ersatz_;
};

// Merges the figure's oldest finished elements once it holds more than
// lebend of its newest ones; keeps the merged part under about verdichtet
// elements by merging over ever longer spans of steps.
void Verdichten(Figur& f, size_t lebend, size_t verdichtet);

// ---- Building it from the run's events ----

// The shell says which visualisation runs next, its name and its settings
// (as the command line would repeat them); the next run's events build that
// figure.
void LaufVorbereiten(int item, const std::string& name, const std::string& einstellungen);
// A program run starts: no figure yet (the users stay).
void Zuruecksetzen();

// The figure is built while at least one user wants it (the panel, a file):
// the first user registers the listener, the last one removes it. Asked for
// while a run goes, the figure is first built from the events the run has
// kept (Erklaerung::Ereignisse, the newest Behalten of them).
void Anfordern();
void Freigeben();
bool Aktiv();

// Counts every change of the figure (an event heard, a run begun): a panel
// redraws only when it moved on since its last frame.
uint64_t Aenderungen();
// The figure as it stands, its cursor at the current step.
const Figur& Aktuell();
// While a step back re-runs the visualisation, the figure as it was before
// (its later steps): the panel may show them faintly. Empty otherwise.
const Figur* Frueher();

// For tests and tools: how many of the newest elements a figure keeps whole,
// about how many merged older ones, and the bytes of the newest events kept
// for a step back (0: the program's own limits).
void Grenzen(size_t lebend, size_t verdichtet, size_t protokoll = 0);
// For tests and tools: builds the figure of an item from a list of events.
Figur Aus(int item, const std::vector<Erklaerung::Ereignis>& ereignisse, uint64_t cursor);

// ---- The drawing interface ----

struct Pixel {
  int x = 0, y = 0;
};

enum class Ausrichtung : uint8_t { Links, Mitte, Rechts };

class Zeichner {
 public:
  virtual ~Zeichner() = default;
  virtual void Beginn(int breite, int hoehe, uint8_t hintergrund) = 0;
  // The primitives that follow belong to e (nullptr: to the frame, axes and
  // labels); anzahl > 1 when e stands for several elements merged into one.
  virtual void Gruppe(const Element* /*e*/, uint64_t /*bis*/, uint32_t /*anzahl*/) {}
  virtual void Rechteck(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil) = 0;
  virtual void Linie(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil) = 0;
  // A polyline (offen) or a filled polygon.
  virtual void Linienzug(const std::vector<Pixel>& p, uint8_t farbe, bool gefuellt) = 0;
  // Text in the 8 x 8 cell font (groesse 1) or twice that (2); y is the top.
  virtual void Schrift(int x, int y, const std::string& utf8, uint8_t farbe, Ausrichtung a,
                       int groesse) = 0;
  virtual void Ende() = 0;
};

// ---- Laying it out ----

struct Ansicht {
  int breite = 0, hoehe = 0;  // pixels; 0: as large as the whole figure needs
  double proSchritt = 0;      // pixels per step; 0: the figure's natural scale
  double start = -1;          // first step of the time axis shown; -1: follow
  bool kopf = true;           // title and settings above the figure
};

// Where everything goes: the one mapping from figure to pixels.
struct Plan {
  int breite = 0, hoehe = 0;
  bool zeitNachUnten = false;
  int zeitAnfang = 0, zeitLaenge = 0;  // pixels of the time axis' drawing area
  int bahnAnfang = 0, bahnLaenge = 0;  // pixels across
  double proSchritt = 1;               // pixels per step
  double tStart = 0;                   // figure time at zeitAnfang
  double tEnde = 0;                    // figure time at the far end
  double proBahn = 40;                 // pixels per lane unit
  double yStart = 0;                   // lane units at bahnAnfang
  int kopfHoehe = 0, kopfBreite = 640;
  Pixel Ort(double t, double y) const;
  // The figure time under a pixel along the time axis.
  double Zeit(int x, int y) const;
};

Plan Auslegen(const Figur& f, const Ansicht& a);
// Draws the figure through z, elements merged where they would fall on the
// same pixels.
void Zeichnen(const Figur& f, const Plan& p, Zeichner& z);

// What is under a pixel (for a click in the panel): the element and the step
// to go to.
struct Treffer {
  const Element* element = nullptr;
  uint64_t schritt = 0;
};
std::optional<Treffer> Finde(const Figur& f, const Plan& p, int x, int y);
// The step at a pixel of the time axis, also where no element is.
uint64_t SchrittBei(const Figur& f, const Plan& p, int x, int y);

// ---- The two implementations ----

// SVG: self-contained, with a viewBox, a title and the settings, every
// element marked with data-schritt and data-art.
std::string Svg(const Figur& f, const Ansicht& a = {});
// The same writer for other pictures drawn through the Zeichner interface
// (the plots of a measured series): zeichnen draws into it; the document gets
// the title, the description and attributes of its svg element.
std::string SvgVon(const std::function<void(Zeichner&)>& zeichnen, const std::string& titel,
                   const std::string& beschreibung, const std::string& attribute = "");
// Writes the SVG of f to path (through a temporary file beside it); false
// with a message in error when it cannot be written.
bool SchreibeSvg(const Figur& f, const std::string& path, std::string& error);

// A picture of palette indices of its own (never the kernel's frame), drawn
// with the program's 8 x 8 font in its 16 colours.
class Raster : public Zeichner {
 public:
  int breite = 0, hoehe = 0;
  std::vector<uint8_t> pixel;  // row-major palette indices
  uint8_t Bei(int x, int y) const {
    return x < 0 || y < 0 || x >= breite || y >= hoehe
               ? 0
               : pixel[static_cast<size_t>(y) * static_cast<size_t>(breite) +
                       static_cast<size_t>(x)];
  }

  void Beginn(int breite, int hoehe, uint8_t hintergrund) override;
  void Rechteck(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil) override;
  void Linie(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil) override;
  void Linienzug(const std::vector<Pixel>& p, uint8_t farbe, bool gefuellt) override;
  void Schrift(int x, int y, const std::string& utf8, uint8_t farbe, Ausrichtung a,
               int groesse) override;
  void Ende() override {}

 private:
  void Setze(int x, int y, uint8_t farbe);
  // A line's pixels, its dashes counted from n.
  void Strich(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil, int n);
};

// The figure drawn into a raster of the given size (the panel), following the
// newest steps.
Raster Rastern(const Figur& f, const Ansicht& a);

// ---- Where a figure is written (the shell's --diagramm and the script) ----

// Sets the file that the whole run's figure goes to when a run ends ("" for
// none); asks for the figure.
void DateiAmEnde(const std::string& path);
// Writes the file set with DateiAmEnde, if any; false with the message.
bool AmEndeSchreiben(std::string& error);

}  // namespace Diagramme
