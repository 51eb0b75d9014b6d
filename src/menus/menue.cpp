// The menu item lists and the building blocks every menu uses.
#include "menus/menue.h"

#include "graphics/grafik.h"
#include "platform/events/events.h"
#include "pacing/maustast.h"

namespace Menue {

// Holds the state the menus share and the operations on their item lists: filling, drawing,
// clearing, hit testing and moving the highlight. Those that search or draw start from
// Aktuelle_Liste, so zustand.aktuell must name the right list before they are called. Items are
// addressed by nr, not by their position in the list.
Zustand zustand;

namespace {

std::unique_ptr<Menuepunkt>& Kopf(Liste l) {
  return l == Liste::tempo ? zustand.tempoliste : zustand.arbeitsliste;
}

// Clears one box on screen, the view port back on the whole screen.
void Loesche_Kasten(const Menuepunkt& p) {
  Grafik::Fenster(p.x1, p.y1, p.x2, p.y2, true);
  Grafik::Fenster(0, 0, 1000, 1000, false);
}

void Zeichne(const Menuepunkt& p) {
  if (p.art != 2) {
    Grafik::Rechteck(p.x1, p.y1, p.x2, p.y2, Grafik::weiss,
                     p.markiert ? Grafik::voll : Grafik::leer, p.markiert);
  }
  Grafik::Farbtyp farbe = p.markiert ? Grafik::schwarz : Grafik::weiss;
  Grafik::Textaus(p.text_x1, p.text_y1, Grafik::default_, Grafik::klein, farbe, p.zeile1);
  if (p.art == 1) {
    Grafik::Textaus(p.text_x2, p.text_y2, Grafik::default_, Grafik::klein, farbe, p.zeile2);
  }
}

}  // namespace

void Init_menue() {
  zustand.arbeitsliste.reset();
  zustand.aktuell = Liste::arbeit;
}

void Ende_menue() {
  zustand.arbeitsliste.reset();
  zustand.tempoliste.reset();
  zustand.aktuell = Liste::arbeit;
}

// Frees the previous work list, so pointers into it from Finde_Punkt or Punkt_An become invalid.
// The choice of the current list is not changed.
void Neue_Liste() {
  zustand.arbeitsliste = std::make_unique<Menuepunkt>();
}

Menuepunkt* Aktuelle_Liste() { return Kopf(zustand.aktuell).get(); }

// hoch comes before runter here, the other way round from Bauer::Kasten. next is left alone, so a
// record already linked keeps its successors.
void Setze_Punkt(Menuepunkt& p, bool markiert, uint8_t art, int16_t x1, int16_t y1, int16_t x2,
                 int16_t y2, int16_t nr, const std::string& zeile1, int16_t text_x1,
                 int16_t text_y1, const std::string& zeile2, int16_t text_x2, int16_t text_y2,
                 int16_t rechts, int16_t links, int16_t hoch, int16_t runter) {
  p.markiert = markiert;
  p.art = art;
  p.x1 = x1;
  p.y1 = y1;
  p.x2 = x2;
  p.y2 = y2;
  p.nr = nr;
  p.zeile1 = zeile1;
  p.text_x1 = text_x1;
  p.text_y1 = text_y1;
  p.zeile2 = zeile2;
  p.text_x2 = text_x2;
  p.text_y2 = text_y2;
  p.rechts = rechts;
  p.links = links;
  p.hoch = hoch;
  p.runter = runter;
}

void Zeichne_Punkte(int16_t von, int16_t bis) {
  events::HideMouse();
  for (Menuepunkt* p = Aktuelle_Liste(); p; p = p->next.get()) {
    if (p->nr >= von && p->nr <= bis) Zeichne(*p);
  }
  events::ShowMouse();
}

// On an edge shared by two boxes the earlier item wins: on the bar typ1, x = 250 gives F2, not F3.
// Items not drawn are hit too, so the main menu checks whether the list is open.
int16_t Punkt_An(int32_t x, int32_t y, Menuepunkt*& p) {
  for (Menuepunkt* q = Aktuelle_Liste(); q; q = q->next.get()) {
    if (q->x1 <= x && x <= q->x2 && q->y1 <= y && y <= q->y2) {
      p = q;
      return q->nr;
    }
  }
  return 0;
}

void Abfrage(int32_t& x, int32_t& y, bool& click) {
  x = 0;
  y = 0;
  click = false;
  Maustast::Warten(x, y, click);
}

void Loesche_Bereich(int16_t a, int16_t b) {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (Menuepunkt* p = Aktuelle_Liste(); p; p = p->next.get()) {
    if (p->nr == a) {
      x1 = p->x1;
      y1 = p->y1;
    }
    // Not an else branch: when a equals b, one item supplies both corners. The walk ends at b, so
    // a must not come after it.
    if (p->nr == b) {
      x2 = p->x2;
      y2 = p->y2;
      break;
    }
  }
  events::HideMouse();
  Grafik::Fenster(x1, y1, x2, y2, true);
  Grafik::Fenster(0, 0, 1000, 1000, false);
  events::ShowMouse();
}

void Finde_Punkt(Menuepunkt*& p, int16_t a) {
  for (Menuepunkt* q = Aktuelle_Liste(); q; q = q->next.get()) {
    if (q->nr == a) {
      p = q;
      return;
    }
  }
}

// Marks before a are passed over, which lets a heading and an item of its list be marked at the
// same time.
void Finde_Markiert(Menuepunkt*& p, int16_t a) {
  Menuepunkt* q = Aktuelle_Liste();
  if (!q) {
    p = nullptr;
    return;
  }
  while (q->next && q->nr < a) q = q->next.get();
  while (q->next && !q->markiert) q = q->next.get();
  p = q;
}

void Markiere(Menuepunkt*& p, int16_t a) {
  if (!p) return;
  events::HideMouse();
  p->markiert = false;
  Loesche_Kasten(*p);
  Zeichne_Punkte(p->nr, p->nr);
  // An unknown a leaves p where it is, and the same item is marked again.
  Finde_Punkt(p, a);
  p->markiert = true;
  Loesche_Kasten(*p);
  Zeichne_Punkte(p->nr, p->nr);
  events::ShowMouse();
}

int16_t Hole_Param(int16_t n) {
  if (n < 1 || n > 6) return 0;
  return zustand.parameter[n - 1];
}

}  // namespace Menue
