// Multiplexing: the same traffic over nine direct lines (left half) and over
// one shared line between two multiplexer points (right half).
#include "visual/netarch/multiplexing.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "graphics/position.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "sprache/sprache.h"
#include "visual/waechter.h"

namespace MULTIPLEXING {

// Animates the same random messages in both halves of the screen, each half with its own list of
// moving circles and its own table of end points. Neues_Paar puts a message into both lists; after
// that each animation step erases the circles, moves them, repairs the still picture from a stored
// copy and draws them again. The order of setup matters: Multi_Initialisieren fills the tables
// that the drawing reads, and Bild_Merken has to copy the finished still picture before the first
// circle appears. Both lists end in an empty record that is no message, so the loops stop one
// record early.
Zustand zustand;

namespace {

// What a teacher says about the two halves, one sentence per kind.
namespace Saetze {
using Erklaerung::Art;
constexpr Art Neu{"neu", "DEE {sender} schickt eine Nachricht an DEE {empfaenger}"};
// The model has no channels or slots: the messages go one after the other
// over the one shared line.
constexpr Art Multiplexer{
    "multiplexer",
    "Multiplexer schickt die Nachricht von DEE {sender} über die gemeinsame Leitung"};
constexpr Art Demultiplexer{"demultiplexer", "Demultiplexer gibt die Nachricht an DEE {ziel} weiter"};
constexpr Art Zugestellt{"zugestellt", "DEE {ziel} erhält die Nachricht über die {leitung} Leitung"};
// These words fill {leitung} in the sentence above, so they have to be adjectives in the form that
// fits "über die ... Leitung".
constexpr const char* Direkt = Sprache::TrNoop("direkte");
constexpr const char* Gemeinsam = Sprache::TrNoop("gemeinsame");
}  // namespace Saetze

void Zugestellt(int16_t ziel, const char* leitung) {
  Erklaerung::Melden(Saetze::Zugestellt,
                     {Erklaerung::Zahl("ziel", ziel), Erklaerung::Text("leitung", leitung)});
}

// Only art 1 has a box, 50 by 75 with x, y as its upper left corner; other kinds are bare points.
// Lines and messages use ax, ay, not the box.
void Setze(Endstelle& e, int16_t nr, uint8_t art, int16_t x, int16_t y, int16_t ax, int16_t ay) {
  e.nr = nr;
  e.art = art;
  e.x = x;
  e.y = y;
  e.breite = art == 1 ? 50 : 0;
  e.hoehe = art == 1 ? 75 : 0;
  e.ax = ax;
  e.ay = ay;
}

// A list whose kopf equals ende is empty. Records still hanging on l would be lost, so they have
// to be freed first.
void Liste_Anlegen(Nachrichtenliste& l) {
  l.kopf = new Multinachricht;
  l.ende = l.kopf;
}

void Liste_Freigeben(Nachrichtenliste& l) {
  while (l.kopf != nullptr) {
    Multinachricht* weg = l.kopf;
    l.kopf = weg->next;
    delete weg;
  }
  l.ende = nullptr;
}

// Writes into the empty tail record and appends a fresh empty one.
void Anhaengen(Nachrichtenliste& l, int16_t ziel, int16_t von, int16_t nach, int16_t schritt) {
  if (l.ende == nullptr) Liste_Anlegen(l);
  // Allocated before the old tail is written, so a failing new leaves the list as it was.
  Multinachricht* neu = new Multinachricht;
  Multinachricht* m = l.ende;
  m->ziel = ziel;
  m->von = von;
  m->nach = nach;
  m->schritt = schritt;
  m->radius = 10;
  m->next = neu;
  l.ende = neu;
}

// Unlinks m (never the empty tail) and frees it; returns its successor.
Multinachricht* Entfernen(Nachrichtenliste& l, Multinachricht* vorher, Multinachricht* m) {
  Multinachricht* danach = m->next;
  if (vorher == nullptr)
    l.kopf = danach;
  else
    vorher->next = danach;
  delete m;
  return danach;
}

Grafik::Farbtyp Zielfarbe(int16_t ziel) {
  switch (ziel) {
    case 4:
      return Grafik::weiss;
    case 5:
      return Grafik::rot;
    default:
      return Grafik::gelb;
  }
}

// von and nach are indices into tabelle, so each list needs the table of its own half: points 7
// and 8 are set up in Gebuendelt only. schritt counts in hundredths of the way from von to nach.
void Zeichne_Liste(const Nachrichtenliste& l, const Endstelle* tabelle, bool sichtbar) {
  for (Multinachricht* m = l.kopf; m != nullptr && m->next != nullptr; m = m->next) {
    const Endstelle& a = tabelle[m->von];
    const Endstelle& b = tabelle[m->nach];
    int32_t x = 0, y = 0;
    Position::Positionberechnen(a.ax, a.ay, b.ax, b.ay, m->schritt, 100, x, y);
    // The letter is a blank and draws nothing; only the last message writes
    // it, so the text style and colour are left as after every letter.
    if (m->next->next == nullptr)
      Grafik::ZeichneNachricht(x, y, m->radius, false, Zielfarbe(m->ziel), sichtbar, ' ');
    else
      Grafik::Kreis(x, y, m->radius, sichtbar ? Zielfarbe(m->ziel) : Grafik::schwarz, Grafik::leer,
                    false);
    if (!sichtbar) {
      // The vertical radius on screen is never above the horizontal one.
      const int16_t r = static_cast<int16_t>(Grafik::SkaliereX(m->radius) + 1);
      const int16_t sx = Grafik::SkaliereX(x), sy = Grafik::SkaliereY(y);
      // Screen pixels with both corners included; the box may reach beyond the frame, and
      // Bild_Ausbessern clips it.
      zustand.geloescht.push_back({static_cast<int16_t>(sx - r), static_cast<int16_t>(sy - r),
                           static_cast<int16_t>(sx + r), static_cast<int16_t>(sy + r)});
    }
  }
}

// An erase blackens only pixels inside its box, so putting back the still
// picture's lit pixels there redraws every element it crossed.
void Bild_Merken() {
  const uint8_t* f = bgi::FrameBuffer();
  const int w = bgi::FrameWidth(), h = bgi::FrameHeight();
  // The width is kept beside the copy so that Bild_Ausbessern can tell when the frame no longer
  // has the same layout.
  zustand.bildBreite = w;
  zustand.bild.assign(f, f + static_cast<std::size_t>(w) * h);
}

// Bit i set where pixel i of the n <= 16 at jetzt differs from the lit
// still picture pixel at soll; sixteen are compared at once where the
// frame reaches that far.
unsigned Abweichungen(const uint8_t* jetzt, const uint8_t* soll, int n, bool ganz) {
#if defined(__SSE2__)
  if (ganz) {
    const __m128i j = _mm_loadu_si128(reinterpret_cast<const __m128i*>(jetzt));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(soll));
    // A bit is set where the pixels are equal or the still picture is black, that is, where
    // nothing needs repair. The return inverts this and keeps the low n bits: n = 5 gives the mask
    // 31, n = 16 gives 65535.
    const unsigned gleich = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(j, s), _mm_cmpeq_epi8(s, _mm_setzero_si128()))));
    return ~gleich & ((1u << n) - 1);
  }
