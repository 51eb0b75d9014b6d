// Vermitt: the switching network of four end stations and five switching
// nodes, its route tables, and the store-and-forward step engine that message
// switching and packet switching share. The model runs without the screen;
// the driver in vermitt.cpp wraps the step parts with the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "graphics/grafik.h"

namespace Vermitt {

constexpr int16_t Knotenzahl = 9;
constexpr int16_t Stationen = 4;
constexpr int16_t Unerreicht = 10000;
constexpr int32_t Hoechstschritte = 1000000;

// One message, packet or acknowledgement.
struct Nachrec {
  uint8_t art = 0;  // 0 data unit, 1 acknowledgement
  int16_t alter = 0;
  int16_t quelle = 0;
  int16_t ziel = 0;
  int16_t ort = 0;
  int16_t naechster = 0;  // 0: not on a link
  int16_t radius = 0;
  int16_t zeichen = 0;
  Nachrec* next = nullptr;  // creation list, then transit list
  uint8_t strom = 0;        // packet switching: the stream 1 or 2 a data unit belongs to, else 0
};
using PtoNachrec = Nachrec*;

struct Knotenrec {
  uint8_t art = 0;  // 0 end station, 1 switching node
  int16_t nr = 0;
  std::array<int16_t, Knotenzahl + 1> laenge{};  // [1..9], 0 = no link
  int16_t kapazitaet = 0;
  std::deque<PtoNachrec> speicher;  // first in, first out; holds no ownership
  int16_t belegt = 0;
  bool sendet = false;
  int16_t wartegrenze = 0;
  int16_t zeit = 0;
  int16_t versuch = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t groesse = 0;
  std::array<int16_t, Stationen + 1> entfernung{};  // [1..4]
  // The unit this node sent last and has no acknowledgement for yet: sending
  // it again is a resend, whatever the attempt counter says (an accepted
  // unit restarts that counter). For the sentences only.
  const Nachrec* offen = nullptr;
};

// A data unit that reached its destination, in the order of delivery.
struct Ablieferung {
  int32_t schritt = 0;
  int16_t station = 0;
  int16_t k = 0;  // units delivered there before this one
  int16_t zeichen = 0;
  int16_t quelle = 0;
  uint8_t strom = 0;
};

// What happened to a unit at a node, for tests and inspection.
enum class Ereignisart : uint8_t { Gesendet, Angenommen, Abgewiesen, Abgeliefert, Quittiert };
struct Ereignis {
  int32_t schritt = 0;
  Ereignisart art = Ereignisart::Gesendet;
  int16_t knoten = 0;  // where it happened: the sender, or the node reached
  int16_t von = 0;     // the unit's ort: the node it came from
  int16_t nach = 0;    // the unit's naechster (Gesendet: the hop chosen)
  int16_t quelle = 0;
  int16_t ziel = 0;
  int16_t zeichen = 0;
  int16_t versuch = 0;  // the sender's attempt counter (Gesendet)
  uint8_t strom = 0;
};

struct Zustand {
  std::array<Knotenrec, Knotenzahl + 1> Knoten{};  // [1..9]
  PtoNachrec Unterwegs = nullptr;
  std::array<int16_t, Stationen + 1> Angekommen{};
  std::array<int16_t, Stationen + 1> Richtung{};
  bool Paketmodus = false;
  int16_t Sender1 = 0;
  int16_t Sender2 = 0;
  int16_t stroeme = 0;  // packet streams of the run; with two, a packet is named with its stream

  // The one owner of every unit record of the run. Stores and the transit
  // list only point into it; a record leaves it once nothing points to it.
  std::vector<std::unique_ptr<Nachrec>> einheiten;

  // The list last written in each sending station's box. Its first line is
  // wider than the square a redraw clears, so a list that changes is first
  // written again in black.
  std::array<std::string, Stationen + 1> Liste{};

  int32_t schritt = 0;                   // the step being run
  std::vector<Ablieferung> geliefert;    // deliveries of the run
  size_t gezeichnet = 0;                 // deliveries drawn so far
  bool protokoll = false;                // record Ereignisse
  std::vector<Ereignis> ereignisse;
};
extern Zustand zustand;

// The run's state at a resting place as one value, for stepping's
// checkpoints: the module state with the units as values, and where stores,
// the transit list and the nodes' open units point as places among them (-1
// for none). Every field of Zustand, Knotenrec and Nachrec is copied by
// Sichern and put back by Zuruecklegen (a test jumps through every item).
struct Stand {
  Zustand zustand;  // without units: stores and lists empty, no open units
  std::vector<Nachrec> einheiten;  // next unused
  std::vector<int32_t> folgende;   // each unit's next
  std::array<std::vector<int32_t>, Knotenzahl + 1> speicher;
  std::array<int32_t, Knotenzahl + 1> offen{};  // each node's Knotenrec::offen
  int32_t unterwegs = -1;
};
Stand Sichern();
void Zuruecklegen(const Stand& s);

// Frees every unit of the run and empties stores and lists.
void Alles_Freigeben();
// Frees everything and starts an empty run: creation list empty, step 0.
void Lauf_Beginnen();

// Network, route tables, next hop.
void Netz_Initialisieren();
int16_t Naechster_Knoten(int16_t knoten, int16_t ziel);

// Unit creation.
void Nachrichten_Erzeugen(int16_t anzahl);
void Einheiten_Erzeugen(int16_t quelle, int16_t ziel, int16_t anzahl, uint8_t art,
                        bool zeichenart);

// The step parts, in the order the driver calls them.
void Sendungen_Starten();
void Alter_Erhoehen();
void Ankuenfte_Bearbeiten();
void Zeiten_Erhoehen();
// One step of the model alone: counts the step and runs the four parts.
void Modellschritt();

// Sets up a run without drawing: the units of one run of Vermittlung and the
// network, ready for its first step.
void Lauf_Aufbauen(bool nachrichten, int16_t anzahl, int16_t s1, int16_t e1, int16_t p1,
                   int16_t s2, int16_t e2, int16_t p2);

// Unit helpers.
bool Auf_Transitliste(const Nachrec* u);

// The text of a sending station's store: first number, then ",digit" for
// each further unit, cut to 9 characters.
std::string Speichertext(const Knotenrec& k);
// The colour of a data unit: tuerkis for packets of Sender1, else gelb.
Grafik::Farbtyp Einheitenfarbe(const Nachrec& u);

// Drawing (vermitt.cpp).
void Netz_Zeichnen();
void Einheiten_Zeichnen(bool sichtbar);
void Ablieferung_Zeichnen(const Ablieferung& a);
void Titel_Zeichnen(bool nachrichten);

// The run driver.
void Vermittlung(bool nachrichten, int16_t anzahl, int16_t s1, int16_t e1, int16_t p1,
                 int16_t s2, int16_t e2, int16_t p2);

}  // namespace Vermitt
