// Running a selection menu until Return or Esc, and the parameter slots it
// leaves behind.
#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "menus/zeilen.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "sprache/sprache.h"

namespace Menue {

namespace intern {

void Tempomenue_Zeigen() {
  events::HideMouse();
  Grafik::LoescheBildschirm();
  events::ShowMouse();
  zustand.aktuell = Liste::tempo;
  Zeichne_Punkte(1, static_cast<int16_t>(Zeile(Tempomenue)->Hinweise() + 3));
  int16_t k = Tempomenue;
  Auswahlmenue(k);
  events::HideMouse();
  Grafik::LoescheBildschirm();
  events::ShowMouse();
  zustand.aktuell = Liste::arbeit;
}

void Warte_Loslassen() {
  while (events::MouseButtons() != 0) events::Delay(5);
}

}  // namespace intern

namespace {

using intern::Auswahlzeile;
using intern::Fuehrung;
using intern::Gang;
using intern::Gruppe;

// Speed steps; the level follows the speed menu's highlight.
void Tempo_Schritte(int d) {
  for (; d > 0; --d) Vgeschw::Aender_Zeit(events::KeyPlus);
  for (; d < 0; ++d) Vgeschw::Aender_Zeit(events::KeyMinus);
}

// Steps the level until it stands on item h (2..11); bounded, since a level
// outside 2..11 cannot be stepped there.
void Tempo_Auf(int16_t h) {
  for (int i = 0; i < 10 && Vgeschw::zustand.stufe != h; ++i) {
    Vgeschw::Aender_Zeit(Vgeschw::zustand.stufe < h ? events::KeyPlus : events::KeyMinus);
  }
}

// The first item of each group of a menu that fills a slot, in slot order
// (slot 1 first): what the menu leaves in the slots, group by group.
std::vector<int16_t> Slotgruppen(const Auswahlzeile& z) {
  std::vector<int16_t> g;
  for (const Gruppe& gruppe : z.gruppen) {
    if (gruppe.slot == 0) continue;
    if (g.size() < static_cast<size_t>(gruppe.slot)) g.resize(static_cast<size_t>(gruppe.slot), 0);
    g[static_cast<size_t>(gruppe.slot - 1)] = gruppe.punkte.von;
  }
  return g;
}

// How an input leaves the menu: not at all, cancelled, or confirmed.
enum class Ausgang { weiter, abbrechen, bestaetigen };

// One Auswahlmenue call, walking the menu by its row.
struct Lauf {
  const Auswahlzeile& zeile;
  Menuepunkt* akt = nullptr;  // the item the cursor keys move
  int16_t spalte = 1;         // column menus: the active value column, 1..
  int16_t hinweise = 0;       // the first hint line; the values lie below it
  int16_t zeileReturn = 0, zeileEsc = 0, zeileF1 = 0;

  explicit Lauf(const Auswahlzeile& z) : zeile(z), hinweise(z.Hinweise()) {
    zeileReturn = static_cast<int16_t>(hinweise + intern::Return_Zeile(z.stil));
    zeileEsc = static_cast<int16_t>(hinweise + intern::Esc_Zeile(z.stil));
    zeileF1 = static_cast<int16_t>(hinweise + 3);
  }

  const Gruppe& Koepfe() const { return zeile.gruppen[0]; }
  // Column c's group (column menus).
  const Gruppe& Werte(int16_t c) const { return zeile.gruppen[static_cast<size_t>(c)]; }
  const Gruppe* Aktuelle_Gruppe() const { return zeile.GruppeVon(akt->nr); }

  void Hilfe() {
    Zeige_Hilfe(zeile.hilfeseite);
    Zeichne_Punkte(1, zeileF1);
  }

