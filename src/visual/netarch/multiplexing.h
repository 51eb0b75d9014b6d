// MULTIPLEXING: direct and multiplexed lines side by side.
#pragma once

#include <cstdint>
#include <vector>

namespace MULTIPLEXING {

// A terminal box (art 1) or a multiplexer point (art 2).
struct Endstelle {
  int16_t nr = 0;
  uint8_t art = 0;
  int16_t x = 0, y = 0;
  int16_t breite = 0, hoehe = 0;
  int16_t ax = 0, ay = 0;  // where lines attach and messages start and end
};

struct Multinachricht {
  int16_t ziel = 0;
  int16_t von = 0;      // table entry at the start of the current segment
  int16_t nach = 0;     // table entry at its end
  int16_t schritt = 0;  // hundredths of the segment
  int16_t radius = 0;
  Multinachricht* next = nullptr;
};

// A queue whose tail always points to an empty record with next nil.
struct Nachrichtenliste {
  Multinachricht* kopf = nullptr;
  Multinachricht* ende = nullptr;
};

// Screen pixels a drawn message covered (its circle; its letter is blank).
struct Flecken {
  int16_t x1, y1, x2, y2;
};

struct Zustand {
  Endstelle Direkt[7];      // 1..6
  Endstelle Gebuendelt[9];  // 1..6 terminals, 7 and 8 multiplexer points
  Nachrichtenliste Liste_direkt;
  Nachrichtenliste Liste_gebuendelt;
  std::vector<Flecken> geloescht;  // the messages erased in this step
  // The still picture (boxes, labels, lines) as a copy of the frame, taken
  // once it is drawn; the same for the whole run.
  std::vector<uint8_t> bild;
  int bildBreite = 0;
};
extern Zustand zustand;

// The run's state at a resting place as one value, for stepping's
// checkpoints: the messages of both lists. The still picture stays out (the
// set-up that a resumed run makes again draws and keeps the same).
struct Stand {
  std::vector<Multinachricht> direkt, gebuendelt;  // in list order, next unused
};
Stand Sichern();
void Zuruecklegen(const Stand& s);

// verkehr: item of selection menu 6, 2 "Niedrig", 3 "Mittel", 4 "Hoch".
void SteuerMulti(int16_t verkehr);

// The steps of the visualisation, for SteuerMulti and for tests.
void Multi_Initialisieren();
void Multi_Bild_Zeichnen();
void Leitungen_Zeichnen();
void Neues_Paar();
void Nachricht_Einfuegen(int16_t sender, int16_t empfaenger);
void Nachrichten_Bewegen();
void Nachrichten_Zeichnen(bool sichtbar);
void Listen_Freigeben();

// Steps between two new pairs for a traffic level: 12, 8 or 4.
int16_t Schritte_Pro_Paar(int16_t verkehr);
// Messages in a list, the empty tail record not counted.
int Anzahl(const Nachrichtenliste& liste);

}  // namespace MULTIPLEXING
