// Token-Ring: the free token circles the ring; a station with enough data
// takes it, sends a frame once round the ring, and puts the token back.
#include <algorithm>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/busverf_intern.h"

namespace Busverf {

namespace {

using Grafik::Farbtyp;
using Grafik::gelb;
using Grafik::rot;
using Grafik::schwarz;
using Grafik::tuerkis;
using Grafik::weiss;

// Per station: ring angle, and along its connection line the direction from
// the ring to the station and the end rows (columns) of each movement.
struct Leitung {
  int16_t winkel;
  bool waagrecht;       // rows are columns: stations 2 and 4
  int16_t zur_station;  // +1 or -1
  // token from the ring to the station
  int16_t token_ende;
  // frame (and returning token) from the station to the ring
  int16_t rahmen_vorn_ende, rahmen_hinten_ende;
  // the frame's copy toward the station
  int16_t kopie_vorn_ende, kopie_hinten_ende;
  // the sender clears its own line, station end to ring
  int16_t leer_von, leer_bis;
  // a copy is cleared, ring end to station
  int16_t kopie_leer_von, kopie_leer_bis;
};
constexpr Leitung kLeitung[5] = {
    {0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {90, false, -1, 241, 348, 344, 242, 241, 242, 342, 341, 241},
    {0, true, 1, 669, 608, 606, 668, 669, 668, 608, 610, 669},
    {270, false, 1, 659, 554, 558, 658, 659, 658, 558, 561, 659},
    {180, true, -1, 331, 392, 392, 332, 331, 333, 392, 389, 331},
};

void Ringbogen(int32_t a1, int32_t a2, Farbtyp c) {
  for (int32_t r : {108, 105, 102}) Grafik::Elypse(500, 450, r, r, a1, a2, c);
}

// One row (column) across station s's connection line.
void Quer(int16_t s, int32_t k, Farbtyp c) {
  if (kLeitung[s].waagrecht)
    Grafik::Linie(k, 440, k, 460, c);
  else
    Grafik::Linie(490, k, 510, k, c);
}

void Quer_Loeschen(int16_t s, int32_t k) {
  Quer(s, k, schwarz);
  if (kLeitung[s].waagrecht)
    Grafik::Punkt(k, 450, tuerkis);
  else
    Grafik::Punkt(500, k, tuerkis);
}

void Hinten(int16_t s, int32_t k, bool weiss_lassen) {
  if (weiss_lassen)
    Quer(s, k, weiss);
  else
    Quer_Loeschen(s, k);
}

void Voll(const Kasten& k, Farbtyp c) {
  Grafik::Rechteck(k.x1, k.y1, k.x2, k.y2, c, Grafik::voll, true);
}

// The block's edges along the line: the one facing direction d and the rear.
int16_t Vorderkante(const Kasten& k, bool waagrecht, int16_t d) {
  if (waagrecht) return d > 0 ? k.x2 : k.x1;
  return d > 0 ? k.y2 : k.y1;
}
int16_t Hinterkante(const Kasten& k, bool waagrecht, int16_t d) {
  return Vorderkante(k, waagrecht, static_cast<int16_t>(-d));
}

// A block runs along station s's line one unit a step in direction d, with
// a pause at every fourth unit and a bar poll at every step; once it stops,
// the back catches up at once.
void Block_Lauf(int16_t s, const Kasten& k, int16_t d, Farbtyp vorn_farbe, bool weiss_lassen,
                int16_t vorn_ende, int16_t hinten_ende) {
  const bool waagrecht = kLeitung[s].waagrecht;
  int32_t vorn = Vorderkante(k, waagrecht, d);
  int32_t hinten = Hinterkante(k, waagrecht, d);
  // The back starts one row inside the rear edge. A clearing back also clears
  // the edge row once the block has left it; otherwise a row of yellow stays
  // on the line (above station 3's box after the token's return).
  const int32_t hinterkante = hinten;
  bool kante_offen = !weiss_lassen;
  while (vorn != vorn_ende && !zustand.Ring_Ende) {
    vorn += d;
    Quer(s, vorn, vorn_farbe);
    hinten += d;
    Hinten(s, hinten, weiss_lassen);
    if (kante_offen) {
      Quer_Loeschen(s, hinterkante);
      kante_offen = false;
    }
    if (vorn % 4 == 0) Vgeschw::Warte_Zeit();
    Ring_Menue();
  }
  if (kante_offen) Quer_Loeschen(s, hinterkante);
  while ((hinten_ende - hinten) * d > 0) {
    hinten += d;
    Hinten(s, hinten, weiss_lassen);
  }
}

Kasten Stationsblock(int16_t s) {
  Kasten k = zustand.Anschluss[s];
  if (s == 2) k.x2 = 668;
  return k;
}

int16_t Ringwinkel(int32_t w) {
  w %= 360;
  if (w < 0) w += 360;
  return static_cast<int16_t>(w);
}

// The copy of the frame running toward station i.
void Kopie_Bewegen(int16_t i) {
  Kopie& k = zustand.rahmen.kopie[i];
  const Leitung& l = kLeitung[i];
  if (k.vorn != l.kopie_vorn_ende) {
    k.vorn = static_cast<int16_t>(k.vorn + l.zur_station);
    Quer(i, k.vorn, rot);
  }
  k.hinten = static_cast<int16_t>(k.hinten + l.zur_station);
  Quer(i, k.hinten, weiss);
  if (k.hinten == l.kopie_hinten_ende) {
    k.laeuft = false;
    k.fertig = true;
  }
}

void Kopie_Starten(int16_t i) {
  Rahmen& ra = zustand.rahmen;
  Kopie& k = ra.kopie[i];
  const Kasten& block = zustand.Anschluss[i + 4];
  const bool waagrecht = kLeitung[i].waagrecht;
  const int16_t d = kLeitung[i].zur_station;
  Voll(block, rot);
  k.laeuft = true;
  k.start = ra.j;
  k.vorn = Vorderkante(block, waagrecht, d);
  k.hinten = Hinterkante(block, waagrecht, d);
  if (ra.kopien < 4) ra.kopie_folge[ra.kopien++] = i;
  if (i == ra.sender)
    Erklaerung::Melden(Saetze::Zurueck, {Erklaerung::Zahl("station", i)});
  else
    Erklaerung::Melden(Saetze::Kopiert,
                       {Erklaerung::Zahl("station", i), Erklaerung::Zahl("sender", ra.sender)});
}

void Loeschung_Bewegen(int16_t i) {
  Loeschung& lo = zustand.rahmen.loeschung[i];
  const Leitung& l = kLeitung[i];
  lo.stelle = static_cast<int16_t>(lo.stelle + l.zur_station);
  Quer_Loeschen(i, lo.stelle);
  if (lo.stelle == l.kopie_leer_bis) {
    lo.laeuft = false;
    lo.fertig = true;
  }
}

// The sender's own line, cleared from the station end toward the ring.
void Leitung_Leeren() {
  Rahmen& ra = zustand.rahmen;
  const int16_t s = ra.sender;
  const Leitung& l = kLeitung[s];
  if (ra.leitung == l.leer_bis) {
    ra.phase = 2;
    ra.leitung_ende = ra.j;
    return;
  }
  ra.leitung = static_cast<int16_t>(ra.leitung - l.zur_station);
  Quer_Loeschen(s, ra.leitung);
  ra.laenge = static_cast<int16_t>(ra.laenge + 2);
}

// The frame's end runs behind the body and restores ring and copies.
void Ende_Laufen() {
  Rahmen& ra = zustand.rahmen;
  Ringbogen(ra.w + ra.laenge + 8, ra.w + ra.laenge + 11, tuerkis);
  const int16_t stelle = Ringwinkel(ra.w + ra.laenge - 4);
  for (int16_t i = 1; i <= 4; ++i) {
    Loeschung& lo = ra.loeschung[i];
    if (!lo.laeuft && !lo.fertig && stelle == Pruefwinkel(i) - 1) {
      lo.laeuft = true;
      lo.stelle = static_cast<int16_t>(kLeitung[i].kopie_leer_von - kLeitung[i].zur_station);
      // The end has come round to the sender: the ring is clear of the frame.
      if (i == ra.sender) Erklaerung::Melden(Saetze::Entfernt, {Erklaerung::Zahl("station", i)});
    }
  }
  for (int16_t i = 1; i <= 4; ++i)
    if (ra.loeschung[i].laeuft) Loeschung_Bewegen(i);
}

// A station the token passes with too little to send. A sender's count
// runs down in steps of three and may end below zero: it holds nothing then.
void Vorbei_Melden() {
  for (int16_t i = 1; i <= 4; ++i)
    if (zustand.Winkel == Pruefwinkel(i))
      Erklaerung::Melden(
          Saetze::Vorbei,
          {Erklaerung::Zahl("station", i),
           Erklaerung::Zahl("einheiten", std::max<int16_t>(zustand.Stationen[i].wartend, 0))});
}

}  // namespace

int16_t Pruefwinkel(int16_t i) {
  if (i < 1 || i > 4) return -1;
  return i == 2 ? int16_t{356} : static_cast<int16_t>(kLeitung[i].winkel - 4);
}

void Token_Kreisen() {
  zustand.Winkel = static_cast<int16_t>(zustand.Winkel - 2);
  if (zustand.Winkel <= 0) zustand.Winkel = 360;
  Ringbogen(zustand.Winkel + 11, zustand.Winkel + 13, tuerkis);
  Ringbogen(zustand.Winkel, zustand.Winkel + 10, gelb);
}

int16_t Ring_Sender() {
  for (int16_t i = 1; i <= 4; ++i)
    if (zustand.Winkel == Pruefwinkel(i) && zustand.Stationen[i].wartend >= 35) return i;
  return 0;
}

void Ring_Pruefen() {
  const int16_t s = Ring_Sender();
  if (s == 0) {
    Vorbei_Melden();
    return;
  }
  Erklaerung::Melden(Saetze::RingToken,
                     {Erklaerung::Zahl("station", s),
                      Erklaerung::Zahl("einheiten", zustand.Stationen[s].wartend)});
  Token_Zur_Station(s);
  if (!zustand.Ring_Ende) events::Delay(400);
  Link_Bewegung(s, true);
  Rahmen_Umlauf(s);
  Erklaerung::Melden(Saetze::TokenFrei, {Erklaerung::Zahl("station", s)});
  Link_Bewegung(s, false);
  zustand.Winkel = Pruefwinkel(s);
}

void Daten_Ankunft() {
  for (int16_t i = 1; i <= 4; ++i) {
    Stationsrec& st = zustand.Stationen[i];
    if (st.token) continue;
    if (events::Random(500) == 10 && st.wartend <= 150) {
      st.wartend = static_cast<int16_t>(st.wartend + 10);
      Ringschlange_Zeichnen(i);
    }
  }
}

void Ring_Menue() {
  if (Menue::Balken_Beenden()) zustand.Ring_Ende = true;
}

void Token_Zur_Station(int16_t s) {
  const Kasten& block = zustand.Anschluss[s + 4];
  const Leitung& l = kLeitung[s];
  Voll(block, gelb);
  Ringbogen(zustand.Winkel, zustand.Winkel + 10, tuerkis);
  Block_Lauf(s, block, l.zur_station, gelb, false, l.token_ende, l.token_ende);
  Token_Zeigen(s);
}

void Link_Bewegung(int16_t s, bool rahmen) {
  const Kasten block = Stationsblock(s);
  const Leitung& l = kLeitung[s];
  Voll(block, rahmen ? rot : gelb);
  if (!rahmen) Token_Loeschen(s);
  Block_Lauf(s, block, static_cast<int16_t>(-l.zur_station), rahmen ? rot : gelb, rahmen,
             l.rahmen_vorn_ende, l.rahmen_hinten_ende);
}

void Rahmen_Beginnen(int16_t s) {
  Rahmen& ra = zustand.rahmen;
  ra = Rahmen{};
  ra.sender = s;
  ra.w = zustand.Winkel;
  ra.laenge = 1;
  ra.leitung = static_cast<int16_t>(kLeitung[s].leer_von + kLeitung[s].zur_station);
  Ringbogen(ra.w - 3, ra.w + 9, rot);
}

void Rahmen_Schritt() {
  Rahmen& ra = zustand.rahmen;
  if (ra.fertig) return;
  ++ra.j;
  Daten_Ankunft();
  ra.w = static_cast<int16_t>(ra.w - 2);
  if (ra.w <= 0) ra.w = 360;
  if (ra.j <= 180) Ringbogen(ra.w - 3, ra.w, rot);
  if (ra.j <= 185) Ringbogen(ra.w + 8, ra.w + 11, weiss);

  for (int16_t i = 1; i <= 4; ++i)
    if (ra.kopie[i].laeuft) Kopie_Bewegen(i);
  for (int16_t i = 1; i <= 4; ++i) {
    const Kopie& k = ra.kopie[i];
    if (!k.laeuft && !k.fertig && ra.w == Pruefwinkel(i)) Kopie_Starten(i);
  }

  Stationsrec& st = zustand.Stationen[ra.sender];
  if (st.wartend > 0) {
    st.wartend = static_cast<int16_t>(st.wartend - 3);
    Ringschlange_Zeichnen(ra.sender);
    ra.laenge = static_cast<int16_t>(ra.laenge + 2);
    ++ra.eingespeist;
  }
  if (st.wartend <= 0) {
    if (ra.phase == 0) ra.phase = 1;
    if (ra.phase == 1) Leitung_Leeren();
    if (ra.phase == 2) Ende_Laufen();
  }
  if (ra.j == ra.laenge + 192) ra.fertig = true;
}

void Rahmen_Umlauf(int16_t s) {
  Rahmen_Beginnen(s);
  while (!zustand.rahmen.fertig) {
    Rahmen_Schritt();
    if (zustand.rahmen.j % 2 == 0) Vgeschw::Warte_Zeit();
    Ring_Menue();
    if (zustand.Ring_Ende) break;
  }
}

void TokenRing() {
  zustand.Modus_Ring = true;
  zustand.Modus_TokenBus = false;
  zustand.Modus_CSMA = false;
  Stationen_Initialisieren();
  Netzbild_Zeichnen();
  zustand.Stationen[3].wartend = 40;
  Ringschlange_Zeichnen(3);
  Menue::Init_Menbalken(Menue::Standardbalken);
  zustand.Winkel = 90;
  Erklaerung::Melden(Saetze::Kreist, {});
  do {
    Vgeschw::Ruhepunkt();
    Token_Kreisen();
    Vgeschw::Warte_Zeit();
    Ring_Pruefen();
    Daten_Ankunft();
    Ring_Menue();
  } while (!zustand.Ring_Ende);
}

}  // namespace Busverf
