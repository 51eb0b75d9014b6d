// Running a selection menu until Return or Esc, and the parameter slots it
// leaves behind.
#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/vgeschw.h"

namespace Menue {

namespace intern {

void Tempomenue() {
  Dienste::HideMouse();
  Grafik::LoescheBildschirm();
  Dienste::ShowMouse();
  zustand.aktuell = Liste::tempo;
  Zeichne_Punkte(1, 15);
  int16_t k = 1;
  Auswahlmenue(k);
  Dienste::HideMouse();
  Grafik::LoescheBildschirm();
  Dienste::ShowMouse();
  zustand.aktuell = Liste::arbeit;
}

void Warte_Loslassen() {
  while (Dienste::MouseButtons() != 0) Dienste::Delay(5);
}

}  // namespace intern

namespace {

Messreihe_Haken messreihe = nullptr;  // F5, set by the entry file

// The first hint line's number of each menu.
const int16_t hinweisNr[10] = {0, 12, 20, 18, 6, 35, 5, 14, 16, 16};

// The value columns of the column menus, column c = 1.. at index c - 1.
struct Spalten {
  int16_t anzahl;
  int16_t von[6];
  int16_t bis[6];
};
const Spalten spalten2 = {4, {6, 12, 15, 18}, {11, 14, 17, 19}};
const Spalten spalten5 = {6, {8, 12, 16, 21, 26, 30}, {11, 15, 20, 25, 29, 34}};

// The column of value h, 0 when h is no value.
int16_t Spalte(const Spalten& s, int16_t h) {
  for (int16_t j = 0; j < s.anzahl; ++j) {
    if (h >= s.von[j] && h <= s.bis[j]) return static_cast<int16_t>(j + 1);
  }
  return 0;
}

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

// How an input leaves the menu: not at all, cancelled, or confirmed.
enum class Ausgang { weiter, abbrechen, bestaetigen };

// The state of one Auswahlmenue call.
struct Lauf {
  int16_t k;
  const Spalten* sp = nullptr;  // column menus only
  Menuepunkt* akt = nullptr;    // the item the cursor keys move
  int16_t c = 1;                // active column
  int16_t n = 0;                // the first hint line; the values lie below it
  int16_t zeileReturn = 0, zeileEsc = 0, zeileF1 = 0;

  explicit Lauf(int16_t menue) : k(menue), n(hinweisNr[menue]) {
    const bool datei = k == 8 || k == 9;
    zeileReturn = static_cast<int16_t>(datei ? n + 2 : n + 1);
    zeileEsc = static_cast<int16_t>(datei ? n + 1 : n + 2);
    zeileF1 = static_cast<int16_t>(n + 3);
    sp = k == 2 ? &spalten2 : k == 5 ? &spalten5 : nullptr;
  }

  void Hilfe() {
    Zeige_Hilfe(k);
    Zeichne_Punkte(1, zeileF1);
  }

  Ausgang Klick(int16_t h) {
    if (h == zeileReturn || h == zeileEsc || h == zeileF1) intern::Warte_Loslassen();
    if (h == zeileReturn) return Ausgang::bestaetigen;
    if (h == zeileEsc) return Ausgang::abbrechen;
    if (h == zeileF1)
      Hilfe();
    else if (h >= 2 && h < n && h != akt->nr)
      Wert(h);
    return Ausgang::weiter;
  }

  Ausgang Eingabe_Taste(int32_t zeichen, int32_t scan) {
    if (zeichen == events::KeyReturn) return Ausgang::bestaetigen;
    if (zeichen == events::KeyEsc) return Ausgang::abbrechen;
    if (zeichen == 0 && scan == events::ScanF1) {
      Hilfe();
    } else if (zeichen == 0 && scan == events::ScanF6 && k >= 2) {
      intern::Tempomenue();
      Zeichne_Punkte(1, zeileF1);
    } else if (zeichen == 0 && scan == events::ScanF5 && k >= 2 && messreihe != nullptr) {
      Messreihe();
    } else if (zeichen != 0 || scan != 0) {
      Taste(zeichen, scan);
    }
    return Ausgang::weiter;
  }

  void Kopf_Auf(int16_t kopf) {
    Menuepunkt* p = nullptr;
    Finde_Markiert(p, 2);
    if (p && p->nr != kopf) Markiere(p, kopf);
    c = static_cast<int16_t>(kopf - 1);
    Finde_Markiert(akt, sp->von[c - 1]);
  }

  void Kopf_Schritt(bool rechts) {
    Menuepunkt* p = nullptr;
    Finde_Markiert(p, 2);
    Kopf_Auf(rechts ? p->rechts : p->links);
  }