#else
  (void)ganz;
#endif
  unsigned bits = 0;
  for (int i = 0; i < n; ++i)
    if (soll[i] != 0 && jetzt[i] != soll[i]) bits |= 1u << i;
  return bits;
}

void Bild_Ausbessern() {
  const int w = bgi::FrameWidth(), h = bgi::FrameHeight();
  const std::size_t groesse = static_cast<std::size_t>(w) * h;
  // Positions in the copy only match a frame of the same size, so after a change of size nothing
  // is repaired.
  if (w != zustand.bildBreite || zustand.bild.size() != groesse) return;
  // Held in locals: the kernel's calls could change the module state, as far
  // as the compiler knows, and it would load them again for every pixel.
  const uint8_t* const bild = zustand.bild.data();
  const uint8_t* jetzt = bgi::FrameBuffer();
  for (const Flecken f : zustand.geloescht) {
    const int x1 = std::max<int>(f.x1, 0), x2 = std::min<int>(f.x2 + 1, w);
    if (x1 >= x2) continue;
    for (int y = std::max<int>(f.y1, 0); y <= std::min<int>(f.y2, h - 1); ++y) {
      const std::size_t zeile = static_cast<std::size_t>(y) * w;
      // Boxes are walked in blocks of up to 16 pixels: columns 100 to 124 give one block of 16 and
      // one of 9. A full load may read on into the next row, which the mask drops, but must not
      // pass the end of the buffer.
      for (int cx = x1; cx < x2; cx += 16) {
        const std::size_t i = zeile + static_cast<std::size_t>(cx);
        for (unsigned bits =
                 Abweichungen(jetzt + i, bild + i, std::min(16, x2 - cx), i + 16 <= groesse);
             bits != 0; bits &= bits - 1) {
          // The lowest set bit names the next pixel, and bits & (bits - 1) removes it: 1010 in
          // binary gives pixels 1 and 3. The loop ends at zero, for which the builtin is
          // undefined.
          const int x = cx + __builtin_ctz(bits);
          bgi::PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                        bild[zeile + static_cast<std::size_t>(x)]);
        }
      }
    }
  }
}

}  // namespace