  Ausgang Klick(int16_t h) {
    if (h == zeileReturn || h == zeileEsc || h == zeileF1) intern::Warte_Loslassen();
    if (h == zeileReturn) return Ausgang::bestaetigen;
    if (h == zeileEsc) return Ausgang::abbrechen;
    if (h == zeileF1)
      Hilfe();
    else if (h > Titel.von && h < hinweise && h != akt->nr)
      Wert(h);
    return Ausgang::weiter;
  }

  Ausgang Eingabe_Taste(int32_t zeichen, int32_t scan) {
    if (zeichen == events::KeyReturn) return Ausgang::bestaetigen;
    if (zeichen == events::KeyEsc) return Ausgang::abbrechen;
    if (zeichen == 0 && scan == events::ScanF1) {
      Hilfe();
    } else if (zeichen == 0 && scan == events::ScanF6 && zeile.fuehrung != Fuehrung::Tempo) {
      intern::Tempomenue_Zeigen();
      Zeichne_Punkte(1, zeileF1);
    } else if (zeichen == 0 && scan == events::ScanF2 && Zuletzt_Angeboten()) {
      Zuletzt_Markieren();
    } else if (zeichen == 0 && scan == events::ScanF5 && zeile.fuehrung != Fuehrung::Tempo &&
               zustand.messreihe != nullptr) {
      Messreihe();
    } else if (zeichen != 0 || scan != 0) {
      Taste(zeichen, scan);
    }
    return Ausgang::weiter;
  }

  // Column menus: heading kopf becomes the marked one, its column current.
  void Kopf_Auf(int16_t kopf) {
    Menuepunkt* p = nullptr;
    Finde_Markiert(p, Koepfe().punkte.von);
    if (p && p->nr != kopf) Markiere(p, kopf);
    spalte = static_cast<int16_t>(Koepfe().punkte.Index(kopf) + 1);
    Finde_Markiert(akt, Werte(spalte).punkte.von);
  }

  void Kopf_Schritt(bool rechts) {
    Menuepunkt* p = nullptr;
    Finde_Markiert(p, Koepfe().punkte.von);
    Kopf_Auf(rechts ? p->rechts : p->links);
  }

  void Taste(int32_t zeichen, int32_t scan) {
    if (zeile.fuehrung == Fuehrung::Dateien && zeichen == events::KeyTab) {
      // The keys move to the other group; both highlights stay.
      const Gruppe* g = Aktuelle_Gruppe();
      const Gruppe& andere = g == &zeile.gruppen[0] ? zeile.gruppen[1] : zeile.gruppen[0];
      Finde_Markiert(akt, andere.punkte.von);
      return;
    }
    if (zeichen != 0) return;
    const bool runter = scan == events::ScanDown, hoch = scan == events::ScanUp;
    const bool rechts = scan == events::ScanRight, links = scan == events::ScanLeft;
    const Gruppe* g = Aktuelle_Gruppe();
    if (g == nullptr) return;
    if (g->gang == Gang::Leiter) {
      // The speed level follows the highlight, one step at a time.
      if (runter && akt->nr < g->punkte.bis()) {
        Markiere(akt, akt->runter);
        Vgeschw::Aender_Zeit(events::KeyPlus);
      } else if (hoch && akt->nr > g->punkte.von) {
        Markiere(akt, akt->hoch);
        Vgeschw::Aender_Zeit(events::KeyMinus);
      }
      return;
    }
    const bool senkrecht = g->gang == Gang::Senkrecht || g->gang == Gang::Raster;
    const bool waagerecht = g->gang == Gang::Waagerecht || g->gang == Gang::Raster;
    if (waagerecht && rechts) Markiere(akt, akt->rechts);
    if (waagerecht && links) Markiere(akt, akt->links);
    if (senkrecht && runter) Markiere(akt, akt->runter);
    if (senkrecht && hoch) Markiere(akt, akt->hoch);
    if (zeile.fuehrung == Fuehrung::Spalten && (rechts || links)) Kopf_Schritt(rechts);
  }

