// Vorhersage: the prediction mode. A visualisation's run stops now and then
// and asks what its model does next; the right answer is what the model then
// does, found by running ahead from the current step and coming back
// (Vgeschw::Vorausschauen), never written down per scenario. After the
// answer the run goes on, and when the event comes the strip says whether
// the answer was right, with that event's sentence. At the end of a run: the
// score. Questions and answers are events ("frage", "antwort") like the
// model's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "platform/events/backend.h"

namespace Vorhersage {

// One answer of a kind of question: right when the next event of the kind's
// arts is of art (or art2) and, when wert is named, has that value.
struct Wahl {
  const char* art;
  const char* art2 = nullptr;
  const char* wert = nullptr;  // the value compared, nullptr for none
  int32_t zahl = 0;            // ... as a number
  const char* textwert = nullptr;  // ... or as a fixed text (German)
  const char* label = "";      // German, what the answer says
};

// A kind of question of one item. Either fixed answers (wahl), or, when
// zahlArt is set, the value zahlWert of the next zahlArt event with the
// numbers around it (from von to bis) as answers, each as label with {w}.
struct Frageart {
  int item;
  const char* name;   // the kind, as the events write it
  const char* frage;  // German; may name a value of the event asked about
  const char* bezug = nullptr;  // that value's name
  Wahl wahl[4]{};
  int anzahl = 0;
  const char* zahlArt = nullptr;
  const char* zahlWert = nullptr;
  int32_t von = 0, bis = 0;
  const char* label = "";
};

// Every kind of question, by item.
const std::vector<Frageart>& Fragearten();
// The answer (0-based) an event gives to a kind, or -1 when it does not
// answer it (another art, or a value no answer has).
int Beantwortet(const Frageart& art, const Erklaerung::Ereignis& e);

// A question as asked.
struct Frage {
  const Frageart* art = nullptr;
  uint64_t schritt = 0;   // the step it is asked at
  int anzahl = 0;         // answers, 2..4
  int richtig = 0;        // the right one, 0-based
  int32_t zahlen[4]{};    // the numbers of a number kind's answers
  Erklaerung::Wert bezug{};  // the value the question names
  int gewaehlt = -1;      // the answer given, 0-based; -1 before
  bool geklaert = false;  // the event that settles it came
};

// Not more often than this many steps apart (at the normal pace a step
// takes 250 ms: some four seconds), and a look ahead this far.
constexpr uint64_t Abstand = 16;
constexpr uint64_t Weite = 48;

struct Zustand {
  bool an = false;      // the mode is on
  int item = 0;         // the visualisation running, 0 for none
  std::vector<Frage> fragen;  // of the current run, by step
  // Looking for the next question.
  uint64_t naechsteAb = 0;    // no question before this step
  uint64_t versucht = 0;      // the step a look ahead went out from
  uint64_t weite = Weite;     // the look ahead's reach (shorter after one that got stuck)
  Frage gefunden;             // found by the look ahead, art null for none
  uint64_t ereignisseVorher = 0;  // events of the run before the look ahead
  const Frageart* letzte = nullptr;  // the kind asked last
  size_t offen = SIZE_MAX;    // the question whose event has not come yet
  std::string ergebnis;       // the last run's score line, "" for none
  bool fragt = false;         // a question waits for its answer
  // What looking ahead takes, in ns of the steady clock (for bench/): the
  // look ahead under way began at suche; the longest of the program so far.
  int64_t suche = 0;
  int64_t laengsteSuche = 0;
};
extern Zustand zustand;

// On or off (F7, --vorhersage, the page's vorhersage=1, the settings file).
void Setzen(bool an);
bool An();
// The shell: a visualisation starts its run (not a replay) and ends it.
void LaufBeginnt(int item);
void LaufEndet();
// The score of the run so far: right answers and questions.
int Richtige();
int Gestellte();
// "3 von 4 richtig", translated; "" when nothing was asked.
std::string Ergebnis();

// Who shows the questions besides the strip (the page): the lines of the
// strip's question block each time they change (an answer's line carries its
// digit as key), and the score when a run ends (0 asked: none).
struct Beobachter {
  void (*zeilen)(const std::vector<events::StripLineText>& zeilen) = nullptr;
  void (*ergebnis)(int richtig, int gestellt) = nullptr;
};
void SetzeBeobachter(const Beobachter& b);

}  // namespace Vorhersage