// More traffic means fewer animation steps between two new pairs. A direct message lives for 91
// steps, so about 23 of them are under way at 4 steps per pair and about 8 at 12.
int16_t Schritte_Pro_Paar(int16_t verkehr) {
  switch (verkehr) {
    case Menue::Verkehr::Mittel:
      return 8;
    case Menue::Verkehr::Hoch:
      return 4;
    default:
      return 12;
  }
}

int Anzahl(const Nachrichtenliste& liste) {
  int n = 0;
  for (Multinachricht* m = liste.kopf; m != nullptr && m->next != nullptr; m = m->next) ++n;
  return n;
}

void Multi_Initialisieren() {
  // Has to come before the reset, which overwrites the list pointers and would leak their records.
  Listen_Freigeben();
  zustand = Zustand{};
  for (int16_t k = 1; k <= 3; ++k) {
    // The rows start at y = 170, 420 and 670, and lines meet the boxes 37 below that (75 / 2
    // rounded down). Points 7 and 8 at y = 457 are therefore level with the middle row.
    int16_t y = static_cast<int16_t>(170 + 250 * (k - 1));
    int16_t ay = static_cast<int16_t>(y + 75 / 2);
    Setze(zustand.Direkt[k], k, 1, 50, y, 100, ay);
    Setze(zustand.Direkt[k + 3], static_cast<int16_t>(k + 3), 1, 375, y, 375, ay);
    Setze(zustand.Gebuendelt[k], k, 1, 550, y, 600, ay);
    Setze(zustand.Gebuendelt[k + 3], static_cast<int16_t>(k + 3), 1, 875, y, 875, ay);
  }
  Setze(zustand.Gebuendelt[7], 7, 2, 0, 0, 700, 457);
  Setze(zustand.Gebuendelt[8], 8, 2, 0, 0, 800, 457);
  Liste_Anlegen(zustand.Liste_direkt);
  Liste_Anlegen(zustand.Liste_gebuendelt);
}

