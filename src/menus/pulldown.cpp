// The pull-down main menu: four headings, each opening a list of its
// visualisations.
#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/maustast.h"
#include "platform/bgi/graph.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

// Runs the main menu from one table of headings, sub-items and their neighbours. Init_Pulldown
// copies the table into the work list but draws only headings and key hints; it must be called
// with 1 before Pulldownmenue can offer a choice. Pulldownmenue then waits for input and hands it
// to Klick or Taste of a Lauf, which open, close or move the lists and answer with an Ausgang.
// Anything but weiter ends the loop, and the chosen number goes to slot 1.
struct Eintrag {
  int16_t nr;
  bool zweizeilig;
  int16_t x1, y1, x2, y2;
  const char* zeile1;
  int16_t tx1, ty1;
  const char* zeile2;
  int16_t tx2, ty2;
  bool markiert;
  int16_t rechts, links, runter, hoch;
};

// The neighbours form rings: right runs 1, 2, 3, 4, 1 and down runs 5, 6, 7, 5. The headings and
// each group of sub-items start with exactly one mark, which Finde_Markiert relies on; without one
// in 5..7 it would run on to 8.
const Eintrag eintraege[] = {
    {1, false, 0, 0, 250, 100, Sprache::TrNoop("Synchronisation"), 27, 45, " ", 0, 0, true, 2, 4, 1,
     1},
    {2, false, 250, 0, 500, 100, Sprache::TrNoop("Vermittlungstechnik"), 258, 45, " ", 0, 0, false,
     3, 1, 2, 2},
    {3, false, 500, 0, 750, 100, Sprache::TrNoop("Netzarchitektur"), 529, 45, " ", 0, 0, false, 4,
     2, 3, 3},
    {4, false, 750, 0, 1000, 100, Sprache::TrNoop("Signalumwandlung"), 778, 45, " ", 0, 0, false, 1,
     3, 4, 4},
    {5, true, 0, 120, 250, 270, Sprache::TrNoop("Synchrone"), 8, 160,
     Sprache::TrNoop("Datenübertragung"), 8, 210, true, 5, 5, 6, 7},
    {6, true, 0, 270, 250, 420, Sprache::TrNoop("Asynchrone"), 8, 310,
     Sprache::TrNoop("Datenübertragung"), 8, 360, false, 6, 6, 7, 5},
    {7, true, 0, 420, 250, 570, Sprache::TrNoop("Übertragungsfehler"), 8, 465,
     Sprache::TrNoop("ungleicher Uhren"), 8, 515, false, 7, 7, 5, 6},
    {8, true, 250, 120, 500, 270, Sprache::TrNoop("Nachrichten -"), 280, 160,
     Sprache::TrNoop("vermittlung"), 280, 210, true, 8, 8, 9, 10},
    {9, true, 250, 270, 500, 420, Sprache::TrNoop("Paketvermittlung"), 280, 310,
     Sprache::TrNoop("Ort"), 280, 360, false, 9, 9, 10, 8},
    {10, false, 250, 420, 500, 570, Sprache::TrNoop("Multiplexing"), 280, 488, " ", 0, 0, false, 10,
     10, 8, 9},
    {11, false, 500, 120, 750, 270, Sprache::TrNoop("Token-Bus"), 570, 190, " ", 0, 0, true, 11, 11,
     12, 13},
    {12, false, 500, 270, 750, 420, Sprache::TrNoop("CSMA/CD"), 570, 338, " ", 0, 0, false, 12, 12,
     13, 11},
    {13, false, 500, 420, 750, 570, Sprache::TrNoop("Token-Ring"), 570, 488, " ", 0, 0, false, 13,
     13, 11, 12},
    {14, false, 750, 120, 1000, 270, Sprache::TrNoop("Analog - Digital"), 777, 188, " ", 0, 0, true,
     14, 14, 15, 15},
    {15, false, 750, 270, 1000, 420, Sprache::TrNoop("Digital - Analog"), 777, 338, " ", 0, 0,
     false, 15, 15, 14, 14},
};

