// The signal lines shared by the three synchronisation visualisations.
#include <string>

#include "graphics/grafik.h"
#include "pacing/maustast.h"
#include "pacing/vgeschw.h"
#include "visual/sync/rech_syn.h"

namespace Rech_Syn {

// Models each signal line as a ring of cells and draws it as it moves. A step turns the ring by
// one, so the oldest cell becomes the newest and is overwritten; no values are shifted. Within a
// step the sender's line advances first, ZeichneLeitung draws it and refreshes the channel value
// at the tap, and only then does EmpfangsSchritt sample that value; in another order the receiver
// would see the channel of the step before. Both rings hang on this shared state, which Sichern
// and Zuruecklegen copy out and back cell by cell.
Zustand zustand;

namespace {

void Zellenbild(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t wert) {
  switch (wert) {
    case 0:
      Grafik::Rechteck(x1, y1, x2, y2, Grafik::weiss, Grafik::leer, false);
      break;
    case 1:
      Grafik::Rechteck(x1, y1, x2, y2, Grafik::weiss, Grafik::voll, true);
      break;
    default:
      Grafik::Rechteck(x1, y1, x2, y2, Grafik::weiss, Grafik::engkreuzend, true);
      break;
  }
}

void Ganzer_Schirm() { Grafik::Fenster(0, 0, 1000, 1000, false); }

// Redraws the boundary between p (a, at x) and its older neighbour (b).
void ZeichneGrenze(int32_t x, int32_t oben, int32_t unten, uint8_t a, uint8_t b) {
  if (a > 2) a = 2;
  if (b > 2) b = 2;
  if (a == b) {
    if (a == 1) {
      // p ends at x + 10, so the divider now belongs there; the one at x dates from the step
      // before and is painted over. A full cell is white, hence its black divider.
      Grafik::Linie(x, oben, x, unten, Grafik::weiss);
      Ganzer_Schirm();
      Grafik::Linie(x + 10, oben, x + 10, unten, Grafik::schwarz);
    } else {
      Grafik::Linie(x, oben, x, unten, Grafik::schwarz);
      Ganzer_Schirm();
      Grafik::Linie(x + 10, oben, x + 10, unten, Grafik::weiss);
      Grafik::Linie(x, oben, x, unten, Grafik::schwarz);
    }
    return;
  }
  // a differs from b: the cell at x takes a's look; it is blanked first
  // where the old look would show through, and an empty or hatched cell gets
  // its leading edge black again.
  const bool leeren = (a == 0) || (a == 1 && b == 2) || (a == 2 && b == 1);
  const bool vorderlinie = (a == 0) || (a == 2);
  if (leeren) Grafik::Fenster(x, oben, x + 10, unten, true);
  Ganzer_Schirm();
  Zellenbild(x, oben, x + 10, unten, a);
  if (vorderlinie) Grafik::Linie(x, oben, x, unten, Grafik::schwarz);
}

void Abtastpfeil(int32_t x, int16_t grenze) {
  Grafik::Linie(x, 320, x, 550, Grafik::schwarz);
  Grafik::Pfeil(x - 20, 680, x - 22, 650, x - 10, 655, x, 550, Grafik::schwarz);
  // At the last slice the old arrow is only erased, since its next place would lie beyond the
  // line's end.
  if (x / 10 < grenze - 1) {
    Grafik::Linie(x + 10, 320, x + 10, 550, Grafik::weiss);
    Grafik::Pfeil(x - 10, 680, x - 12, 650, x, 655, x + 10, 550, Grafik::weiss);
  }
}

}  // namespace

void ErzeugeLeitung(int16_t anzahl, int16_t periode, Zelle*& leitung) {
  if (anzahl < 1) anzahl = 1;
  if (periode < 1) periode = 1;
  Zelle* neueste = new Zelle{2, periode, nullptr, nullptr, false};
  neueste->aelter = neueste;
  neueste->neuer = neueste;
  Zelle* letzte = neueste;
  try {
    for (int16_t i = 1; i < anzahl; ++i) {
      // Counters fall by one per older cell, as Grenzen expects: with periode 11, i = 10 gives 1
      // and i = 11 gives 11 again.
      Zelle* z = new Zelle{2, static_cast<int16_t>(periode - (i % periode)), nullptr, letzte,
                           false};
      letzte->aelter = z;
      // The ring is closed again after each cell, so the catch block can free a half-built line.
      z->aelter = neueste;
      neueste->neuer = z;
      letzte = z;
    }
  } catch (...) {
    Zelle* l = neueste;
    ZerstoereLeitung(l);
    throw;
  }
  leitung = neueste;
}

void ZerstoereLeitung(Zelle*& leitung) {
  if (leitung == nullptr) return;
  Zelle* z = leitung;
  // Open the ring first so the walk knows where it ends.
  leitung->neuer->aelter = nullptr;
  while (z != nullptr) {
    Zelle* naechste = z->aelter;
    delete z;
    z = naechste;
  }
  leitung = nullptr;
}

void SendeSchritt(Zelle*& leitung, uint8_t wert, bool datenbit, int16_t periode) {
  Vgeschw::Warte_Zeit();
  leitung = leitung->neuer;
  int16_t z = static_cast<int16_t>(leitung->aelter->Zaehler + 1);
  leitung->Zaehler = z > periode ? 1 : z;
  leitung->Wert = wert;
  leitung->Datenbit = datenbit;
}

void EmpfangsSchritt(int16_t periode, Zelle*& leitung, Kanalwert kanal, uint8_t art,
                     bool synchronisiere, int16_t& laufzahl) {
  leitung = leitung->neuer;
  Zelle* alt = leitung->aelter;
  // Between samples the receiver repeats its last value. With periode 12, a counter of 12 leads to
  // a new sample and a counter of 1; synchronisiere forces the same early.
  if (alt->Zaehler < periode && !synchronisiere) {
    leitung->Wert = alt->Wert;
    leitung->Zaehler = static_cast<int16_t>(alt->Zaehler + 1);
    if (alt->Zaehler == 1) Grafik::Thor(true);
    return;
  }
  if (kanal.Datenbit) {
    leitung->Wert = kanal.Wert;
    if (art == 1) {
      // Column 1 prints at x = 800, the next bit at 820.
      Grafik::Textaus(10 * zustand.Ausgabespalte + 790, 765, Grafik::default_, Grafik::klein,
                      Grafik::gelb, std::to_string(kanal.Wert));
      zustand.Ausgabespalte = static_cast<int16_t>(zustand.Ausgabespalte + 2);
    }
  } else {
    leitung->Wert = 2;
  }
  Grafik::Thor(false);
  leitung->Zaehler = 1;
  if (art == 2) {
    if (leitung->Wert == alt->Wert && kanal.Datenbit)
      ++laufzahl;
    else
      laufzahl = 0;
    Grafik::Balken(810, 280, 840, 720, 4, laufzahl, Grafik::weiss);
  }
}

void Grenzen(int16_t grenze, Zelle* leitung, bool senderleitung,
             const std::function<void(int32_t x, Zelle* p)>& besuch) {
  // One slice before the newest cell (x 0 or 350), because the counter is added whole. A sender
  // counter of 3 gives x = 20, and two moves to older cells reach the one with counter 1. A
  // counter of 0 would leave x standing still.
  int32_t x = senderleitung ? -10 : 340;
  Zelle* p = leitung;
  do {
    const int16_t c = p->Zaehler;
    x += 10 * c;
    for (int16_t i = 1; i < c; ++i) p = p->aelter;
    Zelle* q = p->aelter;
    besuch(x, p);
    p = q;
  } while (x / 10 < grenze);
}

void ZeichneLeitung(int16_t grenze, Zelle* leitung, Kanalwert& kanal, bool senderleitung) {
  int32_t oben = senderleitung ? 270 : 690;
  int32_t unten = senderleitung ? 310 : 730;
  Grenzen(grenze, leitung, senderleitung, [&](int32_t x, Zelle* p) {
    // Keeps p->aelter inside the ring: with 75 slices, x = 730 still has the oldest cell as
    // neighbour, while x = 740 would wrap round to the newest.
    if (x / 10 < grenze - 1) ZeichneGrenze(x, oben, unten, p->Wert, p->aelter->Wert);
    // kanal changes only when the first slice of a period reaches the tap, 35 steps after it was
    // sent.
    if (senderleitung && x == 350) ZeigeKanal(kanal, p);
    if (!senderleitung && x > 430 && x / 10 < grenze) Abtastpfeil(x, grenze);
  });
}

void ZeigeKanal(Kanalwert& kanal, Zelle* zelle) {
  kanal = Kanalwert{zelle->Wert, zelle->Datenbit};
  if (zelle->aelter->Wert != zelle->Wert) {
    Grafik::Fenster(350, 320, 360, 650, true);
    Ganzer_Schirm();
    Zellenbild(350, 320, 360, 650, zelle->Wert);
  }
}

// May run twice, as when Waechter follows a step that already freed the lines; the pointers are
// null by then.
void Freigeben() {
  ZerstoereLeitung(zustand.sender);
  ZerstoereLeitung(zustand.empfaenger);
}

namespace {

std::vector<Zellwert> Zellen(const Zelle* leitung) {
  std::vector<Zellwert> v;
  if (leitung == nullptr) return v;
  const Zelle* z = leitung;
  do {
    v.push_back(Zellwert{z->Wert, z->Datenbit, z->Zaehler});
    z = z->aelter;
  } while (z != leitung);
  return v;
}

// A line of those cells, the first the newest.
void Einsetzen(Zelle*& leitung, const std::vector<Zellwert>& v) {
  ZerstoereLeitung(leitung);
  if (v.empty()) return;
  // The period is arbitrary here, as the loop overwrites the counters.
  ErzeugeLeitung(static_cast<int16_t>(v.size()), 1, leitung);
  Zelle* z = leitung;
  for (const Zellwert& w : v) {
    z->Wert = w.Wert;
    z->Datenbit = w.Datenbit;
    z->Zaehler = w.Zaehler;
    z = z->aelter;
  }
}

}  // namespace

Stand Sichern() {
  Stand s;
  s.zustand = zustand;
  // The copy must not point into the live rings, whose cells may be freed before it is restored.
  s.zustand.sender = nullptr;
  s.zustand.empfaenger = nullptr;
  s.sender = Zellen(zustand.sender);
  s.empfaenger = Zellen(zustand.empfaenger);
  return s;
}

void Zuruecklegen(const Stand& s) {
  // The live rings are kept across the assignment, which would overwrite their pointers with null,
  // so that Einsetzen can free them.
  Zelle* sender = zustand.sender;
  Zelle* empfaenger = zustand.empfaenger;
  zustand = s.zustand;
  zustand.sender = sender;
  zustand.empfaenger = empfaenger;
  Einsetzen(zustand.sender, s.sender);
  Einsetzen(zustand.empfaenger, s.empfaenger);
}

}  // namespace Rech_Syn