  // A click on value h (between the title and the hints, not the current item).
  void Wert(int16_t h) {
    const Gruppe* g = zeile.GruppeVon(h);
    if (g == nullptr) return;
    switch (zeile.fuehrung) {
      case Fuehrung::Tempo:
        Markiere(akt, h);
        Tempo_Auf(h);
        break;
      case Fuehrung::Spalten: {
        if (g == &Koepfe()) {
          Menuepunkt* p = nullptr;
          Finde_Markiert(p, Koepfe().punkte.von);
          if (p && p->nr != h) Kopf_Auf(h);
          break;
        }
        const int16_t j = static_cast<int16_t>(g - zeile.gruppen.data());
        if (j != spalte) Kopf_Auf(Koepfe().punkte.Punkt(j - 1));
        if (h != akt->nr) Markiere(akt, h);
        break;
      }
      case Fuehrung::Dateien:
        Finde_Markiert(akt, g->punkte.von);
        Markiere(akt, h);
        break;
      case Fuehrung::Einfach:
      default:
        Markiere(akt, h);
        break;
    }
  }

  // F5: the series of the active column, the other columns as marked.
  void Messreihe() {
    Slots_Fuellen();
    // The series' screens are no menu: F2's offer comes back with the menu.
    events::ClearStripBlock(events::StripBlock::Menu);
    zustand.messreihe(zeile.nr, Messspalte(), Auswahl_Text(zeile.nr));
    Zeichne_Punkte(1, zeileF1);
  }

  // The column the keys are in, counted as --auswahl counts them (the groups
  // that take a word, in slot order); 1 when the keys are in none.
  int16_t Messspalte() const {
    const Gruppe* g = Aktuelle_Gruppe();
    if (g == nullptr || g->slot == 0 || g->wahl.name == nullptr) return 1;
    int16_t davor = 0;
    for (const Gruppe& h : zeile.gruppen)
      if (h.slot != 0 && h.wahl.name != nullptr && h.slot < g->slot) ++davor;
    return static_cast<int16_t>(davor + 1);
  }

  // The slots this menu was last confirmed with; F2 marks them (not in the
  // save menu, whose file is chosen anew each time).
  const std::vector<int16_t>& Zuletzt() const { return zustand.zuletzt[zeile.nr]; }
  bool Zuletzt_Angeboten() const {
    return zeile.fuehrung != Fuehrung::Tempo && zeile.nr != Speichermenue && !Zuletzt().empty();
  }

  // The first item of each group that fills a slot, in slot order.
  std::vector<int16_t> Gruppen() const { return Slotgruppen(zeile); }

  // The marked item of every group, in slot order.
  std::vector<int16_t> Markierte() {
    std::vector<int16_t> m;
    for (int16_t g : Gruppen()) {
      Menuepunkt* p = nullptr;
      Finde_Markiert(p, g);
      m.push_back(p ? p->nr : 0);
    }
    return m;
  }

  void Zuletzt_Markieren() {
    const std::vector<int16_t> gruppen = Gruppen();
    const Gruppe* bisher = Aktuelle_Gruppe();
    for (size_t j = 0; j < gruppen.size() && j < Zuletzt().size(); ++j) {
      Menuepunkt* p = nullptr;
      Finde_Markiert(p, gruppen[j]);
      if (p && p->nr != Zuletzt()[j]) Markiere(p, Zuletzt()[j]);
    }
    // The keys go on in the group they were in.
    Finde_Markiert(akt, bisher != nullptr ? bisher->punkte.von : gruppen[0]);
    Angebot();
  }