void Multi_Bild_Zeichnen() {
  Grafik::Linie(0, 100, 1000, 100, Grafik::weiss);
  Grafik::Linie(0, 825, 1000, 825, Grafik::weiss);
  Grafik::Linie(500, 100, 500, 825, Grafik::weiss);
  Grafik::Textaus(350, 20, Grafik::default_, Grafik::mittel, Grafik::gelb,
                  Sprache::Tr("Multiplexing"));
  for (int k = 1; k <= 6; ++k) {
    if (zustand.Direkt[k].art != 1) continue;
    for (const Endstelle* e : {&zustand.Direkt[k], &zustand.Gebuendelt[k]})
      Grafik::Rechteck(e->x, e->y, e->x + e->breite, e->y + e->hoehe, Grafik::gelb, Grafik::leer,
                       false);
  }
  for (int k = 1; k <= 6; ++k) {
    const std::string nr = std::to_string(k);
    const Endstelle& d = zustand.Direkt[k];
    const Endstelle& g = zustand.Gebuendelt[k];
    Grafik::Textaus(d.x + 9, d.y + 7, Grafik::default_, Grafik::klein, Grafik::gelb,
                    Sprache::Tr("DEE"));
    Grafik::Textaus(g.x + 9, g.y + 7, Grafik::default_, Grafik::klein, Grafik::gelb,
                    Sprache::Tr("DEE"));
    Grafik::Textaus(d.x + 18, d.y + 17, Grafik::sansserif, Grafik::mittel, Grafik::gelb, nr);
    Grafik::Textaus(g.x + 19, g.y + 17, Grafik::sansserif, Grafik::mittel, Grafik::gelb, nr);
  }
}

// Nine lines on the left stand against seven on the right: three to point 7, three to point 8 and
// the shared one.
void Leitungen_Zeichnen() {
  const Endstelle* d = zustand.Direkt;
  const Endstelle* g = zustand.Gebuendelt;
  for (int s = 1; s <= 3; ++s)
    for (int e = 4; e <= 6; ++e) Grafik::Linie(d[s].ax, d[s].ay, d[e].ax, d[e].ay, Grafik::tuerkis);
  for (int s = 1; s <= 3; ++s) Grafik::Linie(g[s].ax, g[s].ay, g[7].ax, g[7].ay, Grafik::tuerkis);
  for (int e = 4; e <= 6; ++e) Grafik::Linie(g[e].ax, g[e].ay, g[8].ax, g[8].ay, Grafik::tuerkis);
  Grafik::Linie(g[7].ax, g[7].ay, g[8].ax, g[8].ay, Grafik::tuerkis);
}

void Neues_Paar() {
  events::Randomize();
  int16_t sender = static_cast<int16_t>(1 + events::Random(3));
  int16_t empfaenger = static_cast<int16_t>(4 + events::Random(3));
  Nachricht_Einfuegen(sender, empfaenger);
  Erklaerung::Melden(Saetze::Neu, {Erklaerung::Zahl("sender", sender),
                                   Erklaerung::Zahl("empfaenger", empfaenger)});
}

void Nachricht_Einfuegen(int16_t sender, int16_t empfaenger) {
  Anhaengen(zustand.Liste_direkt, empfaenger, sender, empfaenger, 5);
  Anhaengen(zustand.Liste_gebuendelt, empfaenger, sender, 7, 6);
}

