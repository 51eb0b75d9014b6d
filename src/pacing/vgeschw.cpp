/*
 * Counts the steps of a run, delays between them by the speed level, and decides at each step
 * whether to pause, jump or go on. The functions share the global zustand, which the pause in
 * Maustast also reads and sets. Jumps leave by throwing Zurueck, so state that must outlast one is
 * stored before the throw.
 */
#include "pacing/vgeschw.h"

#include <algorithm>
#include <string>

#include "pacing/maustast.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "sprache/sprache.h"

namespace Vgeschw {

Zustand zustand;

void Init_Zeit() { zustand.stufe = 6; }

void Aender_Zeit(int16_t taste) {
  if (taste == events::KeyPlus && zustand.stufe < 11) ++zustand.stufe;
  if (taste == events::KeyMinus && zustand.stufe > 2) --zustand.stufe;
}

// Level 2 gives 450 ms, level 11 gives 0.
uint16_t Pause() { return static_cast<uint16_t>((11 - zustand.stufe) * 50); }

void Warte_Zeit() {
  Zustand& z = zustand;
  ++z.schritte;
  z.bild = bgi::FrameGeneration();
  if (z.haken) z.haken();
  // A request waits while a replay is heading for ziel; taking it may throw, which skips the rest
  // of this step.
  if (z.gewuenscht != 0 && z.ziel == 0) NimmWunsch();
  if (z.ziel != 0 && z.sprung != nullptr) z.sprung(false);  // may cancel (ziel = schritte)
  if (z.ziel != 0 && z.schritte >= z.ziel) {
    // The replay arrived: it waits there, paused; F3 goes live from here.
    z.ziel = 0;
    if (z.sprung != nullptr) z.sprung(true);
    events::TapePark();
    z.einzel = true;
  }
  if (z.vorhersage != nullptr && z.vorhersage()) {
    z.einzel = false;
    events::HoldInput(false);
  }
  if (z.einzel) {
    // Cleared before the pause, because Schrittpause sets it again to ask for one more step.
    z.einzel = false;
    events::HoldInput(false);
    Maustast::Schrittpause();
  } else if (z.lauf && !events::Silent()) {
    // Counts at least 1 ms, so at level 11, where the pause is 0, the title still advances every
    // 250 steps.
    z.seitAnzeige += std::max<uint32_t>(Pause(), 1);
    if (z.seitAnzeige >= 250) ZeigeSchritt(false);
  }
  events::Delay(Pause());
}

void LaufBeginnen(uint64_t ziel) {
  Zustand& z = zustand;
  z.schritte = 0;
  z.lauf = true;
  z.einzel = false;
  events::HoldInput(false);
  z.ziel = ziel;
  z.seitAnzeige = 0;
  // A replay to a given step keeps the existing lower limit.
  if (ziel == 0) z.boden = 1;
}

void LaufBeenden() {
  Zustand& z = zustand;
  z.lauf = false;
  z.gewuenscht = 0;
  z.einzel = false;
  z.ziel = 0;
  events::HoldInput(false);
  events::SetTitlePart(events::TitlePart::Step, "");
}

void ZeigeTempo() {
  if (events::Silent()) return;
  constexpr uint32_t kTempoMs = 1500;
  constexpr uint8_t kGelb = 14;
  events::ShowStripNotice(Sprache::Trf("Tempo %1 %", {std::to_string(10 * (zustand.stufe - 1))}),
                          kGelb, kTempoMs);
}

void ZeigeSchritt(bool pause) {
  Zustand& z = zustand;
  if (!z.lauf || events::Silent()) return;
  z.seitAnzeige = 0;
  const std::string n = std::to_string(std::max<uint64_t>(z.schritte, 1));
  events::SetTitlePart(events::TitlePart::Step, pause ? Sprache::Trf("Schritt %1 (Pause)", {n})
                                                      : Sprache::Trf("Schritt %1", {n}));
  events::LogEvent("step " + n + (pause ? " paused" : ""));
}

}  // namespace Vgeschw

namespace Vgeschw {

void SchrittWuenschen(uint64_t n) {
  if (zustand.lauf) zustand.gewuenscht = n;
}

void NimmWunsch() {
  const uint64_t n = zustand.gewuenscht;
  // Cleared first: GeheZuSchritt may throw, and a request left standing would be taken again.
  zustand.gewuenscht = 0;
  GeheZuSchritt(n);
}

void GeheZuSchritt(uint64_t n) {
  const Zustand& z = zustand;
  if (!z.lauf || n == 0 || n == z.schritte) return;
  throw Zurueck{n};
}

void Vorausschauen(uint64_t n, void (*dort)(void* daten), void* daten) {
  const Zustand& z = zustand;
  if (!z.lauf || n == 0 || dort == nullptr) return;
  // Unlike GeheZuSchritt, this accepts the current step as n.
  throw Zurueck{n, dort, daten, z.schritte};
}

}  // namespace Vgeschw
