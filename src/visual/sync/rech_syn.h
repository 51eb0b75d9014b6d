// Rech_Syn: synchronous and asynchronous transmission, errors from unequal clocks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/events/events.h"
#include "visual/waechter.h"

namespace Rech_Syn {

void Synchron();
void Asynchron(int16_t geschwindigkeit, int16_t paritaet, int16_t datenbits, int16_t stoppbits);
void Ohnesynchron(int16_t k);

// ---- The signal line: a ring of cells, one per 10-unit slice and step ----

struct Zelle {
  uint8_t Wert = 2;       // 0, 1, or 2 for no signal
  int16_t Zaehler = 1;    // place in the clock period, 1 = first slice
  Zelle* aelter = nullptr;
  Zelle* neuer = nullptr;
  bool Datenbit = false;  // only such slices are taken over by the receiver
};

// What was last tapped from the sender's line; it reaches the receiver.
struct Kanalwert {
  uint8_t Wert = 2;
  bool Datenbit = false;
  bool operator==(const Kanalwert&) const = default;
};

// Builds a hatched line of whole periods counted from its newest cell.
void ErzeugeLeitung(int16_t anzahl, int16_t periode, Zelle*& leitung);
// Frees every cell; the line becomes null. A null line is left alone.
void ZerstoereLeitung(Zelle*& leitung);
void SendeSchritt(Zelle*& leitung, uint8_t wert, bool datenbit, int16_t periode);
// art 0: plain, 1: prints taken bits, 2: counts samples without change.
void EmpfangsSchritt(int16_t periode, Zelle*& leitung, Kanalwert kanal, uint8_t art,
                     bool synchronisiere, int16_t& laufzahl);
void ZeichneLeitung(int16_t grenze, Zelle* leitung, Kanalwert& kanal, bool senderleitung);
void ZeigeKanal(Kanalwert& kanal, Zelle* zelle);

// The period boundaries that ZeichneLeitung visits, newest first: x is the
// left edge of the oldest cell p of each period (p's older neighbour starts
// the next older period).
void Grenzen(int16_t grenze, Zelle* leitung, bool senderleitung,
             const std::function<void(int32_t x, Zelle* p)>& besuch);

// ---- Synchron ----

// The bit chooser with stuffing; it counts the bits as they go on the line.
struct Stopfen {
  int8_t vorher = -1;   // previous bit, -1 for none
  int8_t aktuell = -1;  // current bit, -1 for none
  int8_t wartend = -1;  // bit held back behind a stuffed bit, -1 for none
  int16_t gleich = 0;   // equal bits in a row, less one
};
struct Bit {
  uint8_t Wert = 0;
  bool Datenbit = true;  // false for a stuffed bit
};
uint8_t Zufallsbit();
Bit NaechstesBit(Stopfen& s, const std::function<uint8_t()>& zufall = Zufallsbit);

constexpr std::array<uint8_t, 8> Flagge = {0, 1, 1, 1, 1, 1, 1, 0};

// Steps from the sender's newest cell to the tap of the channel (x 350 on
// cells of 10 units): a bit sent in step s reaches the receiver in s + 35.
constexpr int16_t Abgriff = 35;

// ---- Asynchron ----

struct Eintrag {
  uint8_t Wert = 2;
  bool Datenbit = false;
};
// Entry i (1..12) of the frame is Rahmen[i - 1].
using Rahmen = std::array<Eintrag, 12>;

int32_t Baud(int16_t geschwindigkeit);     // item 6..11
char Paritaetsbuchstabe(int16_t paritaet);  // item 12..14: 'E', 'O', 'N'
int16_t Bitperiode(int32_t baud);           // steps per bit of the sender
uint8_t Paritaetsbit(int16_t einsen, char paritaet);
// Fills the frame for n data bits; entries not used keep what they hold.
void FuelleRahmen(Rahmen& r, int16_t n, char paritaet, int16_t stoppbits,
                  const std::function<uint8_t()>& zufall = Zufallsbit);
std::string Protokolltext(int32_t baud, char paritaet, int16_t n, int16_t stoppbits);
int32_t ZiffernX(int16_t eintrag);  // digit of an entry in the frame display
int32_t MarkerX(int16_t eintrag);   // its "^" below

// ---- Ohnesynchron ----

int16_t Prozent(int16_t k);
std::string Differenztext(int16_t prozent);
// The alternating sender: every bit 20 steps, starting with 1.
void WechselSchritt(Zelle*& leitung, bool& umschalter);

// ---- Module state ----

// The action left after a pause: the pause key's scan code, which no bar
// action uses, so that the pause is not taken again.
constexpr int16_t AktionNachPause = events::ScanF3;

enum class Phase : uint8_t { leerlauf, startflagge, daten, stoppflagge, senden, auslauf, ende };

// What the receiver of Asynchron has taken of the character so far, for the
// sentences.
struct Abtastung {
  bool imZeichen = false;
  int16_t bits = 0;    // entries taken with a data mark: data bits, then parity
  int16_t einsen = 0;  // ones among the data bits taken
};

struct Zustand {
  Zelle* sender = nullptr;
  Zelle* empfaenger = nullptr;
  Kanalwert kanal;
  int16_t Ausgabespalte = 1;  // column of the next printed received bit
  int16_t laufzahl = 0;       // the difference gauge
  int16_t aktion = 0;         // last bar action
  Phase phase = Phase::leerlauf;

  // Synchron
  int16_t flaggenbit = 1;  // 1..8
  Stopfen stopfen;
  bool neuesBit = true;    // choose a bit before the next step
  Bit bit;
  bool datenImKanal = false;  // a data bit has reached the channel (for the sentences)

  // Asynchron
  int32_t baud = 1200;
  char paritaet = 'O';
  int16_t n = 8;
  int16_t stoppbits = 2;
  int16_t P = 39;
  Rahmen rahmen;
  int16_t eintrag = 1;  // the entry being sent
  bool scharf = true;   // start detection armed
  Abtastung abtastung;

  // Ohnesynchron
  int16_t prozent = 0;
  int16_t periode = 20;
  bool umschalter = false;
  int16_t letzterWert = -1;  // the value the receiver took last, -1 for none yet
};
extern Zustand zustand;

// Frees both lines of the module state.
void Freigeben();

// The run's state at a resting place as one value, for stepping's
// checkpoints: the module state with both lines' cells, newest first.
struct Zellwert {
  uint8_t Wert;
  bool Datenbit;
  int16_t Zaehler;
};
struct Stand {
  Zustand zustand;  // its lines are null
  std::vector<Zellwert> sender, empfaenger;
};
Stand Sichern();
void Zuruecklegen(const Stand& s);


// Set-up and one animation step of each visualisation, for the entry points
// and for tests. A step returns false once the visualisation has ended (both
// lines are then freed).
void SynchronAufbau();
bool SynchronTakt();
void AsynchronAufbau(int16_t geschwindigkeit, int16_t paritaet, int16_t datenbits,
                     int16_t stoppbits);
bool AsynchronTakt();
void OhnesynchronAufbau(int16_t k);
bool OhnesynchronTakt();

}  // namespace Rech_Syn
