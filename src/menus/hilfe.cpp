// Key-hint lines under the menus and the help pages behind F1.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "menus/zeilen.h"
#include "platform/events/events.h"
#include "pacing/maustast.h"
#include "platform/fonts/fonts.h"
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
const intern::Absatz hauptmenueSeite[] = {
    {310, Sprache::TrNoop("Das Anfangsbild des Pulldownmenüs besteht nur aus der Kopfzeile.")},
    {350, Sprache::TrNoop("Innerhalb dieser können Sie sowohl mit der Maus als auch mit den|"
                          "Pfeiltasten (links/rechts) einen Oberbegriff auswählen. Durch |"
                          "Drücken der <Return>-Taste werden Unterpunkte sichtbar gemacht,|"
                          "die je eine Visualisierung darstellen. Über die Pfeiltasten|"
                          "(hoch/runter) kann eine davon ausgewählt und mittels <Return>|"
                          "gestartet werden. <Esc> schließt die offene Unterpunktliste und|"
                          "durch ein zweites Betätigen dieser Taste wird das Programm|"
                          "beendet.")},
};

// The German lines of a paragraph, as the German page breaks them.
std::vector<std::string> Deutsche_Zeilen(const char* text) {
  std::vector<std::string> zeilen(1);
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '|')
      zeilen.emplace_back();
    else
      zeilen.back() += *c;
  }
  return zeilen;
}

// A text broken at blanks into lines of at most breite characters; a word
// longer than that stands alone.
std::vector<std::string> Umbrechen(const std::string& text, size_t breite) {
  std::vector<std::string> zeilen;
  std::string zeile;
  size_t i = 0;
  while (i < text.size()) {
    const size_t ende = std::min(text.find(' ', i), text.size());
    const std::string wort = text.substr(i, ende - i);
    i = ende + 1;
    if (wort.empty()) continue;
    if (!zeile.empty() && fonts::CharCount(zeile) + 1 + fonts::CharCount(wort) > breite) {
      zeilen.push_back(zeile);
      zeile.clear();
    }
    zeile += (zeile.empty() ? "" : " ") + wort;
  }
  if (!zeile.empty()) zeilen.push_back(zeile);
  return zeilen;
}

// The paragraphs of page n: the main menu's, or those of the selection menu
// whose row names that page.
std::span<const intern::Absatz> Absaetze(int16_t n) {
  if (n == HauptmenueHilfe) return hauptmenueSeite;
  for (const intern::Auswahlzeile& z : intern::Auswahlzeilen())
    if (z.hilfeseite == n) return z.hilfe;
  return {};
}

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

std::vector<Hilfezeile> Hilfeseite(int16_t n) {
  std::vector<Hilfezeile> seite;
  const bool deutsch = Sprache::Aktuell() == Sprache::Kennung::De;
  for (const intern::Absatz& a : Absaetze(n)) {
    const std::vector<std::string> de = Deutsche_Zeilen(a.text);
    std::vector<std::string> zeilen = deutsch ? de : Umbrechen(Sprache::Tr(a.text), Hilfebreite);
    // One line a row of the German paragraph, empty where the text has ended.
    if (zeilen.size() < de.size()) zeilen.resize(de.size());
    for (size_t k = 0; k < zeilen.size(); ++k)
      seite.push_back({static_cast<int16_t>(a.y + a.abstand * static_cast<int16_t>(k)), zeilen[k]});
  }
  return seite;
}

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
  for (const Hilfezeile& z : Hilfeseite(n))
    Grafik::Textaus(95, z.y, Grafik::default_, Grafik::klein, Grafik::weiss, z.text);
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
