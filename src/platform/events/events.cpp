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
  std::vector<StripLineText> block[StripBlocks];
  uint64_t generation = 0;
  uint64_t noticeEnd = 0;  // the notice goes at this time, 0: none shown
  uint64_t timerAt = 0;    // the owner's timer, 0: none
  void (*timer)() = nullptr;
};

// Outlives ResetState too: the title is not the program's input either.
struct Title {
  std::string part[TitleParts];
  uint64_t generation = 0;
};

// The input tape: one entry per run of equal results of one read.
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
  uint32_t value;
  uint32_t repeat;
  Read kind;
};
struct TapeState {
  TapeMode mode = TapeMode::Off;
  int hold = 0;
  std::vector<TapeEntry> entries;
  size_t pos = 0;    // replay: the entry read next
  uint32_t used = 0;  // of its repeats
  uint32_t watch = 0;  // replayed reads since the backend last watched
  uint64_t startRand = 0;
  int startHide = 0;
  bool inputHeld = false;
  int heldReads = 0;
};
TapeState tape;

NullBackend nullBackend;
Backend* backend = &nullBackend;
State state;
Strip strip;
Title title;

void UpdatePointer() { backend->SetPointerVisible(state.tracking && state.hideCount <= 0); }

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

// The strip's timed changes, looked at in every read and delay; nothing to
// do costs one comparison.
void StripTimers() {
  if (strip.noticeEnd == 0 && strip.timerAt == 0) return;
  const uint64_t now = backend->NowMs();
  if (strip.noticeEnd != 0 && now >= strip.noticeEnd) {
    strip.noticeEnd = 0;
    ClearStripBlock(StripBlock::Notice);
  }
  if (strip.timerAt != 0 && now >= strip.timerAt) {
    void (*due)() = strip.timer;
    strip.timerAt = 0;
    strip.timer = nullptr;
    if (due != nullptr) due();
  }
}

}  // namespace

uint64_t Backend::NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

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
  if (Replayed(Read::MouseButtons, v)) return static_cast<uint8_t>(v);
  StripTimers();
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
  if (Replayed(Read::MouseX, vx) && Replayed(Read::MouseY, vy)) {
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
  if (Replayed(Read::KeyPressed, v)) return v != 0;
  StripTimers();
  backend->Pump();
  const bool held = Held();
  if (state.keys.empty() || held) backend->Idle();
  return Keep(Read::KeyPressed, state.keys.empty() || held ? 0 : 1) != 0;
}

bool PeekKey(uint8_t& character) {
  uint32_t v = 0;
  if (Replayed(Read::PeekKey, v)) {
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
  backend->Pump();
  // Without a backend no key can ever come: end instead of hanging.
  if (state.keys.empty() && backend == &nullBackend) throw ProgramClosed{};
  while (state.keys.empty()) {
    StripTimers();
    backend->Idle();
  }
  uint8_t c = state.keys.front();
  state.keys.pop_front();
  return static_cast<uint8_t>(Keep(Read::ReadKey, c));
}

void Delay(uint16_t ms) {
  if (Quiet()) return;
  StripTimers();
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

namespace {
std::vector<StripLineText>& Block(StripBlock b) { return strip.block[static_cast<int>(b)]; }
const StripLineText kNoLine{};
}  // namespace

void SetStripBlock(StripBlock b, const StripLineText* lines, size_t count) {
  if (static_cast<int>(b) >= StripBlocks) return;
  count = std::min(count, StripMaxLines);
  std::vector<StripLineText>& block = Block(b);
  bool same = block.size() == count;
  for (size_t i = 0; same && i < count; ++i)
    same = block[i].colour == (lines[i].colour & 15) && block[i].rank == lines[i].rank &&
           block[i].more == lines[i].more &&
           block[i].text.compare(0, std::string::npos, lines[i].text, 0,
                                 fonts::CharOffset(lines[i].text, StripWidth)) == 0;
  if (same) return;
  block.resize(count);
  for (size_t i = 0; i < count; ++i) {
    block[i] = lines[i];
    block[i].text.resize(fonts::CharOffset(block[i].text, StripWidth));
    block[i].colour &= 15;
  }
  ++strip.generation;
}

void ClearStripBlock(StripBlock b) { SetStripBlock(b, nullptr, 0); }

void SetStripMore(StripBlock b, size_t line, uint32_t more) {
  if (static_cast<int>(b) >= StripBlocks) return;
  std::vector<StripLineText>& block = Block(b);
  if (line >= block.size() || block[line].more == more) return;
  block[line].more = more;
  ++strip.generation;
}

void ShowStripNotice(const std::string& utf8Text, uint8_t colour, uint32_t ms) {
  const StripLineText line{utf8Text, colour, 0, 0};
  SetStripBlock(StripBlock::Notice, &line, 1);
  strip.noticeEnd = std::max<uint64_t>(backend->NowMs() + ms, 1);
}

size_t StripLineCount() {
  size_t n = 0;
  for (const auto& b : strip.block) n += b.size();
  return n;
}

const StripLineText& StripLineAt(size_t line) {
  for (const auto& b : strip.block) {
    if (line < b.size()) return b[line];
    line -= b.size();
  }
  return kNoLine;
}

std::string StripLine(int line) {
  return line < 0 ? std::string() : StripLineAt(static_cast<size_t>(line)).text;
}

uint8_t StripColour(int line) {
  return line < 0 ? uint8_t{15} : StripLineAt(static_cast<size_t>(line)).colour;
}

uint64_t StripGeneration() { return strip.generation; }

uint64_t StripClock() { return backend->NowMs(); }

void SetStripTimer(uint64_t atMs, void (*due)()) {
  strip.timerAt = due != nullptr ? std::max<uint64_t>(atMs, 1) : 0;
  strip.timer = due;
}

void KeepLeadingKeys(bool (*pick)(bool extended, uint8_t code), size_t keep) {
  std::deque<uint8_t>& k = state.keys;
  size_t i = 0, kept = 0;
  while (i < k.size()) {
    const bool extended = k[i] == 0 && i + 1 < k.size();
    const uint8_t code = extended ? k[i + 1] : k[i];
    if (!pick(extended, code)) break;
    const size_t width = extended ? 2 : 1;
    if (kept < keep) {
      ++kept;
      i += width;
    } else {
      k.erase(k.begin() + static_cast<std::ptrdiff_t>(i),
              k.begin() + static_cast<std::ptrdiff_t>(i + width));
    }
  }
}

namespace {
// Outlives ResetState: a wait ends through its own scope.
const char* waitHint = "";
WaitHintListener waitHintListener = nullptr;
}  // namespace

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
  if (!Replayed(Read::Time, t)) t = Keep(Read::Time, backend->TimeOfDayMs());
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
