// Busverf: stations on a bus or a ring; CSMA/CD, Token-Bus, Token-Ring.
#pragma once

#include <cstdint>
#include <vector>

namespace Busverf {

struct Stationsrec {
  int16_t nr = 0;
  int16_t x = 0, y = 0;  // bottom middle of the box
  int16_t groesse = 0;   // half the box width
  bool token = false;
  int16_t wartend = 0;   // units waiting to be sent
  int16_t gesendet = 0;  // units on the bus in the current transmission
};

// The bus: a band from BusLinks to BusRechts, rows BusOben..BusUnten; the
// stations' lines meet it in row BusMitte.
constexpr int16_t BusLinks = 100, BusRechts = 900, BusOben = 690, BusUnten = 710, BusMitte = 700;

// Richtung of a signal segment.
constexpr uint8_t hoch = 0, runter = 1, rechts = 2, links = 3;

// One straight piece of a transmission's band.
struct Signalrec {
  int16_t station = 0;
  int16_t kopf_x = 0, kopf_y = 0;
  int16_t schwanz_x = 0, schwanz_y = 0;
  bool schwanz_laeuft = false;
  bool kopf_laeuft = true;
  uint8_t richtung = runter;
  Signalrec* zweig1 = nullptr;
  Signalrec* zweig2 = nullptr;
  Signalrec* next = nullptr;
  Signalrec* prev = nullptr;
};

struct Kasten {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A block running along a ring connection line: the frame's copy toward a
// station, or the clearing of that copy.
struct Kopie {
  bool laeuft = false;
  bool fertig = false;
  int16_t vorn = 0;    // last row (column) drawn by the front
  int16_t hinten = 0;  // last row (column) drawn by the back
  int16_t start = 0;   // frame step at which the copy started
};
struct Loeschung {
  bool laeuft = false;
  bool fertig = false;
  int16_t stelle = 0;  // last row (column) cleared
};

// The frame of one Token-Ring transmission, one Rahmen_Schritt at a time.
struct Rahmen {
  int16_t sender = 0;
  int16_t w = 0;        // head position in degrees
  int16_t laenge = 1;
  int16_t j = 0;        // steps done
  int16_t phase = 0;    // 0 feeding, 1 clearing the sender's line, 2 end running
  int16_t leitung = 0;  // last row (column) of the sender's line cleared
  int16_t eingespeist = 0;    // steps in which the sender fed the frame
  int16_t leitung_ende = 0;   // step that found the sender's line cleared
  Kopie kopie[5];
  Loeschung loeschung[5];
  int16_t kopie_folge[4] = {0, 0, 0, 0};  // stations in the order their copies started
  int16_t kopien = 0;
  bool fertig = false;
};

struct Zustand {
  bool Modus_TokenBus = false, Modus_CSMA = false, Modus_Ring = false;
  Stationsrec Stationen[5];  // 1..4
  Signalrec* Signalliste = nullptr;
  int16_t Nachfolger[5] = {0, 3, 4, 2, 1};
  bool nach_Kollision = false;
  int16_t Kollision_A = 0, Kollision_B = 0;
  int16_t Los = 1;
  int16_t Zaehler = 0;
  bool gestartet = false;
  bool Ring_Ende = false;
  int16_t Winkel = 90;
  Kasten Anschluss[9];  // 1..8
  Rahmen rahmen;
  int16_t schritt = 0;  // 1..5: Warte_Zeit after every fifth bus step
  uint64_t takt = 0;    // CSMA/CD and Token-Bus: the bus steps begun, for the events
};
extern Zustand zustand;

// The run's state at a resting place as one value, for stepping's
// checkpoints: the module state with the signal list's segments in list
// order, their branches as places in that order (-1 for none).
struct Signalwert {
  Signalrec signal;  // its pointers unused
  int32_t zweig1 = -1, zweig2 = -1;
};
struct Stand {
  Zustand zustand;  // its signal list is null
  std::vector<Signalwert> signale;
};
Stand Sichern();
void Zuruecklegen(const Stand& s);

// The three visualisations; each runs until "Beenden".
void SteuerCSMA_CD();
void SteuerTokenBus();
void TokenRing();

// Common ground.
void Bus_Initialisieren();
void Stationen_Initialisieren();
void Netzbild_Zeichnen();
void Station_Zeichnen(int16_t i, bool aktiv);
void Warteschlange_Zeichnen(int16_t i);
void Ringschlange_Zeichnen(int16_t i);
void Token_Zeigen(int16_t i);
void Token_Loeschen(int16_t i);
Signalrec* Signal_Erzeugen(int16_t x, int16_t y, uint8_t richtung, int16_t station);
void Signale_Bewegen();
void Signal_Entfernen(Signalrec* s);
void Signale_Freigeben();
// Whether any segment of the list belongs to station i.
bool Station_Sendet(int16_t i);
// Whether a signal shows on the bus itself (not only on a drop line).
bool Bus_Zeigt_Signal();

// CSMA/CD.
void Sendung_Planen();
void Kollision_Pruefen();
// The first pair of colliding heads in list order, or false.
bool Kollision_Finden(Signalrec*& p, Signalrec*& r);
void Kollision_Behandeln(int16_t a, int16_t b);
// One step of the loop: plan, move, check.
void CSMA_Schritt();

// Token-Bus.
void TokenBus_Schritt();
void Token_Wandern(int16_t von, int16_t nach);
// The holder of the token, 0 when none.
int16_t Tokenhalter();
// Pause in ms per drawing step of the token's travel.
constexpr uint16_t Token_Pause = 1;

// Token-Ring.
void Token_Kreisen();
void Ring_Pruefen();
// The station that takes the token at the current Winkel, 0 when none.
int16_t Ring_Sender();
void Daten_Ankunft();
void Ring_Menue();
void Token_Zur_Station(int16_t s);
void Link_Bewegung(int16_t s, bool rahmen);
void Rahmen_Umlauf(int16_t s);
void Rahmen_Beginnen(int16_t s);
// One step of the frame's circle; sets rahmen.fertig at the last one.
void Rahmen_Schritt();
// A station's check angle on the ring: its ring angle minus 4.
int16_t Pruefwinkel(int16_t i);

}  // namespace Busverf
