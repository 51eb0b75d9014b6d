// CSMA/CD: the two busiest stations start together whenever the bus is
// silent, collide, jam the bus, and retransmit one after the other.
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "sprache/sprache.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/busverf_intern.h"

namespace Busverf {

namespace {

using Grafik::schwarz;
using Grafik::tuerkis;
using Grafik::weiss;

// Runs the bus one step at a time: CSMA_Schritt first decides who may send, then moves the
// signals, then looks for fronts that have met. Sendung_Planen decides by two pieces of shared
// state in zustand: a non-empty Signalliste means the bus is in use, and nach_Kollision means that
// Kollision_A and Kollision_B still have their turn. A collision empties the list, gives the sent
// units back to the queues and sets that flag, so a silent bus then leads to Wiederholen instead
// of a new pair.
void Sendung_Starten(int16_t i) {
  const Stationsrec& st = zustand.Stationen[i];
  Signal_Erzeugen(st.x, st.y, runter, i);
}

// Carrier sense: idle stations stay silent and may get new data.
void Bus_Belegt() {
  // Counts to 20 and starts over at the end of this function; in the twentieth step the idle
  // stations are drawn inactive again, which ends the highlight that new data gave them.
  ++zustand.Zaehler;
  for (int16_t i = 1; i <= 4; ++i) {
    if (Station_Sendet(i)) continue;
    if (events::Random(300) == zustand.Los) {
      Station_Zeichnen(i, true);
      // The number to hit moves through 1 to 5 and back to 1 (5 % 5 + 1 = 1), so it stays within
      // the range drawn above.
      zustand.Los = static_cast<int16_t>(zustand.Los % 5 + 1);
      zustand.Stationen[i].wartend = static_cast<int16_t>(zustand.Stationen[i].wartend + 5);
      if (zustand.Stationen[i].wartend == 5)  // had nothing to send before
        Bus_Melden(Bus_Zeigt_Signal() ? Saetze::Belegt : Saetze::Wartet,
                   {Erklaerung::Zahl("station", i)});
      Warteschlange_Zeichnen(i);
    }
    if (zustand.Zaehler == 20) Station_Zeichnen(i, false);
  }
  if (zustand.Zaehler == 20) zustand.Zaehler = 0;
}

// After a collision: A alone, then B with a chance of one in three; a chance
// that lapses is said, as nothing on the screen shows it.
void Wiederholen() {
  const int16_t a = zustand.Kollision_A, b = zustand.Kollision_B;
  // nach_Kollision stays set while A sends, so the next silent step comes back here; B gets its
  // draw only once A has nothing waiting.
  if (zustand.Stationen[a].wartend > 0) {
    Bus_Melden(Saetze::Wiederholt, {Erklaerung::Zahl("station", a)});
    Station_Zeichnen(a, true);
    Sendung_Starten(a);
    return;
  }
  // Cleared before the draw: whether B sends or not, its one chance is used up, and the next
  // silent step starts a new pair.
  zustand.nach_Kollision = false;
  events::Randomize();
  using Erklaerung::Zahl;
  const int32_t los = events::Random(3);
  const int16_t wartend = zustand.Stationen[b].wartend;
  if (los == 1 && wartend > 0) {
    Bus_Melden(Saetze::Wiederholt,
               {Zahl("station", b), Zahl("los", los), Zahl("wartend", wartend)});
    Station_Zeichnen(b, true);
    Sendung_Starten(b);
  } else {
    Bus_Melden(Saetze::Verfallen, {Zahl("station", b), Zahl("los", los), Zahl("wartend", wartend)});
  }
}

// The two busiest stations start in the same step.
void Paar_Starten() {
  int16_t a = 1;
  for (int16_t i = 2; i <= 4; ++i)
    if (zustand.Stationen[i].wartend > zustand.Stationen[a].wartend) a = i;
  // b starts at the station after a and is compared with the other two in cyclic order, so it can
  // never equal a. For a = 3 the order is 4, 1, 2, and a tie goes to the earlier one.
  int16_t b = static_cast<int16_t>(a % 4 + 1);
  for (int k = 2; k <= 3; ++k) {
    int16_t i = static_cast<int16_t>((a - 1 + k) % 4 + 1);
    if (zustand.Stationen[i].wartend > zustand.Stationen[b].wartend) b = i;
  }
  for (int16_t i : {a, b}) {
    if (zustand.Stationen[i].wartend <= 0) {
      zustand.Stationen[i].wartend = 20;
      Warteschlange_Zeichnen(i);
    }
  }
  Bus_Melden(Saetze::Frei, {Erklaerung::Zahl("a", a), Erklaerung::Zahl("b", b)});
  Station_Zeichnen(a, true);
  Station_Zeichnen(b, true);
  Sendung_Starten(a);
  Sendung_Starten(b);
}

// Only heads moving in opposite directions on the same line can meet. A gap of one counts too,
// since two fronts can change places without ever sharing a pixel. That gap is tested one way
// only, so the argument order matters: p at x = 500 with r at 501 matches, the reverse does not.
bool Gegenlaeufig_Getroffen(const Signalrec& p, const Signalrec& r) {
  const bool senkrecht = (p.richtung == hoch && r.richtung == runter) ||
                         (p.richtung == runter && r.richtung == hoch);
  if (senkrecht)
    return p.kopf_x == r.kopf_x && (p.kopf_y == r.kopf_y || p.kopf_y == r.kopf_y + 1);
  const bool waagrecht = (p.richtung == rechts && r.richtung == links) ||
                         (p.richtung == links && r.richtung == rechts);
  if (waagrecht)
    return p.kopf_y == r.kopf_y && (r.kopf_x == p.kopf_x || r.kopf_x == p.kopf_x + 1);
  return false;
}

// Clears one segment's whole band at once.
void Band_Loeschen(const Signalrec& s) {
  const int32_t x = s.kopf_x;
  switch (s.richtung) {
    case hoch:
      // Going up, each row is blackened before the drop line's point is put back one row below it;
      // Bus_Zeichnen later redraws the whole drop line.
      for (int32_t z = s.schwanz_y; z >= s.kopf_y; --z) {
        Grafik::Linie(x - 10, z, x + 10, z, schwarz);
        if (z >= BusOben - 1)
          Grafik::Linie(x - 10, z, x + 10, z, tuerkis);
        else
          Grafik::Punkt(x, z + 1, tuerkis);
      }
      break;
    case runter:
      for (int32_t z = s.schwanz_y + 1; z <= s.kopf_y + 1; ++z) {
        Grafik::Linie(x - 10, z, x + 10, z, schwarz);
        if (z > BusOben)
          Grafik::Linie(x - 10, z, x + 10, z, tuerkis);
        else
          Grafik::Punkt(x, z, tuerkis);
      }
      break;
    default: {
      // With the head in row 700 the columns cover rows 690 to 710, exactly BusOben to BusUnten,
      // so nothing outside the bus is touched.
      const int32_t y = s.kopf_y;
      const int32_t von = s.richtung == rechts ? s.schwanz_x : s.kopf_x;
      const int32_t bis = s.richtung == rechts ? s.kopf_x : s.schwanz_x;
      for (int32_t sp = von; sp <= bis; ++sp) Grafik::Linie(sp, y - 10, sp, y + 10, tuerkis);
      break;
    }
  }
}

void Bus_Zeichnen(Grafik::Farbtyp c) {
  for (int16_t i = 1; i <= 4; ++i) {
    const Stationsrec& st = zustand.Stationen[i];
    Grafik::Linie(st.x, st.y, st.x, BusMitte, c);
  }
  Grafik::Rechteck(BusLinks, BusOben, BusRechts, BusUnten, c, Grafik::voll, true);
}

void Ton(uint16_t hz) {
  events::Sound(hz);
  events::Delay(200);
}

}  // namespace

void Sendung_Planen() {
  ++zustand.takt;
  if (zustand.Signalliste != nullptr)
    Bus_Belegt();
  else if (zustand.nach_Kollision)
    Wiederholen();
  else
    Paar_Starten();
}

bool Kollision_Finden(Signalrec*& p, Signalrec*& r) {
  for (Signalrec* a = zustand.Signalliste; a != nullptr; a = a->next)
    for (Signalrec* b = a->next; b != nullptr; b = b->next)
      if (Gegenlaeufig_Getroffen(*a, *b)) {
        p = a;
        r = b;
        return true;
      }
  return false;
}

void Kollision_Pruefen() {
  Signalrec* p = nullptr;
  Signalrec* r = nullptr;
  if (Kollision_Finden(p, r)) Kollision_Behandeln(p->station, r->station);
}

void Kollision_Behandeln(int16_t a, int16_t b) {
  // Where the two fronts met on the bus.
  Signalrec* p = nullptr;
  Signalrec* r = nullptr;
  // The search has to run before the list is emptied below; without a hit x is 0.
  const int32_t x = Kollision_Finden(p, r) ? p->kopf_x : 0;
  using Erklaerung::Zahl;
  Bus_Melden(Saetze::Kollision, {Zahl("a", a), Zahl("b", b), Zahl("x", x)});
  zustand.nach_Kollision = true;
  // The station with more data to send goes first; on a tie, a.
  const Stationsrec& sa = zustand.Stationen[a];
  const Stationsrec& sb = zustand.Stationen[b];
  // Units already on the bus count too, as they return to the queue below: 5 waiting and 15 sent
  // beat 18 waiting and none sent.
  const bool b_zuerst = sb.wartend + sb.gesendet > sa.wartend + sa.gesendet;
  zustand.Kollision_A = b_zuerst ? b : a;
  zustand.Kollision_B = b_zuerst ? a : b;
  Grafik::Textaus(450, 750, Grafik::default_, Grafik::klein, weiss, Sprache::Tr("Kollision"));

  // Removed here directly: Signal_Entfernen would drop the units already sent.
  while (zustand.Signalliste != nullptr) {
    Signalrec* s = zustand.Signalliste;
    zustand.Signalliste = s->next;
    if (s->next != nullptr) s->next->prev = nullptr;
    Station_Zeichnen(s->station, false);
    Band_Loeschen(*s);
    delete s;
  }

  Bus_Zeichnen(weiss);
  Bus_Melden(Saetze::Stoersignal, {Erklaerung::Zahl("a", a), Erklaerung::Zahl("b", b)});
  try {
    Ton(200);
    Ton(400);
    Ton(200);
  } catch (...) {
    events::NoSound();
    throw;
  }
  events::NoSound();
  Bus_Zeichnen(tuerkis);

  for (int16_t i = 1; i <= 4; ++i) {
    Stationsrec& st = zustand.Stationen[i];
    // The aborted transmission counts as not sent: 5 waiting and 15 sent become 20 waiting.
    // Clearing gesendet keeps the same units from being added twice.
    st.wartend = static_cast<int16_t>(st.wartend + st.gesendet);
    st.gesendet = 0;
    Warteschlange_Zeichnen(i);
  }
  Grafik::Textaus(450, 750, Grafik::default_, Grafik::klein, schwarz, Sprache::Tr("Kollision"));
  Bus_Melden(Saetze::Reihenfolge, {Erklaerung::Zahl("erster", zustand.Kollision_A),
                                   Erklaerung::Zahl("zweiter", zustand.Kollision_B)});
}

void CSMA_Schritt() {
  Sendung_Planen();
  Signale_Bewegen();
  Kollision_Pruefen();
}

void SteuerCSMA_CD() {
  Waechter waechter(Signale_Freigeben);
  Bus_Initialisieren();
  Menue::Init_Menbalken(Menue::Standardbalken);
  zustand.Modus_CSMA = true;
  zustand.Modus_Ring = false;
  zustand.Modus_TokenBus = false;
  Stationen_Initialisieren();
  Netzbild_Zeichnen();
  for (;;) {
    // Between two steps no signal is half moved and no collision half handled, so the state is
    // whole here.
    Vgeschw::Ruhepunkt();
    CSMA_Schritt();
    if (++zustand.schritt >= 5) {
      zustand.schritt = 0;
      Vgeschw::Warte_Zeit();
    }
    if (Menue::Balken_Beenden()) break;
  }
}

}  // namespace Busverf
