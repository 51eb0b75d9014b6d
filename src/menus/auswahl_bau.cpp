// Building a selection menu from its row: title, boxes, texts, neighbours
// and the marks every pass starts from.
#include <string>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "menus/zeilen.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

using intern::Auswahlzeile;
using intern::Bauer;
using intern::Folge;
using intern::Gang;
using intern::Gruppe;

int16_t Als16(int v) { return static_cast<int16_t>(v); }

// The items reached from item i of g with the cursor keys.
struct Nachbarn {
  int rechts, links, runter, hoch;
};

Nachbarn Nachbarn_Von(const Gruppe& g, int i) {
  const int n = g.punkte.anzahl;
  const int vor = (i + 1) % n, zurueck = (i + n - 1) % n;
  switch (g.gang) {
    case Gang::Senkrecht:
      return {i, i, vor, zurueck};
    case Gang::Waagerecht:
      return {vor, zurueck, i, i};
    case Gang::Leiter:
      return {i, i, i + 1 < n ? i + 1 : i, i > 0 ? i - 1 : i};
    case Gang::Raster:
    default: {
      const int m = g.folge.proLauf, laeufe = n / m, lauf = i / m, stelle = i % m;
      return {lauf * m + (stelle + 1) % m, lauf * m + (stelle + m - 1) % m,
              (lauf + 1) % laeufe * m + stelle, (lauf + laeufe - 1) % laeufe * m + stelle};
    }
  }
}

void Baue(const Auswahlzeile& z, Bauer& b) {
  b.Titel(Sprache::Tr(z.titel));
  for (const Gruppe& g : z.gruppen) {
    for (int i = 0; i < g.punkte.anzahl; ++i) {
      const Folge& f = g.folge;
      const int lauf = i / f.proLauf, stelle = i % f.proLauf;
      const int x = g.kasten.x + stelle * f.dx + lauf * f.ex;
      const int y = g.kasten.y + stelle * f.dy + lauf * f.ey;
      const int tx = g.txJe.empty() ? g.tx : g.txJe[static_cast<size_t>(i)];
      const int ty = g.tyJe.empty() ? g.ty : g.tyJe[static_cast<size_t>(i)];
      const Nachbarn n = Nachbarn_Von(g, i);
      const int16_t nr = g.punkte.Punkt(i);
      b.Kasten(nr == g.markiert, nr, Als16(x), Als16(y), Als16(x + g.kasten.breite),
               Als16(y + g.kasten.hoehe), g.text(i), Als16(x + tx), Als16(y + ty),
               g.punkte.Punkt(n.rechts), g.punkte.Punkt(n.links), g.punkte.Punkt(n.runter),
               g.punkte.Punkt(n.hoch));
    }
  }
  b.Hinweise(z.stil, z.Hinweise());
}

}  // namespace

void Init_Auswahl(int16_t k) {
  events::HideMouse();
  bgi::SetBkColor(bgi::Black);
  bgi::ClearDevice();
  zustand.arbeitsliste.reset();
  zustand.aktuell = Liste::arbeit;
  const Auswahlzeile* z = intern::Zeile(k);
  if (z != nullptr && z->fuehrung == intern::Fuehrung::Tempo) {
    // The speed menu has a list of its own, kept for the run.
    zustand.tempoliste = std::make_unique<Menuepunkt>();
    Vgeschw::Init_Zeit();
    zustand.aktuell = Liste::tempo;
    Bauer b(zustand.tempoliste.get());
    Baue(*z, b);
  } else if (z != nullptr) {
    Neue_Liste();
    Bauer b(zustand.arbeitsliste.get());
    Baue(*z, b);
  }
  events::ShowMouse();
}

}  // namespace Menue
