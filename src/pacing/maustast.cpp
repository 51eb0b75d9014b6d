#include "pacing/maustast.h"

#include <cmath>

#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"

namespace Maustast {

namespace {

void MausPosition(int32_t& x, int32_t& y) {
  int16_t spalte, zeile;
  events::MouseWhere(spalte, zeile);
  ZelleNachVirtuell(spalte, zeile, x, y);
}

void LiesTaste(int32_t& x, int32_t& y) {
  y = 0;
  uint8_t c = events::ReadKey();
  x = c;
  if (c == 0) y = events::ReadKey();
}

}  // namespace

void ZelleNachVirtuell(int16_t spalte, int16_t zeile, int32_t& x, int32_t& y) {
  // std::nearbyint rounds ties to even in the default rounding mode.
  x = static_cast<int32_t>(std::nearbyint(spalte * (8000.0 / bgi::GetMaxX())));
  y = static_cast<int32_t>(std::nearbyint(zeile * (8000.0 / bgi::GetMaxY())));
}

void Warten(int32_t& x, int32_t& y, bool& maus) {
  if (maus) {
    uint8_t knoepfe = 0;
    while (!events::KeyPressed() && (knoepfe = events::MouseButtons()) == 0) {
    }
    // The mouse is tested first: a click wins over a key pressed at the same
    // moment, and the key stays in the buffer. A click seen by the loop
    // counts even when it was let go before this second look; otherwise it
    // would fall through into a key read that blocks.
    knoepfe |= events::MouseButtons();
    if (events::MouseEvents() && knoepfe != 0) {
      while (events::MouseButtons() != 0) {
      }
      MausPosition(x, y);
      maus = true;
      return;
    }
    LiesTaste(x, y);
    maus = false;
    return;
  }
  if (events::MouseEvents() && events::MouseButtons() != 0) {
    MausPosition(x, y);
    maus = true;
    return;
  }
  x = 0;
  y = 0;
  if (events::KeyPressed()) LiesTaste(x, y);
}

namespace {
// Keys that make a step, forward or back.
bool Schrittaste(bool erweitert, uint8_t code) {
  return erweitert ? code == events::ScanRight || code == events::ScanLeft || code == events::ScanHome
                   : code == '.' || code == ',';
}
}  // namespace

void Warte_Auf_F3() {
  // A replay re-makes the run: the pauses it passes were left already.
  if (events::Silent()) return;
  Vgeschw::Zustand& z = Vgeschw::zustand;
  if (z.lauf && bgi::FrameGeneration() != z.bild) {
    // The picture is no step's: pause at the next step, whose picture it
    // is once the step's drawing is done, with the keys left for the pause.
    z.einzel = true;
    events::HoldInput(true);
    return;
  }
  Schrittpause();
}

void Schrittpause() {
  if (events::Silent()) return;
  Vgeschw::Zustand& z = Vgeschw::zustand;
  const events::WaitHint hinweis(z.lauf ? events::HintSchritte : events::HintPause);
  events::TapeHold hold;  // what the pause reads is not the run's input
  Vgeschw::ZeigeSchritt(true);
  // Of the step keys that came while the step ran, one counts.
  events::KeepLeadingKeys(Schrittaste, 1);
  for (;;) {
    int32_t x = 0, y = 0;
    bool maus = false;
    // Looks for a key or click, and for a jump asked for from outside.
    while (!maus && x == 0 && y == 0) {
      if (z.gewuenscht != 0) Vgeschw::NimmWunsch();
      maus = false;
      Warten(x, y, maus);
    }
    if (maus) continue;
    const bool erweitert = x == 0;
    if (erweitert && y == events::ScanF3) {
      events::TapeLive();
      break;
    }
    if (!z.lauf) continue;
    if (erweitert && y == events::ScanF1 && z.tastenseite != nullptr) {
      z.tastenseite();
      continue;
    }
    if (Schrittaste(erweitert, static_cast<uint8_t>(erweitert ? y : x)))
      events::KeepLeadingKeys(Schrittaste, 1);
    if ((erweitert && y == events::ScanRight) || x == '.') {
      // After going back, the next step is the one that happened the first
      // time, as long as the tape has it.
      if (events::Tape() == events::TapeMode::Parked) {
        events::TapeReplayOn();
        z.ziel = z.schritte + 1;
      } else {
        z.einzel = true;
      }
      events::HoldInput(true);
      break;
    }
    // Back by re-running the visualisation (the shell catches it); at the
    // first step (the first one kept) there is nothing before.
    if (z.schritte <= z.boden) continue;
    if ((erweitert && y == events::ScanLeft) || x == ',') throw Vgeschw::Zurueck{z.schritte - 1};
    if (erweitert && y == events::ScanHome) throw Vgeschw::Zurueck{z.boden};
  }
  Vgeschw::ZeigeSchritt(false);
}

}  // namespace Maustast