  void Taste(int32_t zeichen, int32_t scan) {
    bool datei = k == 8 || k == 9;
    if (datei && zeichen == events::KeyTab) {
      Finde_Markiert(akt, akt->nr <= 13 ? 14 : 2);
      return;
    }
    if (zeichen != 0) return;
    bool runter = scan == events::ScanDown, hoch = scan == events::ScanUp;
    bool rechts = scan == events::ScanRight, links = scan == events::ScanLeft;
    switch (k) {
      case 1:
        if (runter && akt->nr < 11) {
          Markiere(akt, akt->runter);
          Vgeschw::Aender_Zeit(events::KeyPlus);
        } else if (hoch && akt->nr > 2) {
          Markiere(akt, akt->hoch);
          Vgeschw::Aender_Zeit(events::KeyMinus);
        }
        break;
      case 2:
      case 5:
        if (runter) Markiere(akt, akt->runter);
        if (hoch) Markiere(akt, akt->hoch);
        if (rechts || links) Kopf_Schritt(rechts);
        break;
      case 3:
      case 7:
        if (rechts) Markiere(akt, akt->rechts);
        if (links) Markiere(akt, akt->links);
        [[fallthrough]];
      case 4:
      case 6:
        if (runter) Markiere(akt, akt->runter);
        if (hoch) Markiere(akt, akt->hoch);
        break;
      default:  // file menus
        if (akt->nr <= 13) {
          if (runter) Markiere(akt, akt->runter);
          if (hoch) Markiere(akt, akt->hoch);
        } else {
          if (rechts) Markiere(akt, akt->rechts);
          if (links) Markiere(akt, akt->links);
        }
        break;
    }
  }

  // A click on value h (2 <= h < N, not the current item).
  void Wert(int16_t h) {
    switch (k) {
      case 1:
        Markiere(akt, h);
        Tempo_Auf(h);
        break;
      case 2:
      case 5: {
        if (h <= sp->anzahl + 1) {
          Menuepunkt* p = nullptr;
          Finde_Markiert(p, 2);
          if (p && p->nr != h) Kopf_Auf(h);
          break;
        }
        int16_t j = Spalte(*sp, h);
        if (j != c) Kopf_Auf(static_cast<int16_t>(j + 1));
        if (h != akt->nr) Markiere(akt, h);
        break;
      }
      case 8:
      case 9:
        Finde_Markiert(akt, h <= 13 ? 2 : 14);
        Markiere(akt, h);
        break;
      default:
        Markiere(akt, h);
        break;
    }
  }

  // F5: the series of the active column, the other columns as marked.
  void Messreihe() {
    Slots_Fuellen();
    const bool datei = k == 8 || k == 9;
    const int16_t spalte = sp ? c : datei && akt->nr <= 13 ? int16_t{2} : int16_t{1};
    messreihe(k, spalte, Auswahl_Text(k));
    Zeichne_Punkte(1, zeileF1);
  }

  void Slots_Fuellen() {
    Menuepunkt* p = nullptr;
    if (sp) {
      for (int16_t j = 0; j < sp->anzahl; ++j) {
        Finde_Markiert(p, sp->von[j]);
        zustand.parameter[j] = p->nr;
      }
    } else if (k == 8 || k == 9) {
      Finde_Markiert(p, 14);
      zustand.parameter[0] = p->nr;
      Finde_Markiert(p, 2);
      zustand.parameter[1] = p->nr;
    } else {
      Finde_Markiert(p, 2);
      zustand.parameter[0] = p->nr;
    }
  }
};

}  // namespace

namespace {
Dateiwahl dateiwahl = nullptr;

// The file marked in file menu l (items 2..13 are the files 1..12).
void Datei_Melden(const Lauf& l, int16_t& gemeldet) {
  if (dateiwahl == nullptr || (l.k != 8 && l.k != 9)) return;
  Menuepunkt* p = nullptr;
  Finde_Markiert(p, 2);
  if (p == nullptr || p->nr == gemeldet) return;
  gemeldet = p->nr;
  dateiwahl(l.k, static_cast<int16_t>(p->nr - 1));
}
}  // namespace

void Setze_Dateiwahl(Dateiwahl f) { dateiwahl = f; }

void Setze_Messreihe(Messreihe_Haken h) { messreihe = h; }

void Auswahlmenue(int16_t& id) {
  const int16_t k = id;
  if (k < 1 || k > 9) {
    id = 0;
    return;
  }
  zustand.aktuell = k == 1 ? Liste::tempo : Liste::arbeit;
  if (!Aktuelle_Liste()) {
    // The menu was never built: nothing to choose.
    if (k != 1) id = 0;
    return;
  }
  Lauf l(k);
  const bool datei = k == 8 || k == 9;
  if (k >= 2) Zeichne_Punkte(1, l.zeileF1);
  Finde_Markiert(l.akt, datei ? 14 : l.sp ? l.sp->von[0] : 2);
  const int16_t eintritt = l.akt->nr;
  // A button still held from the screen before (a click on a bar's
  // "Beenden") must not land on this menu's boxes or hint lines.
  intern::Warte_Loslassen();

  Ausgang ausgang = Ausgang::weiter;
  int16_t gemeldet = 0;
  Datei_Melden(l, gemeldet);
  while (ausgang == Ausgang::weiter) {
    int32_t x = 0, y = 0;
    bool click = false;
    Abfrage(x, y, click);
    Menuepunkt* p = nullptr;
    ausgang = click ? l.Klick(Punkt_An(x, y, p)) : l.Eingabe_Taste(x, y);
    Datei_Melden(l, gemeldet);
  }
  const bool bestaetigt = ausgang == Ausgang::bestaetigen;

  if (k == 1) {
    if (!bestaetigt) {
      Tempo_Schritte(eintritt - l.akt->nr);
      Markiere(l.akt, eintritt);
    }
    return;
  }
  l.Slots_Fuellen();
  id = bestaetigt ? 1 : 0;
}

}  // namespace Menue
