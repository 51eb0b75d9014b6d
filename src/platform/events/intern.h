// Inside the services: the state that input, the tape and the random numbers
// share. Not for callers outside platform/events (tests may inspect it).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/events/events.h"

namespace events::intern {

struct State {
  std::deque<uint8_t> keys;
  int16_t mouseX = 0;  // pixels
  int16_t mouseY = 0;
  uint8_t buttons = 0;   // held now
  uint8_t latched = 0;   // pressed since MouseButtons last reported
  int16_t pressX = 0;    // where the latest latched press happened
  int16_t pressY = 0;
  bool atPress = false;  // MouseWhere gives the press position: it was let go already
  bool installed = true;  // a pointing device is there
  bool tracking = false;  // InitEvents ran
  int hideCount = 1;      // the pointer starts hidden; InitEvents shows it
  uint64_t rand = 0x2545F4914F6CDD1DULL;
};

// The input tape: one entry per run of equal results of one read, packed
// into bytes: a token (the kind in bits 0..2, bit 3 for a repeat count that
// follows, bits 4..7 the value plus one when it is below 15), then the value
// as a varint when it did not fit, then the repeat count less one as a
// varint. A time of day is kept as the difference from the one before, so
// a run that seeds its generator at every step (Multiplexing) adds about
// three bytes a step.
enum class Read : uint8_t { KeyPressed, PeekKey, ReadKey, MouseButtons, MouseX, MouseY, Time, Nothing };
// A poll that found nothing (no key, no button) is the common read; kept as
// one kind, polls of buttons and keys in turn make one entry, not one each.
constexpr uint32_t NoPeek = 0x100;
inline bool FoundNothing(Read kind, uint32_t value) {
  return (kind == Read::KeyPressed || kind == Read::MouseButtons) ? value == 0
         : kind == Read::PeekKey ? value == NoPeek
                                 : false;
}
struct TapeEntry {
  uint32_t value = 0;   // a time of day: the difference from the one before, zigzag coded
  uint32_t repeat = 0;  // 0: no entry
  Read kind = Read::Nothing;
};
struct TapeState {
  TapeMode mode = TapeMode::Off;
  int hold = 0;
  std::vector<uint8_t> bytes;  // the entries written so far
  TapeEntry open;       // recording: the newest entry, still growing, not in bytes yet
  uint32_t lastTime = 0;  // recording: the last time of day kept
  // Replay: the entry at pos (decoded, ending at next), of whose repeats
  // used are read; the time of day before pos.
  size_t pos = 0;
  size_t next = 0;
  TapeEntry here;
  uint32_t used = 0;
  uint32_t time = 0;
  uint32_t watch = 0;  // replayed reads since the backend last watched
  uint64_t startRand = 0;
  int startHide = 0;
  bool inputHeld = false;
  int heldReads = 0;
  // Running ahead without input (see RunAhead).
  bool ahead = false;
  void (*stuck)() = nullptr;
  uint32_t aheadReads = 0;  // reads since the last Delay
};
extern TapeState tape;

extern Backend* backend;
extern State state;

void UpdatePointer();

// Recording: keeps the result of a read and hands it back.
uint32_t Keep(Read kind, uint32_t value);
// Replaying: the next result of that read, false (and live from here) when
// the tape has none.
bool Replayed(Read kind, uint32_t& value);
// Running ahead (RunAhead): the read finds nothing, and the tape keeps that;
// false when no run ahead goes on (or it just ended).
bool Ahead(Read kind, uint32_t& value);
// Replaying, or running ahead: nothing is shown, sounded or logged.
bool Quiet();
// Input held back for one step (HoldInput): true while it lasts.
bool Held();
// The strip's timed changes (its notice, its owner's timer), looked at in
// every input read and delay; nothing due costs one comparison.
void StripTimers();

}  // namespace events::intern