// The sub-items under each heading 1..4.
const int16_t gruppeVon[5] = {0, 5, 8, 11, 14};
// Both arrays are indexed by the heading's number, so entry 0 is filler. They must match the
// table: heading 2 owns 8..10.
const int16_t gruppeBis[5] = {0, 7, 10, 13, 15};

constexpr int16_t hinweisEsc = 16;
constexpr int16_t hinweisF1 = 17;

// How an input leaves the menu: not at all, back to the caller, or starting
// the marked visualisation.
enum class Ausgang { weiter, verlassen, starten };

// The state of one Pulldownmenue call.
struct Lauf {
  // Points into the work list: at the marked heading while the list is closed, at the marked
  // sub-item while it is open.
  Menuepunkt* akt = nullptr;  // current item
  int16_t g = 1;              // current heading
  bool offen = false;         // g's list is shown

  // Marks outlive closing, so a list opens again on the sub-item that was marked last.
  void Oeffnen() {
    Zeichne_Punkte(gruppeVon[g], gruppeBis[g]);
    Finde_Markiert(akt, gruppeVon[g]);
    offen = true;
  }
  // Needs the old g to know which area to clear, so g may change only afterwards. The search from
  // 1 brings akt back to the marked heading.
  void Schliessen() {
    Loesche_Bereich(gruppeVon[g], gruppeBis[g]);
    Finde_Markiert(akt, 1);
    offen = false;
  }
  // Restores what another screen has covered; akt, g and offen still describe the menu, so nothing
  // has to be searched again.
  void Neu_Zeichnen() const {
    Zeichne_Punkte(1, 4);
    if (offen) Zeichne_Punkte(gruppeVon[g], gruppeBis[g]);
    Zeichne_Punkte(hinweisEsc, hinweisF1);
  }
  // Moves the open list one heading to the right or left.
  void Wechseln(bool rechts) {
    // Closing first puts akt on the heading; a sub-item's rechts and links name only itself. From
    // an open heading 4, right leads to 1 and opens 5..7.
    Schliessen();
    Markiere(akt, rechts ? akt->rechts : akt->links);
    g = akt->nr;
    Oeffnen();
  }
  bool InGruppe(int16_t h) const { return h >= gruppeVon[g] && h <= gruppeBis[g]; }
  void Hilfe() {
    Zeige_Hilfe(10);
    Neu_Zeichnen();
  }

  Ausgang Klick(int16_t h);
  Ausgang Taste(int32_t zeichen, int32_t scan);
};

// A click on item h: a heading opens (or moves) its list, a second click on
// the marked visualisation starts it.
Ausgang Lauf::Klick(int16_t h) {
  if (h >= 1 && h <= 4) {
    // With the list closed, a click on another heading only moves the mark; it takes a further
    // click to open it.
    if (!offen) {
      if (h == g) {
        Oeffnen();
      } else {
        Markiere(akt, h);
        g = h;
      }
    } else if (h != g) {
      Schliessen();
      Markiere(akt, h);
      g = h;
      Oeffnen();
    }
  } else if (h >= 5 && h <= 15) {
    // Hidden sub-items are still in the work list and Punkt_An reports them, so clicks outside the
    // open group are dropped here.
    if (offen && InGruppe(h)) {
      // The mark is already on one item when the list opens, so a single click on that one starts
      // it.
      if (h == akt->nr) return Ausgang::starten;
      Markiere(akt, h);
    }
  } else if (h == hinweisEsc) {
    if (!offen) return Ausgang::verlassen;
    Schliessen();
  } else if (h == hinweisF1) {
    Hilfe();
  }
  return Ausgang::weiter;
}