  // What F2 would mark, in the strip while it differs from the marks.
  void Angebot() {
    if (!Zuletzt_Angeboten() || Markierte() == Zuletzt()) {
      events::ClearStripBlock(events::StripBlock::Menu);
      return;
    }
    std::string werte;
    for (int16_t nr : Zuletzt()) {
      Menuepunkt* p = nullptr;
      Finde_Punkt(p, nr);
      if (p == nullptr || p->nr != nr) continue;
      std::string w = p->zeile1;
      while (!w.empty() && w.front() == ' ') w.erase(0, 1);
      werte += (werte.empty() ? "" : ", ") + w;
    }
    constexpr uint8_t kTuerkis = 11;
    const events::StripLineText angebot{
        Sprache::Trf("F2: die zuletzt benutzten Werte (%1)", {werte}), kTuerkis, 0, 0};
    events::SetStripBlock(events::StripBlock::Menu, &angebot, 1);
  }

  // Every group with a slot leaves its marked item there.
  void Slots_Fuellen() {
    Menuepunkt* p = nullptr;
    for (const Gruppe& g : zeile.gruppen) {
      if (g.slot == 0) continue;
      Finde_Markiert(p, g.punkte.von);
      zustand.parameter[g.slot - 1] = p->nr;
    }
  }
};

}  // namespace

namespace {

// The file marked in a file menu.
void Datei_Melden(const Lauf& l, int16_t& gemeldet) {
  if (zustand.dateiwahl == nullptr || l.zeile.fuehrung != Fuehrung::Dateien) return;
  Menuepunkt* p = nullptr;
  Finde_Markiert(p, Datei::Dateien.von);
  if (p == nullptr || p->nr == gemeldet) return;
  gemeldet = p->nr;
  zustand.dateiwahl(l.zeile.nr, Datei::Dateien.Nummer(p->nr));
}
}  // namespace

void Setze_Dateiwahl(Dateiwahl f) { zustand.dateiwahl = f; }

void Setze_Messreihe(Messreihe_Haken h) { zustand.messreihe = h; }

void Auswahlmenue(int16_t& id) {
  const Auswahlzeile* z = intern::Zeile(id);
  if (z == nullptr) {
    id = 0;
    return;
  }
  const bool tempo = z->fuehrung == Fuehrung::Tempo;
  zustand.aktuell = tempo ? Liste::tempo : Liste::arbeit;
  if (!Aktuelle_Liste()) {
    // The menu was never built: nothing to choose.
    if (!tempo) id = 0;
    return;
  }
  Lauf l(*z);
  if (!tempo) Zeichne_Punkte(1, l.zeileF1);
  Finde_Markiert(l.akt, z->gruppen[static_cast<size_t>(z->startgruppe)].punkte.von);
  const int16_t eintritt = l.akt->nr;
  // A button still held from the screen before (a click on a bar's
  // "Beenden") must not land on this menu's boxes or hint lines.
  intern::Warte_Loslassen();

  Ausgang ausgang = Ausgang::weiter;
  int16_t gemeldet = 0;
  Datei_Melden(l, gemeldet);
  l.Angebot();
  while (ausgang == Ausgang::weiter) {
    int32_t x = 0, y = 0;
    bool click = false;
    Abfrage(x, y, click);
    Menuepunkt* p = nullptr;
    ausgang = click ? l.Klick(Punkt_An(x, y, p)) : l.Eingabe_Taste(x, y);
    Datei_Melden(l, gemeldet);
    if (x != 0 || y != 0) l.Angebot();
  }
  events::ClearStripBlock(events::StripBlock::Menu);
  const bool bestaetigt = ausgang == Ausgang::bestaetigen;

  if (tempo) {
    if (!bestaetigt) {
      Tempo_Schritte(eintritt - l.akt->nr);
      Markiere(l.akt, eintritt);
    }
    return;
  }
  l.Slots_Fuellen();
  if (bestaetigt) Merke_Zuletzt(z->nr);
  id = bestaetigt ? 1 : 0;
}

void Merke_Zuletzt(int16_t k) {
  const Auswahlzeile* z = intern::Zeile(k);
  if (z == nullptr || z->fuehrung == Fuehrung::Tempo) return;
  const size_t n = Slotgruppen(*z).size();
  zustand.zuletzt[k].assign(zustand.parameter, zustand.parameter + n);
}

}  // namespace Menue
