#include "platform/events/events.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <deque>
#include <iterator>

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

NullBackend nullBackend;
Backend* backend = &nullBackend;
State state;
Strip strip;
Title title;

void UpdatePointer() { backend->SetPointerVisible(state.tracking && state.hideCount <= 0); }

}  // namespace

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
  backend->Pump();
  // Reading the buttons is a poll: let time pass, also with keys waiting, so
  // that a held button is released eventually and a loop waiting for the
  // release reaches it.
  backend->Idle();
  if (!state.tracking) return 0;
  // A press counts until it was reported once, held or not; one already let
  // go is placed where it happened.
  uint8_t seen = state.buttons | state.latched;
  state.atPress = (state.latched & ~state.buttons) != 0;
  state.latched = 0;
  return seen;
}

void MouseWhere(int16_t& x, int16_t& y) {
  backend->Pump();
  x = static_cast<int16_t>((state.atPress ? state.pressX : state.mouseX) / 8);
  y = static_cast<int16_t>((state.atPress ? state.pressY : state.mouseY) / 8);
}

bool KeyPressed() {
  backend->Pump();
  if (!state.keys.empty()) return true;
  backend->Idle();
  return !state.keys.empty();
}

bool PeekKey(uint8_t& character) {
  if (state.keys.empty()) return false;
  character = state.keys.front();
  return true;
}

uint8_t ReadKey() {
  backend->Pump();
  // Without a backend no key can ever come: end instead of hanging.
  if (state.keys.empty() && backend == &nullBackend) throw ProgramClosed{};
  while (state.keys.empty()) {
    backend->Idle();
  }
  uint8_t c = state.keys.front();
  state.keys.pop_front();
  return c;
}

void Delay(uint16_t ms) {
  // Sleep(0) returns at once; the backend still learns that a loop paused.
  backend->Sleep(ms);
}

void Sound(uint16_t hz) {
  backend->Log("Sound " + std::to_string(hz));
  backend->StartTone(hz);
}

void NoSound() {
  backend->Log("NoSound");
  backend->StopTone();
}

void LogEvent(const std::string& line) { backend->Log(line); }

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

void Randomize() { RandSeed(backend->TimeOfDayMs()); }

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
