// Erklaerung: the events a visualisation reports as they happen in its model,
// in words. A visualisation reports a kind with the values involved; the
// sentence is made from the kind's format only when someone asks for it, so a
// run that nobody reads events from pays for little more than a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/events/events.h"

namespace Erklaerung {

// One kind of event: the word written as "art", and the German sentence with
// {name} where a value goes. A visualisation keeps its kinds in one table, so
// a translator finds one entry per kind.
struct Art {
  const char* name;
  const char* format;
};

// A named value: a number, or a fixed text (text != nullptr) that the
// visualisation keeps in a table of its own, such as a place's name.
struct Wert {
  const char* name = "";
  int32_t zahl = 0;
  const char* text = nullptr;
};
constexpr Wert Zahl(const char* name, int32_t zahl) { return Wert{name, zahl, nullptr}; }
constexpr Wert Text(const char* name, const char* text) { return Wert{name, 0, text}; }

constexpr int MaxWerte = 12;
constexpr size_t Behalten = 10000;

struct Ereignis {
  // The picture that first shows it: the pauses of the run so far, from 1
  // (what stepping in the pause counts), not a step of the model.
  uint64_t schritt = 0;
  // The model's own step, for a model that counts its steps (switching, the
  // bus methods); 0 for one that does not.
  uint64_t modellschritt = 0;
  const Art* art = nullptr;
  Wert werte[MaxWerte]{};
  uint8_t anzahl = 0;
  bool wiederholt = false;  // reported again while a run is replayed
};

// The sentence: the kind's format with the values filled in (an unknown name
// stays as written). Format and fixed texts go through the translator first;
// a fixed text's own names are filled in as well ("Paket {nr}").
std::string Satz(const Ereignis& e);
// A value as the event file writes it: a number, or a fixed text in German
// with its own names filled in.
std::string Textwert(const Ereignis& e, const Wert& w);
// The value of that name, or nullptr.
const Wert* Finde(const Ereignis& e, const char* name);

// Called for every event as it is reported, and when a run starts.
class Zuhoerer {
 public:
  virtual ~Zuhoerer() = default;
  virtual void Gemeldet(const Ereignis& e) = 0;
  virtual void LaufBeginnt(bool /*wiederholung*/) {}
  // Stepping jumped: the run's events are now its first anzahl (counted
  // from 0), and Ereignisse() holds the newest of them. By default the
  // listener starts again (LaufBeginnt(true)) and gets every event kept,
  // marked wiederholt.
  virtual void Gestellt(uint64_t anzahl);
  // What the screen waits for now, translated; "" when the wait ended.
  virtual void Wartet(const std::string& /*hinweis*/) {}
};
void Anmelden(Zuhoerer* z);
void Abmelden(Zuhoerer* z);

// The module's state: the events of the current run and who hears them.
struct Zustand {
  // The newest events, up to 2 * Behalten: the list (the newest Behalten)
  // and the ones before, so that going back keeps the list whole.
  std::deque<Ereignis> bekannt;
  // Events taken back by a jump back, the next first: a replay reports them
  // again, a jump forth brings them back.
  std::deque<Ereignis> zukunft;
  uint64_t anzahl = 0;
  uint64_t basis = 0;  // pauses made before the run started
  bool wiederholung = false;
  bool lauf = false;
  bool stumm = false;
  bool verwerfen = false;  // see SetzeVerwerfen
  bool gefragt = false;    // lauf, or someone listens
  std::vector<Zuhoerer*> zuhoerer;
};
extern Zustand zustand;

// Whether an event reported now is kept or heard: a run is on (LaufBeginnen
// .. LaufBeenden) or someone listens. Outside, reporting costs one test.
inline bool Gefragt() { return zustand.gefragt; }
void MeldenImmer(const Art& art, uint64_t modellschritt, std::initializer_list<Wert> werte);

// A visualisation reports an event (at most MaxWerte values; more are
// dropped). The art must outlive the run: keep it in a static table.
inline void Melden(const Art& art, std::initializer_list<Wert> werte) {
  if (Gefragt()) MeldenImmer(art, 0, werte);
}
// The same from a model that counts its own steps: modellschritt is its step.
inline void Melden(const Art& art, uint64_t modellschritt, std::initializer_list<Wert> werte) {
  if (Gefragt()) MeldenImmer(art, modellschritt, werte);
}

// The shell calls this when a visualisation starts: the events of the last
// run are cleared and the steps count from 1 again. A replay (stepping back
// re-runs a visualisation) marks its events as wiederholt, so that a file
// does not get them twice.
void LaufBeginnen(bool wiederholung = false);
// The run ended: events are kept for a look (Ereignisse), no new ones.
void LaufBeenden();
// As at program start: no events, no run; the listeners stay.
void Zuruecksetzen();

// ---- For stepping's checkpoints ----
// The run's events become its first anzahl, back or forth: those taken back
// are kept as the run's future (a replay reports them again), those brought
// forth come from there. The listeners are told (Gestellt), unless stumm. False when the
// newest Behalten of them are not all known, so that a replay from an
// earlier point must report them.
bool Stellen(uint64_t anzahl);
// The events known, as numbers in the run: [AeltestesBekanntes,
// NeuestesBekanntes) around the current Anzahl().
uint64_t AeltestesBekanntes();
uint64_t NeuestesBekanntes();
// Forgets what is known of the run's future from event number ab on (a
// look ahead made it up).
void Vergessen(uint64_t ab);
// While stumm, events are kept but no listener hears them, nor a change of
// the wait hint (a look ahead).
void SetzeStumm(bool stumm);
// Events reported until the next Stellen are dropped: neither kept nor
// counted nor heard. A re-run's set-up reports again what the run reported
// before its first resting place, where a checkpoint puts back the list.
void SetzeVerwerfen();

// The step an event reported now belongs to.
uint64_t Schritt();

// The events of the current run, oldest first; the newest Behalten only.
class Liste {
 public:
  using Iter = std::deque<Ereignis>::const_iterator;
  Liste(Iter anfang, Iter ende) : anfang_(anfang), ende_(ende) {}
  Iter begin() const { return anfang_; }
  Iter end() const { return ende_; }
  size_t size() const { return static_cast<size_t>(ende_ - anfang_); }
  bool empty() const { return anfang_ == ende_; }
  const Ereignis& operator[](size_t i) const { return anfang_[static_cast<std::ptrdiff_t>(i)]; }
  const Ereignis& front() const { return *anfang_; }
  const Ereignis& back() const { return *(ende_ - 1); }

