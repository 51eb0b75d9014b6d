// The input tape of one visualisation run: every read's result, kept and
// handed out again.
#include <vector>

#include "platform/events/events.h"
#include "platform/events/intern.h"

namespace events {

using namespace intern;

namespace intern {

TapeState tape;

// Recording: keeps the result of a read and hands it back.
uint32_t Keep(Read kind, uint32_t value) {
  if (tape.mode != TapeMode::Record || tape.hold > 0) return value;
  std::vector<TapeEntry>& e = tape.entries;
  if (FoundNothing(kind, value)) {
    if (!e.empty() && e.back().kind == Read::Nothing && e.back().repeat != UINT32_MAX)
      ++e.back().repeat;
    else
      e.push_back(TapeEntry{0, 1, Read::Nothing});
    return value;
  }
  if (!e.empty() && e.back().kind == kind && e.back().value == value &&
      e.back().repeat != UINT32_MAX)
    ++e.back().repeat;
  else
    e.push_back(TapeEntry{value, 1, kind});
  return value;
}

// Replaying: the next result of that read, false (and live from here) when
// the tape has none.
bool Replayed(Read kind, uint32_t& value) {
  if (tape.mode != TapeMode::Replay) return false;
  if (++tape.watch >= 1024) {
    tape.watch = 0;
    backend->Watch();
  }
  if (tape.pos >= tape.entries.size()) {
    TapeLive();
    return false;
  }
  const TapeEntry& e = tape.entries[tape.pos];
  if (e.kind == Read::Nothing && FoundNothing(kind, kind == Read::PeekKey ? NoPeek : 0)) {
    value = kind == Read::PeekKey ? NoPeek : 0;
  } else if (e.kind == kind) {
    value = e.value;
  } else {
    TapeLive();  // the run read differently: live from here
    return false;
  }
  if (++tape.used == e.repeat) {
    ++tape.pos;
    tape.used = 0;
  }
  return true;
}

bool Quiet() { return tape.mode == TapeMode::Replay; }

}  // namespace intern

void TapeStart() {
  tape.entries.clear();
  tape.mode = TapeMode::Record;
  tape.pos = 0;
  tape.used = 0;
  tape.startRand = state.rand;
  tape.startHide = state.hideCount;
}

void TapeReplay() {
  state.rand = tape.startRand;
  state.hideCount = tape.startHide;
  UpdatePointer();
  tape.mode = TapeMode::Replay;
  tape.pos = 0;
  tape.used = 0;
  tape.watch = 0;
}

void TapePark() {
  if (tape.mode == TapeMode::Replay) tape.mode = TapeMode::Parked;
}

void TapeReplayOn() {
  if (tape.mode == TapeMode::Parked) tape.mode = TapeMode::Replay;
}

void TapeLive() {
  if (tape.mode != TapeMode::Replay && tape.mode != TapeMode::Parked) return;
  std::vector<TapeEntry>& e = tape.entries;
  if (tape.used > 0) {
    e[tape.pos].repeat = tape.used;
    ++tape.pos;
  }
  e.resize(tape.pos);
  tape.used = 0;
  tape.mode = TapeMode::Record;
}

void TapeStop() {
  tape.mode = TapeMode::Off;
  tape.inputHeld = false;
  tape.entries.clear();
  tape.entries.shrink_to_fit();
  tape.pos = 0;
  tape.used = 0;
}

TapeMode Tape() { return tape.mode; }
size_t TapeEntries() { return tape.entries.size(); }

void HoldInput(bool hold) {
  tape.inputHeld = hold;
  tape.heldReads = 0;
}

namespace intern {
// A step polls a few times; one that polls on and on waits for input (the
// end of a run), and gets it.
constexpr int MaxHeldReads = 64;
bool Held() {
  if (!tape.inputHeld) return false;
  if (++tape.heldReads > MaxHeldReads) tape.inputHeld = false;
  return tape.inputHeld;
}
}  // namespace intern

TapeHold::TapeHold() { ++tape.hold; }
TapeHold::~TapeHold() { --tape.hold; }

}  // namespace events