// A direct message moves from 5 to 95 and is delivered in its 91st step. A bundled one moves by 3
// over three legs of 28, 30 and 30 steps, the first being shorter because it starts at 6, and
// arrives after 88.
void Nachrichten_Bewegen() {
  Nachrichtenliste& d = zustand.Liste_direkt;
  Multinachricht* vorher = nullptr;
  for (Multinachricht* m = d.kopf; m != nullptr && m->next != nullptr;) {
    if (m->schritt < 95) {
      ++m->schritt;
    } else {
      Zugestellt(m->ziel, Saetze::Direkt);
      m = Entfernen(d, vorher, m);
      // vorher stays on the last record kept, which is now the predecessor of the one returned.
      continue;
    }
    vorher = m;
    m = m->next;
  }

  Nachrichtenliste& g = zustand.Liste_gebuendelt;
  vorher = nullptr;
  for (Multinachricht* m = g.kopf; m != nullptr && m->next != nullptr;) {
    m->schritt = static_cast<int16_t>(m->schritt + 3);
    if (m->schritt >= 90) {
      // Saved before von is overwritten; it is the real sender only on the first leg, the one leg
      // whose end is reported with it.
      const int16_t sender = m->von;
      m->von = m->nach;
      m->schritt = 0;
      if (m->von == m->ziel) {
        Zugestellt(m->ziel, Saetze::Gemeinsam);
        m = Entfernen(g, vorher, m);
        continue;
      }
      // nach still holds the point just reached. From station 2 to 6 the legs are 2 to 7, 7 to 8
      // and 8 to 6.
      m->nach = m->nach == 7 ? int16_t{8} : m->ziel;
      if (m->von == 7)
        Erklaerung::Melden(Saetze::Multiplexer, {Erklaerung::Zahl("sender", sender)});
      else
        Erklaerung::Melden(Saetze::Demultiplexer, {Erklaerung::Zahl("ziel", m->ziel)});
    }
    vorher = m;
    m = m->next;
  }
}

void Nachrichten_Zeichnen(bool sichtbar) {
  Zeichne_Liste(zustand.Liste_direkt, zustand.Direkt, sichtbar);
  Zeichne_Liste(zustand.Liste_gebuendelt, zustand.Gebuendelt, sichtbar);
}

void Listen_Freigeben() {
  Liste_Freigeben(zustand.Liste_direkt);
  Liste_Freigeben(zustand.Liste_gebuendelt);
}

namespace {

std::vector<Multinachricht> Nachrichten(const Nachrichtenliste& l) {
  std::vector<Multinachricht> v;
  for (Multinachricht* m = l.kopf; m != nullptr && m->next != nullptr; m = m->next) {
    v.push_back(*m);
    // The copy must not keep a pointer to a record that the list may free later.
    v.back().next = nullptr;
  }
  return v;
}

void Einsetzen(Nachrichtenliste& l, const std::vector<Multinachricht>& v) {
  Liste_Freigeben(l);
  Liste_Anlegen(l);
  for (const Multinachricht& m : v) {
    // Anhaengen fills the present tail and moves ende on, so the record is remembered first; its
    // radius is then set over the fixed 10.
    Multinachricht* neu = l.ende;
    Anhaengen(l, m.ziel, m.von, m.nach, m.schritt);
    neu->radius = m.radius;
  }
}

}  // namespace

Stand Sichern() {
  return Stand{Nachrichten(zustand.Liste_direkt), Nachrichten(zustand.Liste_gebuendelt)};
}

// Only the messages are put back; the end point tables and the stored picture must still be those
// of the running display.
void Zuruecklegen(const Stand& s) {
  Einsetzen(zustand.Liste_direkt, s.direkt);
  Einsetzen(zustand.Liste_gebuendelt, s.gebuendelt);
}

void SteuerMulti(int16_t verkehr) {
  Waechter waechter(Listen_Freigeben);
  Grafik::LoescheBildschirm();
  Multi_Initialisieren();
  Multi_Bild_Zeichnen();
  Leitungen_Zeichnen();
  Bild_Merken();
  const int16_t schritte = Schritte_Pro_Paar(verkehr);
  Menue::Init_Menbalken(Menue::Standardbalken);
  for (;;) {
    Vgeschw::Ruhepunkt();
    Vgeschw::Warte_Zeit();
    Neues_Paar();
    for (int16_t i = 0; i < schritte; ++i) {
      zustand.geloescht.clear();
      // Erasing has to use the positions of the last drawing, so it comes before the move. A new
      // pair is erased once before it was ever drawn, which the repair makes good.
      Nachrichten_Zeichnen(false);
      Nachrichten_Bewegen();
      // Repairing after the circles are drawn would put the lines back on top of them.
      Bild_Ausbessern();
      Nachrichten_Zeichnen(true);
    }
    if (Menue::Balken_Beenden()) break;
  }
}

}  // namespace MULTIPLEXING
