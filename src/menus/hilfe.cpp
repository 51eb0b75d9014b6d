// Key-hint lines under the menus and the help pages behind F1.
#include <span>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "menus/zeilen.h"
#include "platform/events/events.h"
#include "pacing/maustast.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

// Styles 1, 2, 4, 5: four lines, one under the other; returnZeile and
// escZeile say which of them (from 0) reads Return and which Esc. Style 3 is
// the main menu's pair side by side.
struct Hinweis {
  Hinweisstil stil;
  const char* texte[4];
  int16_t returnZeile, escZeile;
};

const Hinweis hinweise[] = {
    {Visualisierungsstil,
     {Sprache::TrNoop("Pfeiltasten: Werte einstellen"),
      Sprache::TrNoop("Return     : Visualisierung starten"),
      Sprache::TrNoop("Esc        : Menü verlassen"),
      Sprache::TrNoop("F1         : Hilfstext abrufen")},
     1,
     2},
    {Speicherstil,
     {Sprache::TrNoop("Tabulator/Pfeile: Auswahl treffen"),
      Sprache::TrNoop("Esc   : Menü verlassen"), Sprache::TrNoop("Return: Auswahl bestätigen"),
      Sprache::TrNoop("F1    : Hilfstext abrufen")},
     2,
     1},
    {Ladestil,
     {Sprache::TrNoop("Tabulator/Pfeile: Auswahl treffen"),
      Sprache::TrNoop("Esc   : Menü verlassen"), Sprache::TrNoop("Return: Visualisierung starten"),
      Sprache::TrNoop("F1    : Hilfstext abrufen")},
     2,
     1},
    {Tempostil,
     {Sprache::TrNoop("Pfeiltasten: Wert einstellen"),
      Sprache::TrNoop("Return     : Wert übernehmen"),
      Sprache::TrNoop("Esc        : Menü verlassen"),
      Sprache::TrNoop("F1         : Hilfstext abrufen")},
     1,
     2},
};

const Hinweis* Finde_Stil(int16_t stil) {
  for (const Hinweis& h : hinweise)
    if (h.stil == stil) return &h;
  return nullptr;
}

// The main menu's page; the selection menus' pages are in their rows.
const intern::Hilfezeile hauptmenueSeite[] = {
    {310, Sprache::TrNoop("Das Anfangsbild des Pulldownmenüs besteht nur aus der Kopfzeile.")},
    {350, Sprache::TrNoop("Innerhalb dieser können Sie sowohl mit der Maus als auch mit den")},
    {390, Sprache::TrNoop("Pfeiltasten (links/rechts) einen Oberbegriff auswählen. Durch ")},
    {430, Sprache::TrNoop("Drücken der <Return>-Taste werden Unterpunkte sichtbar gemacht,")},
    {470, Sprache::TrNoop("die je eine Visualisierung darstellen. Über die Pfeiltasten")},
    {510, Sprache::TrNoop("(hoch/runter) kann eine davon ausgewählt und mittels <Return>")},
    {550, Sprache::TrNoop("gestartet werden. <Esc> schließt die offene Unterpunktliste und")},
    {590, Sprache::TrNoop("durch ein zweites Betätigen dieser Taste wird das Programm")},
    {630, Sprache::TrNoop("beendet.")},
};

}  // namespace

namespace intern {

int16_t Return_Zeile(Hinweisstil stil) {
  const Hinweis* h = Finde_Stil(stil);
  return h != nullptr ? h->returnZeile : 1;
}

int16_t Esc_Zeile(Hinweisstil stil) {
  const Hinweis* h = Finde_Stil(stil);
  return h != nullptr ? h->escZeile : 2;
}

}  // namespace intern

void Tastenhinweise(int16_t stil, int16_t n, Menuepunkt* p) {
  if (!p) return;
  if (stil == Hauptmenuestil) {
    Setze_Punkt(*p, false, 0, 200, 900, 500, 1000, n, Sprache::Tr("Esc - Programmende"), 245, 940,
                " ", 0, 0, n, n, n, n);
    p->next = std::make_unique<Menuepunkt>();
    int16_t m = static_cast<int16_t>(n + 1);
    Setze_Punkt(*p->next, false, 0, 500, 900, 800, 1000, m, Sprache::Tr("F1 - Hilfe"), 585, 940,
                " ", 0, 0, m, m, m, m);
    p->next->next.reset();
    return;
  }
  const Hinweis* h = Finde_Stil(stil);
  if (!h) return;
  Menuepunkt* q = p;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      q->next = std::make_unique<Menuepunkt>();
      q = q->next.get();
    }
    int16_t nr = static_cast<int16_t>(n + i);
    int16_t y = static_cast<int16_t>(800 + 50 * i);
    Setze_Punkt(*q, false, 0, 0, y, 1000, static_cast<int16_t>(y + 50), nr,
                Sprache::Tr(h->texte[i]), 330, static_cast<int16_t>(y + 20), " ", 0, 0, nr, nr, nr,
                nr);
  }
  q->next.reset();
}

void Zeige_Hilfe(int16_t n) {
  events::HideMouse();
  Grafik::LoescheBildschirm();
  Grafik::Rechteck(40, 40, 960, 200, Grafik::weiss, Grafik::leer, false);
  Grafik::Textaus(430, 90, Grafik::default_, Grafik::mittel, Grafik::gelb, Sprache::Tr("Hilfe"));
  Grafik::Rechteck(40, 200, 960, 960, Grafik::weiss, Grafik::leer, false);
  std::span<const intern::Hilfezeile> seite;
  if (n == HauptmenueHilfe) {
    seite = hauptmenueSeite;
  } else {
    for (const intern::Auswahlzeile& z : intern::Auswahlzeilen())
      if (z.hilfeseite == n) seite = z.hilfe;
  }
  for (const intern::Hilfezeile& z : seite) {
    Grafik::Textaus(95, z.y, Grafik::default_, Grafik::klein, Grafik::weiss, Sprache::Tr(z.text));
  }
  int32_t x = 0, y = 0;
  bool maus = true;
  {
    const events::WaitHint hinweis(events::HintAnyKey);
    Maustast::Warten(x, y, maus);
  }
  Grafik::LoescheBildschirm();
  events::ShowMouse();
}

}  // namespace Menue
