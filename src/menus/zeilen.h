// The selection menus as data: one row per menu with its title, its groups
// of boxes, its key hints and its help page. Init_Auswahl builds a menu from
// its row and Auswahlmenue walks it by the row; for the menu builders and
// the navigator of this module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "menus/punkte.h"

namespace Menue::intern {

// Which cursor keys move the highlight inside a group.
enum class Gang : uint8_t {
  Senkrecht,   // Down and Up, wrapping from the last item to the first
  Waagerecht,  // Right and Left, wrapping
  Raster,      // Right and Left inside a run, Down and Up from run to run, all wrapping
  Leiter,      // Down and Up without wrapping: the speed levels
};

// The first box of a group.
struct Kasten {
  int16_t x, y, breite, hoehe;
};
// How the boxes follow each other: proLauf to a run, each (dx, dy) from the
// one before; each run (ex, ey) from the one before.
struct Folge {
  int16_t proLauf, dx, dy, ex = 0, ey = 0;
};

// What --auswahl (and the page's address) calls a group and its items: the
// words the command line takes, one per item, as the German menu shows them,
// and the English menu's words where they differ (numbers read alike). Both
// are taken in either language; the chosen language's are shown.
struct Wahl {
  const char* name = nullptr;  // German, context "Auswahl"; nullptr: none
  std::span<const char* const> werte = {};
  std::span<const char* const> englisch = {};  // one per item; empty: as werte

  constexpr const char* Wort(size_t i, bool english) const {
    return english && !englisch.empty() ? englisch[i] : werte[i];
  }
};

// One group of boxes with one text line each.
struct Gruppe {
  Punkte punkte;
  int16_t markiert;  // the item marked when the menu is built
  Gang gang;
  Kasten kasten;
  Folge folge;
  int16_t tx, ty;  // where the text starts, from the box's top left
  // The text of item i (from 0), in the current language.
  std::string (*text)(int i);
  int16_t slot = 0;  // the parameter slot it fills, 1..6; 0 for none
  Wahl wahl = {};
  std::span<const int16_t> txJe = {};  // per item, where the texts do not stand in line
  std::span<const int16_t> tyJe = {};
};

// How a menu's groups are walked as a whole.
enum class Fuehrung : uint8_t {
  Einfach,  // one group of values
  Spalten,  // a row of headings (the first group) chooses the value column the keys move
  Dateien,  // two groups; Tab moves the keys between them, both highlights stay
  Tempo,    // the speed menu: the level follows the highlight
};

// A paragraph of a help page: its German text, with "|" where the German
// page breaks its lines, and the row of its first line; the next lines follow
// abstand apart. In another language the paragraph is set anew in the same
// rows, broken at blanks (Menue::Hilfeseite).
struct Absatz {
  int16_t y;
  const char* text;  // German, translated when shown
  int16_t abstand = 40;
};

struct Auswahlzeile {
  int16_t nr;
  const char* titel;  // German
  Fuehrung fuehrung;
  std::span<const Gruppe> gruppen;  // in the order of their items, from 2 on
  int16_t startgruppe;              // where the cursor keys start
  Hinweisstil stil;
  int16_t hilfeseite;  // its number for Zeige_Hilfe
  std::span<const Absatz> hilfe;

  // The first key-hint line; the groups' items lie below it.
  constexpr int16_t Hinweise() const { return gruppen.back().punkte.Danach(0).von; }
  // The group of item h, nullptr when h is none of the groups' items.
  constexpr const Gruppe* GruppeVon(int16_t h) const {
    for (const Gruppe& g : gruppen)
      if (g.punkte.Enthaelt(h)) return &g;
    return nullptr;
  }
};

std::span<const Auswahlzeile> Auswahlzeilen();
// The row of menu k, nullptr when there is none.
const Auswahlzeile* Zeile(int16_t k);

// Which hint line of a style stands for Return and which for Esc: 1 or 2
// lines after the first.
int16_t Return_Zeile(Hinweisstil stil);
int16_t Esc_Zeile(Hinweisstil stil);

}  // namespace Menue::intern
