// A run's whole state as one value: what stepping keeps at a checkpoint and
// puts back to resume the run there. It is taken at a resting place of the
// visualisation (Vgeschw::Ruhepunkt), where nothing of the run lives on the
// call stack: the kernel's settings and frame, the selection parameters and
// the speed menu, the speed level, the step counter, the services' generator,
// pointer nesting, wait hint and tape position, the events reported so far,
// and the module state of the visualisation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "menus/menue.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"

namespace shell {

struct Visualisation;

// A visualisation's module state as stepping keeps it: its row in the table
// (shell/visualisations.cpp) names one of these, or none for a run that
// re-runs from its start.
struct Modulstand {
  std::shared_ptr<const void> (*sichern)();
  void (*zuruecklegen)(const void* stand);
  size_t (*bytes)(const void* stand);
};
// Synchronous, asynchronous, unequal clocks (Rech_Syn); message and packet
// switching (Vermitt); Multiplexing; Token-Bus, CSMA/CD, Token-Ring (Busverf).
extern const Modulstand SyncStand, NetzStand, MultiplexStand, BusStand;

// One row of the frame, run-length coded; shared between checkpoints whose
// row did not change.
using Zeile = std::shared_ptr<const std::vector<uint8_t>>;

// The frame of the checkpoint taken last, kept whole, so that the next one
// codes only the rows that changed since.
struct Vorlage {
  std::vector<uint8_t> pixel;
  std::vector<Zeile> zeilen;
  int breite = 0, hoehe = 0;
};

struct Stand {
  uint64_t schritt = 0;  // Warte_Zeit calls made (Vgeschw::zustand.schritte)
  bgi::Snapshot einstellungen;  // the kernel without its frame
  std::vector<Zeile> zeilen;    // the frame, one coded row each
  int breite = 0;
  int16_t parameter[6] = {};
  Menue::Liste aktuell = Menue::Liste::arbeit;
  int16_t tempoMarkiert = 0;  // the speed menu's marked item, 0 for none
  int16_t stufe = 6;
  events::RunPoint dienste;
  uint64_t ereignisse = 0;  // events reported so far
  std::shared_ptr<const void> modul;  // the visualisation's module state, null for none
  size_t bytes = 0;  // what its module state holds
  size_t eigen = 0;  // stepping's count: what it holds beyond the checkpoint before it
};

// Whether v's run has resting places and a module state to keep (its row
// names a Modulstand; the short conversion runs have neither: they re-run
// from their start).
bool HatStand(const Visualisation& v);
// The state now; rows equal to the template's are shared, and the template
// becomes this state's frame.
std::unique_ptr<Stand> Nehmen(const Visualisation& v, Vorlage& vorlage);
// Puts s back (the template becomes its frame). The run's events become
// those up to s (their listeners told); false when the list of events is
// not whole then (see Erklaerung::Stellen).
bool Einsetzen(const Visualisation& v, const Stand& s, Vorlage& vorlage);
// The bytes s holds beyond rows shared with vorher (nullptr: all its rows).
size_t Bytes(const Stand& s, const Stand* vorher);

}  // namespace shell