Ausgang Lauf::Taste(int32_t zeichen, int32_t scan) {
  if (zeichen == events::KeyEsc) {
    // Esc goes back one level: it closes an open list first and leaves the menu only from the
    // headings.
    if (!offen) return Ausgang::verlassen;
    Schliessen();
    return Ausgang::weiter;
  }
  if (zeichen == events::KeyReturn) {
    if (offen) return Ausgang::starten;
    Oeffnen();
    return Ausgang::weiter;
  }
  // Cursor and function keys come with character 0 and their code in scan; other characters do
  // nothing.
  if (zeichen != 0) return Ausgang::weiter;
  switch (scan) {
    case events::ScanRight:
    case events::ScanLeft: {
      const bool nachRechts = scan == events::ScanRight;
      if (offen) {
        Wechseln(nachRechts);
      } else {
        Markiere(akt, nachRechts ? akt->rechts : akt->links);
        g = akt->nr;
      }
      break;
    }
    case events::ScanDown:
      if (offen) Markiere(akt, akt->runter);
      break;
    case events::ScanUp:
      if (offen) Markiere(akt, akt->hoch);
      break;
    case events::ScanF1:
      Hilfe();
      break;
    case events::ScanF6:
      intern::Tempomenue();
      Neu_Zeichnen();
      break;
    default:
      break;
  }
  return Ausgang::weiter;
}

}  // namespace

// An arg other than 1 clears the screen and empties the list, after which Pulldownmenue returns 0
// at once.
void Init_Pulldown(int16_t arg) {
  Dienste::HideMouse();
  bgi::SetBkColor(bgi::Black);
  bgi::ClearDevice();
  zustand.aktuell = Liste::arbeit;
  if (arg != 1) {
    zustand.arbeitsliste.reset();
    Dienste::ShowMouse();
    return;
  }
  Neue_Liste();
  intern::Bauer b(zustand.arbeitsliste.get());
  for (const Eintrag& e : eintraege) {
    // Eintrag stores runter before hoch, Setze_Punkt takes hoch first, so the last two arguments
    // are swapped on purpose.
    Setze_Punkt(b.Naechster(), e.markiert, e.zweizeilig ? 1 : 0, e.x1, e.y1, e.x2, e.y2, e.nr,
                Sprache::Tr(e.zeile1), e.tx1, e.ty1,
                e.zweizeilig ? Sprache::Tr(e.zeile2) : e.zeile2, e.tx2, e.ty2, e.rechts, e.links,
                e.hoch, e.runter);
  }
  b.Hinweise(3, hinweisEsc);
  Zeichne_Punkte(1, 4);
  Zeichne_Punkte(hinweisEsc, hinweisF1);
  Dienste::ShowMouse();
}

// Lauf starts on heading 1 with its list closed, which fits the marks as Init_Pulldown sets them.
void Pulldownmenue(int16_t& id) {
  zustand.aktuell = Liste::arbeit;
  Lauf l;
  Finde_Punkt(l.akt, 1);
  if (!l.akt) {
    // Nothing built: there is nothing to choose.
    id = 0;
    zustand.parameter[0] = 0;
    return;
  }
  // With another id the menu is only shown: clicks and keys are ignored until Esc.
  const bool gueltig = id == 1;
  // A button still held from the screen before is not a click on this menu.
  intern::Warte_Loslassen();
  Ausgang ausgang = Ausgang::weiter;
  while (ausgang == Ausgang::weiter) {
    int32_t x = 0, y = 0;
    // Must be true for each call, because it makes Warten block, and Warten sets it to false after
    // a key.
    bool maus = true;
    Maustast::Warten(x, y, maus);
    if (!gueltig) {
      if (!maus && x == events::KeyEsc) ausgang = Ausgang::verlassen;
    } else if (maus) {
      Menuepunkt* p = nullptr;
      ausgang = l.Klick(Punkt_An(x, y, p));
    } else {
      ausgang = l.Taste(x, y);
    }
  }
  id = ausgang == Ausgang::starten ? 1 : 0;
  // On starten this is the sub-item, 5..15. When the menu is left, akt is a heading, since leaving
  // is possible only with the list closed.
  zustand.parameter[0] = l.akt->nr;
}

}  // namespace Menue
