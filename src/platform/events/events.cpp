#include "platform/events/events.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <deque>
#include <iterator>
#include <vector>

#include "platform/fonts/fonts.h"

namespace events {

namespace {

// A backend that does nothing: input reads find nothing and time does not
// pass. Used until a real backend is set, so that pure logic can be tested.
class NullBackend : public Backend {
 public:
  void Pump() override {}
  void Idle() override {}
  void Sleep(uint32_t) override {}
  void StartTone(uint16_t) override {}
  void StopTone() override {}
  void SetPointerVisible(bool) override {}
  uint32_t TimeOfDayMs() override { return 0; }
};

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

// Outlives ResetState: what the strip says is not the program's input.
struct Strip {
  std::string text[StripLines];
  uint8_t colour[StripLines] = {15, 15};
  uint64_t generation = 0;
};

// Outlives ResetState too: the title is not the program's input either.
struct Title {
  std::string part[TitleParts];
  uint64_t generation = 0;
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
bool FoundNothing(Read kind, uint32_t value) {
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
TapeState tape;

NullBackend nullBackend;
Backend* backend = &nullBackend;
State state;
Strip strip;
Title title;

void UpdatePointer() { backend->SetPointerVisible(state.tracking && state.hideCount <= 0); }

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

// A run that polls this often without a pause waits for input.
constexpr uint32_t MaxAheadReads = 100000;

void Stuck() {
  void (*stuck)() = tape.stuck;
  tape.ahead = false;
  tape.stuck = nullptr;
  if (stuck != nullptr) stuck();
}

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

}  // namespace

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

namespace {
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

void ShowProgress() { backend->Progress(); }

bool TakeCancelKey() {
  std::deque<uint8_t>& k = state.keys;
  for (size_t i = 0; i < k.size(); ++i) {
    if (k[i] == 0 && i + 1 < k.size()) {
      if (k[i + 1] == ScanF3) {
        k.erase(k.begin() + static_cast<std::ptrdiff_t>(i), k.begin() + static_cast<std::ptrdiff_t>(i + 2));
        return true;
      }
      ++i;  // an extended key: its scan code is no character
    } else if (k[i] == KeyEsc) {
      k.erase(k.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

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

namespace {
// A step polls a few times; one that polls on and on waits for input (the
// end of a run), and gets it.
constexpr int MaxHeldReads = 64;
bool Held() {
  if (!tape.inputHeld) return false;
  if (++tape.heldReads > MaxHeldReads) tape.inputHeld = false;
  return tape.inputHeld;
}
}  // namespace

TapeHold::TapeHold() { ++tape.hold; }
TapeHold::~TapeHold() { --tape.hold; }

uint32_t LocalTimeOfDayMs() {
  using namespace std::chrono;
  auto jetzt = system_clock::now();
  std::time_t t = system_clock::to_time_t(jetzt);
  std::tm lokal{};
  localtime_r(&t, &lokal);
  uint32_t ms = static_cast<uint32_t>(
      duration_cast<milliseconds>(jetzt.time_since_epoch()).count() % 1000);
  return static_cast<uint32_t>((lokal.tm_hour * 3600 + lokal.tm_min * 60 + lokal.tm_sec) * 1000) +
         ms;
}

void SetBackend(Backend* b) {
  backend = b ? b : &nullBackend;
  UpdatePointer();
}
Backend* GetBackend() { return backend; }

void ResetState() {
  bool installed = state.installed;
  state = State{};
  state.installed = installed;
  TapeStop();
  backend->StopTone();
  UpdatePointer();
}

void PushKey(uint8_t character) { state.keys.push_back(character); }
void PushExtendedKey(uint8_t scanCode) {
  state.keys.push_back(0);
  state.keys.push_back(scanCode);
}
void SetMouse(int16_t pixelX, int16_t pixelY, uint8_t buttons) {
  uint8_t pressed = static_cast<uint8_t>(buttons & ~state.buttons);
  if (pressed != 0 && state.tracking) {
    state.latched |= pressed;
    state.pressX = pixelX;
    state.pressY = pixelY;
  }
  state.mouseX = pixelX;
  state.mouseY = pixelY;
  state.buttons = buttons;
}
bool MouseInstalled() { return state.installed; }
void SetMouseInstalled(bool installed) { state.installed = installed; }
bool PointerShown() { return state.tracking && state.hideCount <= 0; }
size_t KeysWaiting() { return state.keys.size(); }

void InitEvents() {
  if (!state.installed) return;
  state.tracking = true;
  state.hideCount = 0;
  UpdatePointer();
}

void DoneEvents() {
  if (!state.tracking) return;
  state.hideCount = 1;
  UpdatePointer();
  state.tracking = false;
  state.latched = 0;
  state.atPress = false;
}

void ShowMouse() {
  if (!state.tracking) return;
  // A show while the pointer is visible changes nothing.
  if (state.hideCount > 0) --state.hideCount;
  UpdatePointer();
}

void HideMouse() {
  if (!state.tracking) return;
  ++state.hideCount;
  UpdatePointer();
}

bool MouseEvents() { return state.tracking; }

uint8_t MouseButtons() {
  uint32_t v = 0;
  if (Replayed(Read::MouseButtons, v) || Ahead(Read::MouseButtons, v)) return static_cast<uint8_t>(v);
  backend->Pump();
  // Reading the buttons is a poll: let time pass, also with keys waiting, so
  // that a held button is released eventually and a loop waiting for the
  // release reaches it.
  backend->Idle();
  if (!state.tracking || Held()) return static_cast<uint8_t>(Keep(Read::MouseButtons, 0));
  // A press counts until it was reported once, held or not; one already let
  // go is placed where it happened.
  uint8_t seen = state.buttons | state.latched;
  state.atPress = (state.latched & ~state.buttons) != 0;
  state.latched = 0;
  return static_cast<uint8_t>(Keep(Read::MouseButtons, seen));
}

void MouseWhere(int16_t& x, int16_t& y) {
  uint32_t vx = 0, vy = 0;
  if ((Replayed(Read::MouseX, vx) && Replayed(Read::MouseY, vy)) ||
      (Ahead(Read::MouseX, vx) && Ahead(Read::MouseY, vy))) {
    x = static_cast<int16_t>(static_cast<uint16_t>(vx));
    y = static_cast<int16_t>(static_cast<uint16_t>(vy));
    return;
  }
  backend->Pump();
  x = static_cast<int16_t>((state.atPress ? state.pressX : state.mouseX) / 8);
  y = static_cast<int16_t>((state.atPress ? state.pressY : state.mouseY) / 8);
  Keep(Read::MouseX, static_cast<uint16_t>(x));
  Keep(Read::MouseY, static_cast<uint16_t>(y));
}

bool KeyPressed() {
  uint32_t v = 0;
  if (Replayed(Read::KeyPressed, v) || Ahead(Read::KeyPressed, v)) return v != 0;
  backend->Pump();
  const bool held = Held();
  if (state.keys.empty() || held) backend->Idle();
  return Keep(Read::KeyPressed, state.keys.empty() || held ? 0 : 1) != 0;
}

bool PeekKey(uint8_t& character) {
  uint32_t v = 0;
  if (Replayed(Read::PeekKey, v) || Ahead(Read::PeekKey, v)) {
    character = static_cast<uint8_t>(v);
    return v <= 0xFF;
  }
  if (state.keys.empty() || Held()) {
    Keep(Read::PeekKey, NoPeek);
    return false;
  }
  character = state.keys.front();
  Keep(Read::PeekKey, character);
  return true;
}

uint8_t ReadKey() {
  uint32_t v = 0;
  if (Replayed(Read::ReadKey, v)) return static_cast<uint8_t>(v);
  Ahead(Read::ReadKey, v);  // no key comes: the run ahead ends
  backend->Pump();
  // Without a backend no key can ever come: end instead of hanging.
  if (state.keys.empty() && backend == &nullBackend) throw ProgramClosed{};
  while (state.keys.empty()) {
    backend->Idle();
  }
  uint8_t c = state.keys.front();
  state.keys.pop_front();
  return static_cast<uint8_t>(Keep(Read::ReadKey, c));
}

void Delay(uint16_t ms) {
  tape.aheadReads = 0;
  if (Quiet()) return;
  // Sleep(0) returns at once; the backend still learns that a loop paused.
  backend->Sleep(ms);
}

void Sound(uint16_t hz) {
  if (Quiet()) return;
  backend->Log("Sound " + std::to_string(hz));
  backend->StartTone(hz);
}

void NoSound() {
  if (Quiet()) return;
  backend->Log("NoSound");
  backend->StopTone();
}

void LogEvent(const std::string& line) {
  if (!Quiet()) backend->Log(line);
}

void SetStripLine(int line, const std::string& utf8Text, uint8_t colour) {
  if (line < 0 || line >= StripLines) return;
  std::string text = utf8Text.substr(0, fonts::CharOffset(utf8Text, StripWidth));
  colour &= 15;
  if (strip.text[line] == text && strip.colour[line] == colour) return;
  strip.text[line] = std::move(text);
  strip.colour[line] = colour;
  ++strip.generation;
}

std::string StripLine(int line) {
  return line >= 0 && line < StripLines ? strip.text[line] : std::string();
}

uint8_t StripColour(int line) { return line >= 0 && line < StripLines ? strip.colour[line] : 0; }

uint64_t StripGeneration() { return strip.generation; }

namespace {
// Outlives ResetState: a wait ends through its own scope.
const char* waitHint = "";
WaitHintListener waitHintListener = nullptr;
bool jumping = false;
}  // namespace

void SetJumping(bool on) {
  if (on == jumping) return;
  jumping = on;
  if (waitHintListener != nullptr) waitHintListener(on ? HintJump : waitHint);
}

bool Jumping() { return jumping; }

void SetWaitHint(const char* text) {
  if (text == nullptr) text = "";
  if (std::string_view(text) == waitHint) return;
  waitHint = text;
  if (waitHintListener != nullptr) waitHintListener(text);
}

const char* CurrentWaitHint() { return waitHint; }

void SetWaitHintListener(WaitHintListener listener) { waitHintListener = listener; }

namespace {

constexpr NamedKey kNamedKeys[] = {
    {"Return", false, KeyReturn}, {"Esc", false, KeyEsc},     {"Tab", false, KeyTab},
    {"Space", false, KeySpace},   {"Backspace", false, KeyBackspace},
    {"F1", true, ScanF1},         {"F2", true, ScanF2},       {"F3", true, ScanF3},
    {"F4", true, ScanF4},         {"F5", true, ScanF5},       {"F6", true, ScanF6},
    {"F7", true, ScanF7},         {"F8", true, ScanF8},       {"F9", true, ScanF9},
    {"F10", true, ScanF10},       {"Up", true, ScanUp},       {"Down", true, ScanDown},
    {"Left", true, ScanLeft},     {"Right", true, ScanRight}, {"Home", true, ScanHome},
    {"End", true, ScanEnd},       {"PgUp", true, ScanPgUp},   {"PgDn", true, ScanPgDn},
    {"Ins", true, ScanIns},       {"Del", true, ScanDel},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

const NamedKey* NamedKeys(size_t& count) {
  count = std::size(kNamedKeys);
  return kNamedKeys;
}

const NamedKey* KeyByName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (SameIgnoringCase(name, k.name)) return &k;
  return nullptr;
}

const char* KeyName(bool extended, uint8_t code) {
  for (const NamedKey& k : kNamedKeys)
    if (k.extended == extended && k.code == code) return k.name;
  return nullptr;
}

bool IdleStreak::Poll(uint64_t frameGeneration) {
  if (frameGeneration != generation_ || slept_) polls_ = 0;
  generation_ = frameGeneration;
  slept_ = false;
  return ++polls_ >= Length;
}

void RandSeed(uint32_t seed) {
  // splitmix64 of the seed, so that neighbouring seeds give unrelated runs
  uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  state.rand = z ? z : 0x2545F4914F6CDD1DULL;
}

void Randomize() {
  uint32_t t = 0;
  if (!Replayed(Read::Time, t) && !Ahead(Read::Time, t)) t = Keep(Read::Time, backend->TimeOfDayMs());
  RandSeed(t);
}

namespace {
uint32_t Next32() {
  // xorshift64*
  uint64_t x = state.rand;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  state.rand = x;
  return static_cast<uint32_t>((x * 0x2545F4914F6CDD1DULL) >> 32);
}
}  // namespace

uint16_t Random(uint16_t n) {
  if (n == 0) return 0;
  // Multiply and shift, rejecting the few draws that would make small
  // results more likely than large ones.
  const uint32_t schwelle = static_cast<uint32_t>(-static_cast<uint32_t>(n)) % n;
  for (;;) {
    uint64_t m = static_cast<uint64_t>(Next32()) * n;
    if (static_cast<uint32_t>(m) >= schwelle) return static_cast<uint16_t>(m >> 32);
  }
}

void SetTitlePart(TitlePart part, const std::string& utf8Text) {
  std::string& p = title.part[static_cast<int>(part)];
  if (p == utf8Text) return;
  p = utf8Text;
  ++title.generation;
}

std::string TitlePartText(TitlePart part) { return title.part[static_cast<int>(part)]; }

std::string TitleText() {
  std::string t = "netzlabor";
  for (const std::string& p : title.part)
    if (!p.empty()) t += " – " + p;
  return t;
}

uint64_t TitleGeneration() { return title.generation; }

}  // namespace events
