// Menue: menu items, the pull-down main menu, the selection menus, the
// function-key bar and the help pages.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "menus/punkte.h"

namespace Menue {

// One menu item. Items form singly linked lists in ascending nr; each record
// owns the rest of its list through next, so dropping the head frees it all.
struct Menuepunkt {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // box, bounds included
  int16_t text_x1 = 0, text_y1 = 0;
  int16_t text_x2 = 0, text_y2 = 0;  // 0, 0 without a second line
  std::string zeile1;
  std::string zeile2 = " ";
  int16_t nr = 0;
  bool markiert = false;
  std::unique_ptr<Menuepunkt> next;
  uint8_t art = 0;  // 0 box + one line, 1 box + two lines, 2 text only
  int16_t rechts = 0, links = 0, runter = 0, hoch = 0;
};

// One visualisation in the main menu: the heading it stands under (1..4)
// and its label of one or two lines, each placed from the box's top left.
struct Hauptpunkt {
  int16_t rubrik;
  const char* zeile1;  // German, translated when built
  int16_t tx1, ty1;
  const char* zeile2 = nullptr;  // nullptr for a label of one line
  int16_t tx2 = 0, ty2 = 0;
};

// Which list drawing, searching and the hit test walk.
enum class Liste : uint8_t { arbeit, tempo };

using Dateiwahl = void (*)(int16_t menue, int16_t datei);
using Messreihe_Haken = void (*)(int16_t menue, int16_t spalte, const std::string& auswahl);

struct Zustand {
  std::unique_ptr<Menuepunkt> arbeitsliste;  // rebuilt by every menu and bar
  std::unique_ptr<Menuepunkt> tempoliste;    // the speed menu, kept for the run
  Liste aktuell = Liste::arbeit;
  int16_t parameter[6] = {};  // slots 1..6
  // The main menu's visualisations, items ErsterHauptpunkt.. in this order.
  std::span<const Hauptpunkt> hauptpunkte;
  // The slots each selection menu (not the speed menu) left when it was last
  // confirmed in this run (or preset), by menu; none before: F2 there marks
  // them again.
  std::map<int16_t, std::vector<int16_t>> zuletzt;
  Dateiwahl dateiwahl = nullptr;  // see Setze_Dateiwahl
  Messreihe_Haken messreihe = nullptr;  // F5, see Setze_Messreihe
};
extern Zustand zustand;

// ---- Items and lists ----
void Init_menue();
// Frees both lists; the shell calls it at shutdown.
void Ende_menue();
void Neue_Liste();
// The head of the current list (nullptr when it is empty).
Menuepunkt* Aktuelle_Liste();
void Setze_Punkt(Menuepunkt& p, bool markiert, uint8_t art, int16_t x1, int16_t y1, int16_t x2,
                 int16_t y2, int16_t nr, const std::string& zeile1, int16_t text_x1,
                 int16_t text_y1, const std::string& zeile2, int16_t text_x2, int16_t text_y2,
                 int16_t rechts, int16_t links, int16_t hoch, int16_t runter);
void Zeichne_Punkte(int16_t von, int16_t bis);
// Number of the first item whose box holds (x, y), 0 for none; p ends on it.
int16_t Punkt_An(int32_t x, int32_t y, Menuepunkt*& p);
// One poll without waiting: a click (click true) or a key as character and
// scan code; x = y = 0 for nothing.
void Abfrage(int32_t& x, int32_t& y, bool& click);
void Loesche_Bereich(int16_t a, int16_t b);
// p ends on item a; unchanged when there is no such item.
void Finde_Punkt(Menuepunkt*& p, int16_t a);
// p ends on the first marked item from the first nr >= a on; on the last item
// when none is marked; nullptr only for an empty list.
void Finde_Markiert(Menuepunkt*& p, int16_t a);
void Markiere(Menuepunkt*& p, int16_t a);

// ---- Key hints and help pages ----
// Fills p (already linked by the caller) with the first hint of the style and
// appends the others.
void Tastenhinweise(int16_t stil, int16_t n, Menuepunkt* p);
void Zeige_Hilfe(int16_t n);
// The lines of help page n (the main menu's or a selection menu's; none for
// another n) in the current language, each with its
// row: the German lines as they stand, or each paragraph set anew in the
// German paragraph's rows (an empty line where it has ended sooner).
struct Hilfezeile {
  int16_t y;
  std::string text;
};
constexpr size_t Hilfebreite = 68;  // characters a line has room for
std::vector<Hilfezeile> Hilfeseite(int16_t n);

// ---- Parameter slots and selection menus ----
// Parameter slots 1..6; 0 for any other argument.
int16_t Hole_Param(int16_t n);
void Init_Auswahl(int16_t k);
void Auswahlmenue(int16_t& id);
// Remembers the slots of menu k as its values last used (its F2 offers them).
void Merke_Zuletzt(int16_t k);
// Told which file (1..12) is marked in a file menu (8 or 9) when it opens and
// whenever the mark moves, so that someone can say what choosing it means.
void Setze_Dateiwahl(Dateiwahl f);  // nullptr: nobody

// ---- Presets (command line, the page's address) ----
// The speed level 2..11, with the speed menu's highlight on it.
void Setze_Tempo(int16_t stufe);
// Reads "a,b,c", the values of selection menu k as the German or the English
// menu shows them, in its order (fewer values leave the rest as the menu
// starts); false with a reason in the current language.
bool Lies_Auswahl(int16_t k, const std::string& text, std::vector<int16_t>& punkte,
                  std::string& fehler);
// Marks those items in menu k (just built by Init_Auswahl) and fills the
// slots as a confirmed menu does.
void Setze_Auswahl(int16_t k, const std::vector<int16_t>& punkte);
// The slots of menu k as such a text, in German ("" when they hold none).
std::string Auswahl_Text(int16_t k);
// The values' order and choices in the current language, for --help.
std::string Auswahl_Reihenfolge(int16_t k);
// One value column of a selection menu as --auswahl takes it: its name, its
// first item and the values its items show, in screen order.
struct Auswahlspalte {
  const char* name;  // German, for Tr("Auswahl", name)
  int16_t von;
  std::vector<const char*> werte;
};
// The columns of menu k in --auswahl order; empty for a menu without values.
const std::vector<Auswahlspalte>& Auswahl_Spalten(int16_t k);

// F5 in a selection menu asks for the measured series of its highlighted
// setting: menue is the menu, spalte its column (1.. in --auswahl order),
// auswahl every column's marked value as --auswahl writes them. Set by the
// entry file; nullptr: F5 does nothing.
void Setze_Messreihe(Messreihe_Haken h);

// ---- Main menu ----
// The visualisations of the main menu, grouped by heading; the shell hands
// them in once at start, and Init_Pulldown numbers them from ErsterHauptpunkt.
void Setze_Hauptpunkte(std::span<const Hauptpunkt> punkte);
void Init_Pulldown(int16_t arg);
void Pulldownmenue(int16_t& id);

// ---- Function-key bar of the visualisations (types 1, 2, 3) ----
void Init_Menbalken(int16_t typ);
// Non-blocking poll: arg in = bar type, out = 1 when an action waits in slot 1.
void Menuebalken(int16_t& arg);
// "+" or "-": one speed step, keeping the speed menu's highlight in step.
void Tempo_Taste(char taste);
// One poll of bar 3 during a run: "Pause" waits here until F3; true on "Beenden".
bool Balken_Beenden();
// After a run with bar 3: the picture stays until "Beenden"; "Pause" means nothing then.
void Warte_Auf_Beenden();

}  // namespace Menue
