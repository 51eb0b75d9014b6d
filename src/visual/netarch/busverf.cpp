// The common ground of the access methods: stations on a bus or a ring, the
// base pictures, the waiting-data bars, the token mark and the engine that
// spreads a transmission along the bus and its drop lines.
#include "visual/netarch/busverf.h"

#include <string>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/maustast.h"
#include "sprache/sprache.h"
#include "visual/netarch/busverf_intern.h"

namespace Busverf {

// Draws four stations on a bus or a ring and moves transmissions over the bus pixel by pixel. A
// transmission is a set of segments in the linked list Signalliste, each with a head that paints
// the band and a tail that wipes it; where the path forks, the head appends two branch segments,
// and the tail on reaching the fork sets their tails going and removes its own segment. The mode
// flags must be set before Stationen_Initialisieren and Netzbild_Zeichnen, which read them for
// places and picture. Signale_Bewegen does one step, and Sichern and Zuruecklegen copy the whole
// state out and back.
Zustand zustand;

namespace {

using Grafik::gelb;
using Grafik::schwarz;
using Grafik::tuerkis;
using Grafik::weiss;

struct Lage {
  int16_t x, y;
};
// Entry 0 is a filler, as stations count from 1. All bus stations share y = 400, which lets
// Bewege_Hoch recognise an arrival by height alone.
constexpr Lage BusLagen[5] = {{0, 0}, {200, 400}, {400, 400}, {600, 400}, {800, 400}};
constexpr Lage RingLagen[5] = {{0, 0}, {500, 240}, {710, 490}, {500, 740}, {290, 490}};
constexpr Kasten Anschluesse[9] = {{0, 0, 0, 0},         {490, 241, 510, 263},
                                  {650, 440, 669, 460}, {490, 640, 510, 658},
                                  {332, 440, 350, 460}, {490, 325, 510, 342},
                                  {609, 440, 625, 460}, {490, 560, 510, 580},
                                  {375, 440, 389, 460}};

std::string Bezeichnung(int16_t i) { return Sprache::Trf("DEE %1", {std::to_string(i)}); }

bool Station_An_X(int16_t x) {
  for (int i = 1; i <= 4; ++i)
    if (zustand.Stationen[i].x == x) return true;
  return false;
}
bool Station_An_Y(int16_t y) {
  for (int i = 1; i <= 4; ++i)
    if (zustand.Stationen[i].y == y) return true;
  return false;
}
bool Station_An(int16_t x, int16_t y) {
  for (int i = 1; i <= 4; ++i)
    if (zustand.Stationen[i].x == x && zustand.Stationen[i].y == y) return true;
  return false;
}

// Must run before the segment is removed, since its branch pointers go with it. Without it the
// branches would keep their tails standing and the band behind them would not be wiped.
void Zweige_Loslassen(Signalrec* s) {
  if (s->zweig1 != nullptr) s->zweig1->schwanz_laeuft = true;
  if (s->zweig2 != nullptr) s->zweig2->schwanz_laeuft = true;
}

// The sender's own drop line; the tail's first steps feed the band.
void Bewege_Runter(Signalrec* s) {
  // At the middle of the bus the head stops for good and goes on as two segments, one to each
  // side, that carry the sender's number.
  if (s->kopf_laeuft) {
    ++s->kopf_y;
    if (s->kopf_y == BusMitte) {
      s->kopf_laeuft = false;
      s->zweig1 = Signal_Erzeugen(s->kopf_x - 1, BusMitte, links, s->station);
      s->zweig2 = Signal_Erzeugen(s->kopf_x + 1, BusMitte, rechts, s->station);
    } else {
      Grafik::Linie(s->kopf_x - 10, s->kopf_y, s->kopf_x + 10, s->kopf_y, weiss);
    }
  }
  if (s->schwanz_laeuft) {
    ++s->schwanz_y;
    Grafik::Linie(s->schwanz_x - 10, s->schwanz_y, s->schwanz_x + 10, s->schwanz_y, schwarz);
    Grafik::Punkt(s->schwanz_x, s->schwanz_y, tuerkis);
  } else {
    // Until the tail runs, each step moves one unit from waiting to sent while the head goes on,
    // so the band grows as long as the queue was. With 3 waiting, steps 1 to 3 feed the band and
    // the tail first moves in step 4.
    Stationsrec& st = zustand.Stationen[s->station];
    --st.wartend;
    ++st.gesendet;
    if (st.wartend <= 0) s->schwanz_laeuft = true;
    // The top row of the bar before this unit left, by the formula of Warteschlange_Zeichnen: at y
    // = 400, going from 30 to 29 waiting blackens row 400 - 30 - 80 - 20 = 270.
    int32_t t = st.y - (st.wartend + 1) - 2 * st.groesse - 20;
    Grafik::Linie(st.x - 10, t, st.x + 10, t, schwarz);
  }
  // Release first, then remove: s is deleted here and must not be touched afterwards.
  if (s->schwanz_y == BusMitte) {
    Zweige_Loslassen(s);
    Signal_Entfernen(s);
  }
}

// Right (d = 1) or left (d = -1) along the bus.
void Bewege_Waagrecht(Signalrec* s, int16_t d) {
  const int16_t ende = d > 0 ? BusRechts : BusLinks;
  if (s->kopf_laeuft) {
    s->kopf_x = static_cast<int16_t>(s->kopf_x + d);
    if (s->kopf_x == ende) {
      s->kopf_laeuft = false;
    } else if (Station_An_X(s->kopf_x)) {
      // At a station's column the signal forks: one branch climbs the drop line, the other keeps
      // the direction and starts one pixel further on. A head at the end of the bus stops without
      // branches.
      s->kopf_laeuft = false;
      s->zweig1 = Signal_Erzeugen(s->kopf_x, s->kopf_y - 1, hoch, s->station);
      s->zweig2 = Signal_Erzeugen(s->kopf_x + d, s->kopf_y, s->richtung, s->station);
    }
    if (s->kopf_laeuft)
      Grafik::Linie(s->kopf_x, s->kopf_y - 10, s->kopf_x, s->kopf_y + 10, weiss);
  }
  if (s->schwanz_laeuft) {
    // Restores the bus colour in the column the tail is leaving, then steps. At the end of the bus
    // there is nothing to release; at a station the two branches take over.
    Grafik::Linie(s->schwanz_x, s->schwanz_y - 10, s->schwanz_x, s->schwanz_y + 10, tuerkis);
    s->schwanz_x = static_cast<int16_t>(s->schwanz_x + d);
    if (s->schwanz_x == ende) {
      Signal_Entfernen(s);
    } else if (Station_An_X(s->schwanz_x)) {
      Zweige_Loslassen(s);
      Signal_Entfernen(s);
    }
  }
}

// Up a receiving station's drop line.
void Bewege_Hoch(Signalrec* s) {
  if (s->kopf_laeuft) {
    --s->kopf_y;
    // The height says that a station is reached, the column says which one; the report names it
    // together with the sender.
    if (Station_An_Y(s->kopf_y)) {
      s->kopf_laeuft = false;
      for (int16_t i = 1; i <= 4; ++i)
        if (zustand.Stationen[i].x == s->kopf_x)
          Bus_Melden(Saetze::Erreicht,
                     {Erklaerung::Zahl("sender", s->station), Erklaerung::Zahl("station", i)});
    } else
      Grafik::Linie(s->kopf_x - 10, s->kopf_y, s->kopf_x + 10, s->kopf_y, weiss);
  }
  if (s->schwanz_laeuft) {
    // The black line wipes the band but also the drop line's pixel in this row. Inside the bus the
    // row is refilled in the bus colour; above it the point is set one row lower, where the
    // previous step wiped.
    Grafik::Linie(s->schwanz_x - 10, s->schwanz_y, s->schwanz_x + 10, s->schwanz_y, schwarz);
    if (s->schwanz_y >= BusOben - 1)
      Grafik::Linie(s->schwanz_x - 10, s->schwanz_y, s->schwanz_x + 10, s->schwanz_y, tuerkis);
    else
      Grafik::Punkt(s->schwanz_x, s->schwanz_y + 1, tuerkis);
    --s->schwanz_y;
  }
  // The tail has reached the station itself, both coordinates matching, so the segment is done; s
  // is gone after this.
  if (Station_An(s->schwanz_x, s->schwanz_y)) Signal_Entfernen(s);
}

}  // namespace

void Bus_Initialisieren() {
  // Old segments go first, so that a new run does not carry on moving the signals of the last one.
  Signale_Freigeben();
  // Indexed by station, entry 0 unused. The order closes to a loop: 1, 3, 2, 4 and back to 1.
  const int16_t nachfolger[5] = {0, 3, 4, 2, 1};
  for (int i = 0; i <= 4; ++i) zustand.Nachfolger[i] = nachfolger[i];
  zustand.Zaehler = 0;
  zustand.Los = 1;
  zustand.nach_Kollision = false;
  zustand.gestartet = false;
  zustand.schritt = 0;
  zustand.takt = 0;
  events::Randomize();
}

// Places the stations by Modus_Ring, so that flag must be set already. Queues and sent counts
// start at zero; off the ring station 1 starts with the token, on the ring no station does.
void Stationen_Initialisieren() {
  zustand.Ring_Ende = false;
  for (int16_t i = 1; i <= 4; ++i) {
    Stationsrec& st = zustand.Stationen[i];
    const Lage& l = zustand.Modus_Ring ? RingLagen[i] : BusLagen[i];
    st.nr = i;
    st.x = l.x;
    st.y = l.y;
    st.groesse = 40;
    st.wartend = 0;
    st.gesendet = 0;
    st.token = i == 1 && !zustand.Modus_Ring;
  }
  if (zustand.Modus_Ring)
    for (int k = 1; k <= 8; ++k) zustand.Anschluss[k] = Anschluesse[k];
}

// The flags are asked in a fixed order, so with several set the first one decides the title. The
// titles stay German in the table and are translated only when drawn.
void Netzbild_Zeichnen() {
  const char* titel = zustand.Modus_TokenBus ? Sprache::TrNoop("Token-Bus")
                      : zustand.Modus_CSMA   ? Sprache::TrNoop("CSMA/CD")
                      : zustand.Modus_Ring   ? Sprache::TrNoop("Token-Ring")
                                             : "";
  Grafik::Textaus(400, 20, Grafik::default_, Grafik::mittel, gelb,
                  *titel ? Sprache::Tr(titel) : std::string());
  const bool bus = zustand.Modus_TokenBus || zustand.Modus_CSMA;
  for (int16_t i = 1; i <= 4; ++i) {
    const Stationsrec& st = zustand.Stationen[i];
    const int32_t g = st.groesse;
    Grafik::Rechteck(st.x - g, st.y, st.x + g, st.y - 2 * g, tuerkis, Grafik::leer, false);
    if (bus) Grafik::Linie(st.x, st.y, st.x, BusMitte, tuerkis);
    if (zustand.Modus_TokenBus || zustand.Modus_Ring) {
      if (st.token)
        Grafik::Textaus(st.x - 5, st.y - g + 15, Grafik::default_, Grafik::klein, gelb, "T");
      Grafik::Linie(st.x - g, st.y - g, st.x + g, st.y - g, tuerkis);
    }
    Grafik::Textaus(st.x - g + 10, st.y - 2 * g + 10, Grafik::default_, Grafik::klein, tuerkis,
                    Bezeichnung(i));
  }
  // Drawn after the drop lines, which run down to BusMitte, so that the filled band lies over
  // their lower ends.
  if (bus) Grafik::Rechteck(BusLinks, BusOben, BusRechts, BusUnten, tuerkis, Grafik::voll, true);
  if (zustand.Modus_Ring) {
    // Three circles around (500, 450) form the ring. The four links run from the station boxes to
    // the middle radius, 105: the upper one ends at 450 - 105 = 345, the right one at 500 + 105 =
    // 605.
    for (int32_t r : {108, 105, 102}) Grafik::Elypse(500, 450, r, r, 0, 360, tuerkis);
    Grafik::Linie(500, 240, 500, 345, tuerkis);
    Grafik::Linie(670, 450, 605, 450, tuerkis);
    Grafik::Linie(500, 660, 500, 555, tuerkis);
    Grafik::Linie(330, 450, 395, 450, tuerkis);
  }
}

// Repaints box and name over themselves in the other colour, so both must keep the places
// Netzbild_Zeichnen gave them. Numbers outside 1 to 4 are ignored.
void Station_Zeichnen(int16_t i, bool aktiv) {
  if (i < 1 || i > 4) return;
  const Stationsrec& st = zustand.Stationen[i];
  const int32_t g = st.groesse;
  const Grafik::Farbtyp c = aktiv ? weiss : tuerkis;
  Grafik::Rechteck(st.x - g, st.y, st.x + g, st.y - 2 * g, c, Grafik::leer, false);
  Grafik::Textaus(st.x - g + 10, st.y - 2 * g + 10, Grafik::default_, Grafik::klein, c,
                  Bezeichnung(i));
}

// The bar grows upwards from a fixed base 100 above st.y: at y = 400 with 30 waiting it spans 300
// up to 270. With two or fewer only the base line is drawn.
void Warteschlange_Zeichnen(int16_t i) {
  if (i < 1 || i > 4) return;
  const Stationsrec& st = zustand.Stationen[i];
  const int32_t w = st.wartend, l = st.x - 10, unten = st.y - 100;
  const int32_t t = st.y - w - 2 * st.groesse - 20;
  if (w > 2)
    Grafik::Rechteck(l, t, l + 20, unten, weiss, Grafik::voll, true);
  else
    Grafik::Linie(l, unten, l + 20, unten, weiss);
}

// The bar stands right of stations 1 and 2 and left of 3 and 4. For station 1 with 30 waiting it
// spans 210 to 240, and rows 206 to 208 above are blackened to take off the top of a longer bar.
void Ringschlange_Zeichnen(int16_t i) {
  if (i < 1 || i > 4) return;
  const Stationsrec& st = zustand.Stationen[i];
  const int32_t g = st.groesse, w = st.wartend;
  const int32_t l = i <= 2 ? st.x + 2 * g - 20 : st.x - 2 * g;
  const int32_t t = st.y - w;
  Grafik::Rechteck(l, t - 4, l + 20, t - 2, schwarz, Grafik::voll, true);
  if (w > 2) Grafik::Rechteck(l, t, l + 20, st.y, weiss, Grafik::voll, true);
}

// Sets mark and flag together, but takes the token from no other station; a caller passing it on
// must call Token_Loeschen for the old holder.
void Token_Zeigen(int16_t i) {
  if (i < 1 || i > 4) return;
  Stationsrec& st = zustand.Stationen[i];
  Grafik::Textaus(st.x - 5, st.y - st.groesse + 15, Grafik::default_, Grafik::klein, gelb, "T");
  st.token = true;
}

// Wipes the mark by drawing the same letter in black, which works only while place and font equal
// those in Token_Zeigen and Netzbild_Zeichnen.
void Token_Loeschen(int16_t i) {
  if (i < 1 || i > 4) return;
  Stationsrec& st = zustand.Stationen[i];
  Grafik::Textaus(st.x - 5, st.y - st.groesse + 15, Grafik::default_, Grafik::klein, schwarz,
                  "T");
  st.token = false;
}

// The list owns the new segment; the returned pointer is valid until Signal_Entfernen or
// Signale_Freigeben deletes it. Head and tail start on the same pixel, and appending at the end
// keeps branches behind their parent.
Signalrec* Signal_Erzeugen(int16_t x, int16_t y, uint8_t richtung, int16_t station) {
  Signalrec* s = new Signalrec;
  s->station = station;
  s->kopf_x = s->schwanz_x = x;
  s->kopf_y = s->schwanz_y = y;
  s->richtung = richtung;
  if (zustand.Signalliste == nullptr) {
    zustand.Signalliste = s;
  } else {
    Signalrec* letzter = zustand.Signalliste;
    while (letzter->next != nullptr) letzter = letzter->next;
    letzter->next = s;
    s->prev = letzter;
  }
  return s;
}

void Signale_Bewegen() {
  // The successor is read first: handling may remove the segment. Segments
  // appended meanwhile are reached too, unless the last one appended them.
  for (Signalrec* s = zustand.Signalliste; s != nullptr;) {
    // Stays valid because a handler removes no segment but its own.
    Signalrec* weiter = s->next;
    switch (s->richtung) {
      case runter:
        Bewege_Runter(s);
        break;
      case rechts:
        Bewege_Waagrecht(s, 1);
        break;
      case links:
        Bewege_Waagrecht(s, -1);
        break;
      default:
        Bewege_Hoch(s);
        break;
    }
    s = weiter;
  }
}

// Segments climbing to a receiver do not count, and the sender's own drop line counts only once
// its head has reached the upper edge of the bus.
bool Bus_Zeigt_Signal() {
  for (const Signalrec* s = zustand.Signalliste; s != nullptr; s = s->next)
    if (s->richtung == rechts || s->richtung == links ||
        (s->richtung == runter && s->kopf_y >= BusOben))
      return true;
  return false;
}

// Branches inherit the sender's number, so this holds until the last segment of the transmission
// is gone.
bool Station_Sendet(int16_t i) {
  for (Signalrec* s = zustand.Signalliste; s != nullptr; s = s->next)
    if (s->station == i) return true;
  return false;
}

void Signal_Entfernen(Signalrec* s) {
  if (s == nullptr) return;
  // With CSMA several stations may have segments at once, so the end of a transmission is the
  // removal of the sender's last segment, not an empty list.
  bool andere = false;
  if (zustand.Modus_CSMA)
    for (Signalrec* p = zustand.Signalliste; p != nullptr; p = p->next)
      if (p != s && p->station == s->station) andere = true;
  if (s->prev != nullptr)
    s->prev->next = s->next;
  else
    zustand.Signalliste = s->next;
  if (s->next != nullptr) s->next->prev = s->prev;
  // Copied because the reports below need the number after s is deleted.
  const int16_t station = s->station;
  delete s;
  if (zustand.Modus_TokenBus && zustand.Signalliste == nullptr)
    Bus_Melden(Saetze::Empfangen, {Erklaerung::Zahl("station", station)});
  // The sender is finished: its sent count starts afresh and its box returns to the resting
  // colour.
  if (zustand.Modus_CSMA && !andere && station >= 1 && station <= 4) {
    Bus_Melden(Saetze::Empfangen, {Erklaerung::Zahl("station", station)});
    zustand.Stationen[station].gesendet = 0;
    Station_Zeichnen(station, false);
  }
}

// Drops all segments without the reports and redrawing that Signal_Entfernen does, so it suits a
// reset or a restore.
void Signale_Freigeben() {
  while (zustand.Signalliste != nullptr) {
    Signalrec* s = zustand.Signalliste;
    zustand.Signalliste = s->next;
    delete s;
  }
}

// Pointers would not outlive the live list, so branches are stored as positions in it, -1 for
// none. In a list A, B, C where A forked into B and C, A gets 1 and 2.
Stand Sichern() {
  Stand s;
  s.zustand = zustand;
  s.zustand.Signalliste = nullptr;
  std::vector<const Signalrec*> liste;
  for (const Signalrec* p = zustand.Signalliste; p != nullptr; p = p->next) liste.push_back(p);
  const auto platz = [&liste](const Signalrec* p) -> int32_t {
    for (size_t i = 0; i < liste.size(); ++i)
      if (liste[i] == p) return static_cast<int32_t>(i);
    return -1;
  };
  for (const Signalrec* p : liste) {
    Signalwert w;
    w.signal = *p;
    w.signal.zweig1 = w.signal.zweig2 = w.signal.next = w.signal.prev = nullptr;
    w.zweig1 = platz(p->zweig1);
    w.zweig2 = platz(p->zweig2);
    s.signale.push_back(w);
  }
  return s;
}

void Zuruecklegen(const Stand& s) {
  // Must come before the assignment, which overwrites the only pointer to the live list and would
  // leak its segments.
  Signale_Freigeben();
  zustand = s.zustand;
  zustand.Signalliste = nullptr;
  std::vector<Signalrec*> liste;
  for (const Signalwert& w : s.signale) {
    Signalrec* neu = new Signalrec(w.signal);
    if (!liste.empty()) {
      liste.back()->next = neu;
      neu->prev = liste.back();
    } else {
      zustand.Signalliste = neu;
    }
    liste.push_back(neu);
  }
  // Needs a second pass: branches stand behind their parent in the list, so their new copies exist
  // only once the first loop is through.
  for (size_t i = 0; i < liste.size(); ++i) {
    const Signalwert& w = s.signale[i];
    liste[i]->zweig1 = w.zweig1 >= 0 ? liste[static_cast<size_t>(w.zweig1)] : nullptr;
    liste[i]->zweig2 = w.zweig2 >= 0 ? liste[static_cast<size_t>(w.zweig2)] : nullptr;
  }
}

// Gives the lowest number if several hold the token and 0 if none does; the drawing functions
// ignore 0.
int16_t Tokenhalter() {
  for (int16_t i = 1; i <= 4; ++i)
    if (zustand.Stationen[i].token) return i;
  return 0;
}

}  // namespace Busverf
