// The pull-down main menu: four headings, each opening a list of its
// visualisations.
#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/maustast.h"
#include "platform/bgi/graph.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

// The four headings of the header row, each 250 wide.
struct Rubrik {
  const char* text;  // German
  int16_t tx;        // where the text starts, from the box's left
};
constexpr Rubrik rubriken[Rubriken.anzahl] = {
    {Sprache::TrNoop("Synchronisation"), 27},
    {Sprache::TrNoop("Vermittlungstechnik"), 8},
    {Sprache::TrNoop("Netzarchitektur"), 29},
    {Sprache::TrNoop("Signalumwandlung"), 28},
};
constexpr int16_t rubrikBreite = 250, rubrikHoehe = 100, rubrikTextY = 45;
// A heading's list of visualisations: boxes as wide as the heading, one
// under the other from y 120.
constexpr int16_t listeY = 120, punktHoehe = 150;

// The items of heading g (from the visualisations handed in), von > bis for none.
struct Gruppe {
  int16_t von = 0, bis = -1;
};
Gruppe Gruppe_Von(int16_t g) {
  Gruppe r;
  int16_t nr = ErsterHauptpunkt;
  for (const Hauptpunkt& h : zustand.hauptpunkte) {
    if (h.rubrik == g) {
      if (r.von == 0) r.von = nr;
      r.bis = nr;
    }
    ++nr;
  }
  return r;
}
int16_t Letzter_Punkt() {
  return static_cast<int16_t>(ErsterHauptpunkt + zustand.hauptpunkte.size() - 1);
}
int16_t HinweisEsc() { return static_cast<int16_t>(Letzter_Punkt() + 1); }
int16_t HinweisF1() { return static_cast<int16_t>(Letzter_Punkt() + 2); }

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

  void Oeffnen() {
    const Gruppe liste = Gruppe_Von(g);
    Zeichne_Punkte(liste.von, liste.bis);
    Finde_Markiert(akt, liste.von);
    offen = true;
  }
  void Schliessen() {
    const Gruppe liste = Gruppe_Von(g);
    Loesche_Bereich(liste.von, liste.bis);
    Finde_Markiert(akt, Rubriken.von);
    offen = false;
  }
  void Neu_Zeichnen() const {
    Zeichne_Punkte(Rubriken.von, Rubriken.bis());
    const Gruppe liste = Gruppe_Von(g);
    if (offen) Zeichne_Punkte(liste.von, liste.bis);
    Zeichne_Punkte(HinweisEsc(), HinweisF1());
  }
  // Moves the open list one heading to the right or left.
  void Wechseln(bool rechts) {
    Schliessen();
    Markiere(akt, rechts ? akt->rechts : akt->links);
    g = akt->nr;
    Oeffnen();
  }
  bool InGruppe(int16_t h) const {
    const Gruppe liste = Gruppe_Von(g);
    return h >= liste.von && h <= liste.bis;
  }
  void Hilfe() {
    Zeige_Hilfe(HauptmenueHilfe);
    Neu_Zeichnen();
  }

  Ausgang Klick(int16_t h);
  Ausgang Taste(int32_t zeichen, int32_t scan);
};

// A click on item h: a heading opens (or moves) its list, a second click on
// the marked visualisation starts it.
Ausgang Lauf::Klick(int16_t h) {
  if (Rubriken.Enthaelt(h)) {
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
  } else if (h >= ErsterHauptpunkt && h <= Letzter_Punkt()) {
    if (offen && InGruppe(h)) {
      if (h == akt->nr) return Ausgang::starten;
      Markiere(akt, h);
    }
  } else if (h == HinweisEsc()) {
    if (!offen) return Ausgang::verlassen;
    Schliessen();
  } else if (h == HinweisF1()) {
    Hilfe();
  }
  return Ausgang::weiter;
}

Ausgang Lauf::Taste(int32_t zeichen, int32_t scan) {
  if (zeichen == events::KeyEsc) {
    if (!offen) return Ausgang::verlassen;
    Schliessen();
    return Ausgang::weiter;
  }
  if (zeichen == events::KeyReturn) {
    if (offen) return Ausgang::starten;
    Oeffnen();
    return Ausgang::weiter;
  }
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
      intern::Tempomenue_Zeigen();
      Neu_Zeichnen();
      break;
    default:
      break;
  }
  return Ausgang::weiter;
}

// Headings 1..4 side by side; heading 1 marked; Right and Left wrap.
void Baue_Rubriken(intern::Bauer& b) {
  for (int16_t i = 0; i < Rubriken.anzahl; ++i) {
    const int16_t x1 = static_cast<int16_t>(i * rubrikBreite);
    const int16_t nr = Rubriken.Punkt(i);
    b.Kasten(i == 0, nr, x1, 0, static_cast<int16_t>(x1 + rubrikBreite), rubrikHoehe,
             Sprache::Tr(rubriken[i].text), static_cast<int16_t>(x1 + rubriken[i].tx), rubrikTextY,
             Rubriken.Punkt((i + 1) % Rubriken.anzahl),
             Rubriken.Punkt((i + Rubriken.anzahl - 1) % Rubriken.anzahl), nr, nr);
  }
}

// Each heading's visualisations under it, the first marked; Down and Up wrap
// inside the list.
void Baue_Punkte(intern::Bauer& b) {
  int16_t nr = ErsterHauptpunkt;
  for (const Hauptpunkt& h : zustand.hauptpunkte) {
    const Gruppe liste = Gruppe_Von(h.rubrik);
    const int16_t x1 = static_cast<int16_t>((h.rubrik - 1) * rubrikBreite);
    const int16_t y1 = static_cast<int16_t>(listeY + (nr - liste.von) * punktHoehe);
    const bool zweizeilig = h.zeile2 != nullptr;
    Setze_Punkt(b.Naechster(), nr == liste.von, zweizeilig ? 1 : 0, x1, y1,
                static_cast<int16_t>(x1 + rubrikBreite), static_cast<int16_t>(y1 + punktHoehe), nr,
                Sprache::Tr(h.zeile1), static_cast<int16_t>(x1 + h.tx1),
                static_cast<int16_t>(y1 + h.ty1), zweizeilig ? Sprache::Tr(h.zeile2) : " ",
                zweizeilig ? static_cast<int16_t>(x1 + h.tx2) : int16_t{0},
                zweizeilig ? static_cast<int16_t>(y1 + h.ty2) : int16_t{0}, nr, nr,
                nr == liste.von ? liste.bis : static_cast<int16_t>(nr - 1),
                nr == liste.bis ? liste.von : static_cast<int16_t>(nr + 1));
    ++nr;
  }
}

}  // namespace

void Setze_Hauptpunkte(std::span<const Hauptpunkt> punkte) { zustand.hauptpunkte = punkte; }

void Init_Pulldown(int16_t arg) {
  events::HideMouse();
  bgi::SetBkColor(bgi::Black);
  bgi::ClearDevice();
  zustand.aktuell = Liste::arbeit;
  if (arg != 1) {
    zustand.arbeitsliste.reset();
    events::ShowMouse();
    return;
  }
  Neue_Liste();
  intern::Bauer b(zustand.arbeitsliste.get());
  Baue_Rubriken(b);
  Baue_Punkte(b);
  b.Hinweise(Hauptmenuestil, HinweisEsc());
  Zeichne_Punkte(Rubriken.von, Rubriken.bis());
  Zeichne_Punkte(HinweisEsc(), HinweisF1());
  events::ShowMouse();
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
