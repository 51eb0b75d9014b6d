// The item numbers the menus leave in the parameter slots, by name: the
// selection menus, the groups of items in each, the function-key bars and
// their buttons, the key-hint styles. The menu rows are numbered from these
// (auswahl_zeilen.cpp), and the visualisations map a slot through them, never
// through a bare number.
#pragma once

#include <cstdint>

namespace Menue {

// A group of items with consecutive numbers: a column of values, a row of
// headings.
struct Punkte {
  int16_t von = 0;     // the first item's number
  int16_t anzahl = 0;  // how many

  constexpr int16_t bis() const { return static_cast<int16_t>(von + anzahl - 1); }
  constexpr bool Enthaelt(int n) const { return n >= von && n <= bis(); }
  // The i-th item, from 0, and back.
  constexpr int16_t Punkt(int i) const { return static_cast<int16_t>(von + i); }
  constexpr int Index(int n) const { return n - von; }
  // Which of the group item n is, counted from 1 as the menu shows it.
  constexpr int16_t Nummer(int n) const { return static_cast<int16_t>(n - von + 1); }
  // The next group, of n items, numbered on from this one.
  constexpr Punkte Danach(int16_t n) const { return {static_cast<int16_t>(bis() + 1), n}; }
};

// Item 1 of every selection menu is its title; the first group starts at 2.
constexpr Punkte Titel{1, 1};

// ---- The selection menus (Init_Auswahl, Auswahlmenue) ----
enum Auswahlnummer : int16_t {
  Tempomenue = 1,
  Protokollmenue = 2,
  Taktmenue = 3,
  Nachrichtenmenue = 4,
  Paketmenue = 5,
  Verkehrsmenue = 6,
  Abtastmenue = 7,
  Speichermenue = 8,
  Lademenue = 9,
};

// Menu 1: item k is speed level k.
namespace Tempo {
constexpr Punkte Stufen = Titel.Danach(10);  // "10 %" .. "100 %"
}  // namespace Tempo

// Menu 2, the asynchronous protocol.
namespace Protokoll {
constexpr Punkte Koepfe = Titel.Danach(4);
constexpr Punkte Geschwindigkeit = Koepfe.Danach(6);  // 300 .. 9600 baud, doubling
constexpr Punkte Paritaet = Geschwindigkeit.Danach(3);
constexpr int16_t Gerade = Paritaet.Punkt(0), Ungerade = Paritaet.Punkt(1),
                  Keine = Paritaet.Punkt(2);
constexpr Punkte Datenbits = Paritaet.Danach(3);   // 6, 7, 8
constexpr Punkte Stoppbits = Datenbits.Danach(2);  // 1, 2
}  // namespace Protokoll

// Menu 3: the clock difference, +5 .. +40 % in the upper row, -5 .. -40 % below.
namespace Takt {
constexpr Punkte Differenzen = Titel.Danach(16);
constexpr int16_t ProReihe = 8;
}  // namespace Takt

// Menu 4: item i (from 0) is i + 1 messages.
namespace Nachrichten {
constexpr Punkte Anzahl = Titel.Danach(4);
}  // namespace Nachrichten

// Menu 5, packet switching: stations DEE 1 .. DEE 4, packet counts 1 .. 5.
namespace Paket {
constexpr Punkte Koepfe = Titel.Danach(6);
constexpr Punkte Sender1 = Koepfe.Danach(4);
constexpr Punkte Empfaenger1 = Sender1.Danach(4);
constexpr Punkte Pakete1 = Empfaenger1.Danach(5);
constexpr Punkte Sender2 = Pakete1.Danach(5);  // the fifth is "Keiner"
constexpr int16_t Keiner = Sender2.bis();
constexpr Punkte Empfaenger2 = Sender2.Danach(4);
constexpr Punkte Pakete2 = Empfaenger2.Danach(5);
}  // namespace Paket

// Menu 6, the traffic of the multiplexing.
namespace Verkehr {
constexpr Punkte Aufkommen = Titel.Danach(3);
constexpr int16_t Niedrig = Aufkommen.Punkt(0), Mittel = Aufkommen.Punkt(1),
                  Hoch = Aufkommen.Punkt(2);
}  // namespace Verkehr

// Menu 7: item i (from 0) is 5 (i + 1) samples.
namespace Abtastung {
constexpr Punkte Anzahl = Titel.Danach(12);
}  // namespace Abtastung

// Menus 8 and 9, the sample files: "Datei 1" .. "Datei 12", then "Ja" and "Nein".
namespace Datei {
constexpr Punkte Dateien = Titel.Danach(12);
constexpr Punkte JaNein = Dateien.Danach(2);
constexpr int16_t Ja = JaNein.Punkt(0), Nein = JaNein.Punkt(1);
}  // namespace Datei

// ---- The main menu ----
// Items 1..4 are the headings; the visualisations follow from 5 on.
enum Rubrik : int16_t {
  Synchronisation = 1,
  Vermittlungstechnik = 2,
  Netzarchitektur = 3,
  Signalumwandlung = 4,
};
constexpr Punkte Rubriken{Synchronisation, 4};
constexpr int16_t ErsterHauptpunkt = Rubriken.bis() + 1;
// Help pages 1..9 are the selection menus'; this one is the main menu's.
constexpr int16_t HauptmenueHilfe = 10;

// ---- The function-key bars (Init_Menbalken, Menuebalken) ----
enum Balkentyp : int16_t { Synchronbalken = 1, Asynchronbalken = 2, Standardbalken = 3 };
// What a bar leaves in slot 1: its buttons' numbers, from the left.
namespace Synchronknopf {
constexpr int16_t Startbyte = 1, Pause = 2, Stoppbyte = 3, Beenden = 4;
}  // namespace Synchronknopf
namespace Asynchronknopf {
constexpr int16_t Signal = 1, Pause = 2, Beenden = 3;
}  // namespace Asynchronknopf
namespace Knopf {
constexpr int16_t Pause = 1, Beenden = 2;
}  // namespace Knopf

// ---- The key-hint lines under the menus (Tastenhinweise) ----
enum Hinweisstil : int16_t {
  Visualisierungsstil = 1,  // selection menus 2..7
  Speicherstil = 2,         // menu 8
  Hauptmenuestil = 3,       // the main menu's pair side by side
  Ladestil = 4,             // menu 9
  Tempostil = 5,            // the speed menu
};

}  // namespace Menue
