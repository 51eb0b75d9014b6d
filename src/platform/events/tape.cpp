// The input tape of one visualisation run: every read's result, kept and
// handed out again; the points on it that checkpoints keep, and the run
// ahead without input that a jump beyond the tape makes.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/events/events.h"
#include "platform/events/intern.h"

namespace events {

using namespace intern;

namespace intern {

TapeState tape;

}  // namespace intern

namespace {

void PutVarint(std::vector<uint8_t>& b, uint32_t v) {
  while (v >= 0x80) {
    b.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  b.push_back(static_cast<uint8_t>(v));
}

uint32_t GetVarint(const std::vector<uint8_t>& b, size_t& i) {
  uint32_t v = 0;
  for (int shift = 0; i < b.size(); shift += 7) {
    const uint8_t c = b[i++];
    v |= static_cast<uint32_t>(c & 0x7F) << shift;
    if ((c & 0x80) == 0) break;
  }
  return v;
}

uint32_t ZigZag(uint32_t now, uint32_t before) {
  const int32_t d = static_cast<int32_t>(now - before);
  return (static_cast<uint32_t>(d) << 1) ^ static_cast<uint32_t>(d >> 31);
}
uint32_t UnZigZag(uint32_t z, uint32_t before) {
  return before + ((z >> 1) ^ (0u - (z & 1)));
}

// Writes the growing entry into the bytes.
void Flush() {
  TapeEntry& e = tape.open;
  if (e.repeat == 0) return;
  std::vector<uint8_t>& b = tape.bytes;
  const bool inline_ = e.kind == Read::Nothing || e.value < 15;
  const uint8_t v = e.kind == Read::Nothing ? 0 : inline_ ? static_cast<uint8_t>(e.value + 1) : 0;
  b.push_back(static_cast<uint8_t>(static_cast<uint8_t>(e.kind) | (e.repeat > 1 ? 0x08 : 0) |
                                   (v << 4)));
  if (!inline_) PutVarint(b, e.value);
  if (e.repeat > 1) PutVarint(b, e.repeat - 1);
  e = TapeEntry{};
}

// The entry at byte i; next is where the one after it begins.
TapeEntry Decode(size_t i, size_t& next) {
  const std::vector<uint8_t>& b = tape.bytes;
  TapeEntry e;
  const uint8_t t = b[i++];
  e.kind = static_cast<Read>(t & 7);
  if (e.kind != Read::Nothing) e.value = (t >> 4) != 0 ? (t >> 4) - 1u : GetVarint(b, i);
  e.repeat = (t & 0x08) != 0 ? GetVarint(b, i) + 1 : 1;
  next = i;
  return e;
}

// Replay: the entry at tape.pos, decoded once.
void Load() {
  tape.here = tape.pos < tape.bytes.size() ? Decode(tape.pos, tape.next) : TapeEntry{};
}

// A run that polls this often without a pause waits for input.
constexpr uint32_t MaxAheadReads = 100000;

void Stuck() {
  void (*stuck)() = tape.stuck;
  tape.ahead = false;
  tape.stuck = nullptr;
  if (stuck != nullptr) stuck();
}

// Replay from byte pos, used repeats of its entry read, time the time of day before it.
void ReplayFrom(size_t pos, uint32_t used, uint32_t time) {
  Flush();
  tape.mode = TapeMode::Replay;
  tape.pos = pos;
  tape.used = used;
  tape.time = time;
  tape.watch = 0;
  Load();
  // A point taken while recording may lie after all repeats of its entry.
  while (tape.pos < tape.bytes.size() && tape.used >= tape.here.repeat) {
    tape.pos = tape.next;
    tape.used = 0;
    Load();
  }
}

}  // namespace

namespace intern {

// Recording: keeps the result of a read and hands it back.
uint32_t Keep(Read kind, uint32_t value) {
  if (tape.mode != TapeMode::Record || tape.hold > 0) return value;
  const uint32_t result = value;
  if (FoundNothing(kind, value)) {
    kind = Read::Nothing;
    value = 0;
  } else if (kind == Read::Time) {
    value = ZigZag(value, tape.lastTime);
    tape.lastTime = result;
  }
  TapeEntry& e = tape.open;
  if (e.repeat != 0 && e.kind == kind && e.value == value && e.repeat != UINT32_MAX) {
    ++e.repeat;
    return result;
  }
  Flush();
  e = TapeEntry{value, 1, kind};
  return result;
}

// Replaying: the next result of that read, false (and live from here) when
// the tape has none.
bool Replayed(Read kind, uint32_t& value) {
  if (tape.mode != TapeMode::Replay) return false;
  if (++tape.watch >= 1024) {
    tape.watch = 0;
    backend->Watch();
  }
  if (tape.pos >= tape.bytes.size()) {
    TapeLive();
    return false;
  }
  const TapeEntry& e = tape.here;
  if (e.kind == Read::Nothing && FoundNothing(kind, kind == Read::PeekKey ? NoPeek : 0)) {
    value = kind == Read::PeekKey ? NoPeek : 0;
  } else if (e.kind == kind) {
    value = e.value;
    if (kind == Read::Time) value = tape.time = UnZigZag(e.value, tape.time);
  } else {
    TapeLive();  // the run read differently: live from here
    return false;
  }
  if (++tape.used == e.repeat) {
    tape.pos = tape.next;
    tape.used = 0;
    Load();
  }
  return true;
}

bool Quiet() { return tape.mode == TapeMode::Replay || (tape.ahead && tape.mode == TapeMode::Record); }

// Running ahead: the read finds nothing, and the tape keeps that.
bool Ahead(Read kind, uint32_t& value) {
  if (!tape.ahead || tape.mode != TapeMode::Record) return false;
  if (++tape.watch >= 1024) {
    tape.watch = 0;
    backend->Watch();
  }
  if (++tape.aheadReads > MaxAheadReads || kind == Read::ReadKey) {
    Stuck();
    return false;
  }
  value = kind == Read::PeekKey ? NoPeek : kind == Read::Time ? tape.lastTime : 0;
  Keep(kind, value);
  return true;
}

}  // namespace intern

void TapeStart() {
  tape.bytes.clear();
  tape.open = TapeEntry{};
  tape.lastTime = 0;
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
  ReplayFrom(0, 0, 0);
}

void TapePark() {
  if (tape.mode == TapeMode::Replay) tape.mode = TapeMode::Parked;
}

void TapeReplayOn() {
  if (tape.mode == TapeMode::Parked) tape.mode = TapeMode::Replay;
}

void TapeLive() {
  if (tape.mode != TapeMode::Replay && tape.mode != TapeMode::Parked) return;
  // The entry read in part stays with the repeats read; it grows on from here.
  TapeEntry e = tape.used > 0 ? tape.here : TapeEntry{};
  e.repeat = tape.used;
  tape.bytes.resize(tape.pos);
  tape.open = e;
  tape.lastTime = tape.time;
  tape.used = 0;
  tape.mode = TapeMode::Record;
}

void TapeStop() {
  tape.mode = TapeMode::Off;
  tape.ahead = false;
  tape.stuck = nullptr;
  tape.inputHeld = false;
  tape.bytes.clear();
  tape.bytes.shrink_to_fit();
  tape.open = TapeEntry{};
  tape.pos = 0;
  tape.used = 0;
}

TapeMode Tape() { return tape.mode; }
size_t TapeBytes() { return tape.bytes.size() + (tape.open.repeat != 0 ? 1 : 0); }

size_t TapeEnd() {
  if (tape.mode == TapeMode::Record) Flush();
  return tape.bytes.size();
}

void TapeCut(size_t end) {
  Flush();
  if (tape.bytes.size() > end) tape.bytes.resize(end);
  if (tape.pos > tape.bytes.size()) {
    tape.pos = tape.bytes.size();
    tape.used = 0;
    Load();
  }
}

size_t TapeDrop(const RunPoint& from, const RunPoint& to) {
  if (tape.mode != TapeMode::Record) return 0;
  Flush();
  size_t a = from.offset;
  if (from.used > 0 && a < tape.bytes.size()) Decode(a, a);
  const size_t b = std::min(to.offset, tape.bytes.size());
  if (a >= b) return 0;
  tape.bytes.erase(tape.bytes.begin() + static_cast<std::ptrdiff_t>(a),
                   tape.bytes.begin() + static_cast<std::ptrdiff_t>(b));
  return b - a;
}

void RunAhead(bool on, void (*stuck)()) {
  tape.ahead = on;
  tape.stuck = on ? stuck : nullptr;
  tape.aheadReads = 0;
}

bool Silent() { return Quiet(); }

RunPoint TakeRunPoint() {
  RunPoint p;
  p.rand = state.rand;
  p.hideCount = state.hideCount;
  p.waitHint = CurrentWaitHint();
  if (tape.mode == TapeMode::Record) {
    // The growing entry will be written where the bytes end now.
    p.offset = tape.bytes.size();
    p.used = tape.open.repeat;
    p.time = tape.lastTime;  // after the growing entry's repeats, as the point is
  } else {
    p.offset = tape.pos;
    p.used = tape.used;
    p.time = tape.time;
  }
  return p;
}

void RestoreRunPoint(const RunPoint& p) {
  state.rand = p.rand;
  state.hideCount = p.hideCount;
  UpdatePointer();
  SetWaitHint(p.waitHint);
  ReplayFrom(p.offset, p.used, p.time);
}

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