 private:
  Iter anfang_, ende_;
};
Liste Ereignisse();
// Events reported in the current run, including those no longer kept.
uint64_t Anzahl();

// A German text in the current language, through the platform's one
// translator (text::SetTranslator).
std::string Uebersetzt(const char* deutsch);

// --events FILE: every event of the run, one JSON object a line, flushed per
// line. False with a German message in error when the file cannot be opened.
// A write that fails later is said once on stderr; the run goes on without
// the file, and JsonDateiOk is false until it is closed.
bool OeffneJsonDatei(const std::string& path, std::string& error);
bool JsonDateiOk();
void SchliesseJsonDatei();

// What the current screen waits for (the services' wait hint), translated;
// "" when it waits for nothing in particular.
std::string Hinweis();

// The strip below the picture (its explanation block). Running: the newest
// event below the one before; each sentence stays HaltenMs before the next
// replaces it, and what comes meanwhile waits, counted as "+N" (an important
// event, Wichtig, always gets its turn; the others give way to newer ones).
// While a screen waits, its hint takes the lower line and the newest event
// moves up. In the pause of a run: the keys of the pause, then every event of
// the current step, the important ones first. The lines are the services'
// explanation block (events::StripBlock::Explanation).
void StreifenAnmelden();
void StreifenAbmelden();
// A run ended (and the menus after it): its sentences leave the strip.
void StreifenLeeren();
constexpr uint32_t HaltenMs = 1500;
// Collisions, refusals, losses and their like: never left out of the strip.
bool Wichtig(const Art& art);

}  // namespace Erklaerung
