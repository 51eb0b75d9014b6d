#include "platform/events/events.h"

#include <chrono>
#include <ctime>
#include <deque>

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

struct Zustand {
  std::deque<uint8_t> keys;
  int16_t mouseX = 0;  // pixels
  int16_t mouseY = 0;
  uint8_t buttons = 0;
  bool installed = true;  // a pointing device is there
  bool tracking = false;  // InitEvents ran
  int hideCount = 1;      // the pointer starts hidden; InitEvents shows it
  uint64_t rand = 0x2545F4914F6CDD1DULL;
};

NullBackend nullBackend;
Backend* backend = &nullBackend;
Zustand zustand;

void UpdatePointer() { backend->SetPointerVisible(zustand.tracking && zustand.hideCount <= 0); }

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
  bool installed = zustand.installed;
  zustand = Zustand{};
  zustand.installed = installed;
  backend->StopTone();
  UpdatePointer();
}

void PushKey(uint8_t character) { zustand.keys.push_back(character); }
void PushExtendedKey(uint8_t scanCode) {
  zustand.keys.push_back(0);
  zustand.keys.push_back(scanCode);
}
void SetMouse(int16_t pixelX, int16_t pixelY, uint8_t buttons) {
  zustand.mouseX = pixelX;
  zustand.mouseY = pixelY;
  zustand.buttons = buttons;
}
bool MouseInstalled() { return zustand.installed; }
void SetMouseInstalled(bool installed) { zustand.installed = installed; }
bool PointerShown() { return zustand.tracking && zustand.hideCount <= 0; }
size_t KeysWaiting() { return zustand.keys.size(); }

void InitEvents() {
  if (!zustand.installed) return;
  zustand.tracking = true;
  zustand.hideCount = 0;
  UpdatePointer();
}

void DoneEvents() {
  if (!zustand.tracking) return;
  zustand.hideCount = 1;
  UpdatePointer();
  zustand.tracking = false;
}

void ShowMouse() {
  if (!zustand.tracking) return;
  // A show while the pointer is visible changes nothing.
  if (zustand.hideCount > 0) --zustand.hideCount;
  UpdatePointer();
}

void HideMouse() {
  if (!zustand.tracking) return;
  ++zustand.hideCount;
  UpdatePointer();
}

bool MouseEvents() { return zustand.tracking; }

uint8_t MouseButtons() {
  backend->Pump();
  // Reading the buttons is a poll: let time pass, also with keys waiting, so
  // that a held button is released eventually and a loop waiting for the
  // release reaches it.
  backend->Idle();
  return zustand.tracking ? zustand.buttons : 0;
}

void MouseWhere(int16_t& x, int16_t& y) {
  backend->Pump();
  x = static_cast<int16_t>(zustand.mouseX / 8);
  y = static_cast<int16_t>(zustand.mouseY / 8);
}

bool KeyPressed() {
  backend->Pump();
  if (!zustand.keys.empty()) return true;
  backend->Idle();
  return !zustand.keys.empty();
}

bool PeekKey(uint8_t& character) {
  if (zustand.keys.empty()) return false;
  character = zustand.keys.front();
  return true;
}

uint8_t ReadKey() {
  backend->Pump();
  // Without a backend no key can ever come: end instead of hanging.
  if (zustand.keys.empty() && backend == &nullBackend) throw ProgramClosed{};
  while (zustand.keys.empty()) {
    backend->Idle();
  }
  uint8_t c = zustand.keys.front();
  zustand.keys.pop_front();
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

void RandSeed(uint32_t seed) {
  // splitmix64 of the seed, so that neighbouring seeds give unrelated runs
  uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  zustand.rand = z ? z : 0x2545F4914F6CDD1DULL;
}

void Randomize() { RandSeed(backend->TimeOfDayMs()); }

namespace {
uint32_t Next32() {
  // xorshift64*
  uint64_t x = zustand.rand;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  zustand.rand = x;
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

}  // namespace events
