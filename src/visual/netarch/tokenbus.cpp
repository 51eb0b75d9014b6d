// Token-Bus: a logical ring 1, 3, 2, 4 on the bus; only the token holder
// sends, and the token travels over the bus to the next station.
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/busverf_intern.h"

namespace Busverf {

namespace {

using Grafik::gelb;
using Grafik::schwarz;
using Grafik::tuerkis;

// Reports the number of waiting units, then creates one signal at the station's position, heading
// down to the bus.
void Sendung_Starten(int16_t i) {
  const Stationsrec& st = zustand.Stationen[i];
  Bus_Melden(Saetze::Sendet,
             {Erklaerung::Zahl("station", i), Erklaerung::Zahl("einheiten", st.wartend)});
  Signal_Erzeugen(st.x, st.y, runter, i);
}

// The travel is not paced by the speed level; this keeps it visible.
void Kurz_Warten() { events::Delay(Token_Pause); }

}  // namespace

// One step has two modes. While signals are on the list, queues can only grow and the token stays
// put. Once the list is empty, the token moves on to the holder's successor.
void TokenBus_Schritt() {
  ++zustand.takt;
  if (!zustand.gestartet) {
    zustand.gestartet = true;
    zustand.Stationen[1].wartend = 20;
    Warteschlange_Zeichnen(1);
    Sendung_Starten(1);
  }
  if (zustand.Signalliste != nullptr) {
    for (int16_t i = 1; i <= 4; ++i) {
      Stationsrec& st = zustand.Stationen[i];
      // The holder gets no new units here, so arrivals cannot prolong its own transmission.
      if (st.token) continue;
      if (events::Random(24) == 10) {
        ++st.wartend;
        Warteschlange_Zeichnen(i);
      }
    }
    return;
  }
  const int16_t i = Tokenhalter();
  if (i == 0) return;
  const int16_t b = zustand.Nachfolger[i];
  Bus_Melden(Saetze::Token, {Erklaerung::Zahl("von", i), Erklaerung::Zahl("nach", b)});
  Token_Loeschen(i);
  Token_Wandern(i, b);
  Token_Zeigen(b);
  // A station with an empty queue starts no signal, so with the list still empty the next step
  // passes the token on again.
  if (zustand.Stationen[b].wartend > 0) Sendung_Starten(b);
  if (zustand.Stationen[b].wartend <= 0)
    Bus_Melden(Saetze::Nichts, {Erklaerung::Zahl("station", b)});
}

// Moves the block down, along the bus and up by redrawing just its leading and trailing edges. For
// a.y = 100 it starts with rows 101 to 123.
void Token_Wandern(int16_t von, int16_t nach) {
  const Stationsrec& a = zustand.Stationen[von];
  const Stationsrec& z = zustand.Stationen[nach];
  int32_t l = a.x - 10, r = l + 20, t = a.y + 1, u = t + 22;
  Grafik::Rechteck(l, t, r, u, gelb, Grafik::voll, true);
  while (t < BusOben - 1) {
    ++t;
    ++u;
    Grafik::Linie(l, t, r, t, schwarz);
    Grafik::Linie(l, u, r, u, gelb);
    Grafik::Punkt(l + 10, t, tuerkis);
    Kurz_Warten();
  }
  // Direction comes from the station numbers, so x must rise with the number; otherwise neither
  // loop would run the right way. The trailing column is painted turquoise to restore the bus.
  if (von < nach) {
    while (r < z.x + 10) {
      Grafik::Linie(l, t, l, u, tuerkis);
      Grafik::Linie(r, t, r, u, gelb);
      ++l;
      ++r;
      Kurz_Warten();
    }
  } else {
    while (l > z.x - 10) {
      Grafik::Linie(l, t, l, u, gelb);
      Grafik::Linie(r, t, r, u, tuerkis);
      --l;
      --r;
      Kurz_Warten();
    }
  }
  while (t > z.y + 1) {
    --t;
    --u;
    Grafik::Linie(l, t, r, t, gelb);
    Grafik::Linie(l, u, r, u, schwarz);
    // Rows from BusOben - 1 downward belong to the bus and are restored in full width. Above that
    // only the connection line's single point comes back.
    if (u >= BusOben - 1)
      Grafik::Linie(l, u, r, u, tuerkis);
    else
      Grafik::Punkt(l + 10, u, tuerkis);
    Kurz_Warten();
  }
}

void SteuerTokenBus() {
  Waechter waechter(Signale_Freigeben);
  Bus_Initialisieren();
  Menue::Init_Menbalken(Menue::Standardbalken);
  zustand.Modus_TokenBus = true;
  zustand.Modus_Ring = false;
  zustand.Modus_CSMA = false;
  Stationen_Initialisieren();
  Netzbild_Zeichnen();
  for (;;) {
    Vgeschw::Ruhepunkt();
    TokenBus_Schritt();
    Signale_Bewegen();
    // One paced wait covers five steps, while the menu bar is polled after each step.
    if (++zustand.schritt >= 5) {
      zustand.schritt = 0;
      Vgeschw::Warte_Zeit();
    }
    if (Menue::Balken_Beenden()) break;
  }
}

}  // namespace Busverf
