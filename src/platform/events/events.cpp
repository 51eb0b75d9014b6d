// The services: keyboard buffer, mouse state, delay and tone.
#include "platform/events/events.h"

#include <cstddef>
#include <deque>

#include "platform/events/intern.h"

namespace events {

using namespace intern;

namespace intern {

State state;

void UpdatePointer() { backend->SetPointerVisible(state.tracking && state.hideCount <= 0); }

}  // namespace intern

void ResetState() {
  bool installed = state.installed;
  state = State{};
  state.installed = installed;
  TapeStop();
  backend->StopTone();
  UpdatePointer();
}

void PushKey(uint8_t character) { state.keys.push_back(character); }
namespace {
KeyFilter keyFilter = nullptr;
}  // namespace
void SetExtendedKeyFilter(KeyFilter filter) { keyFilter = filter; }
void PushExtendedKey(uint8_t scanCode) {
  if (keyFilter != nullptr && keyFilter(scanCode)) return;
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
void SetMouseInstalled(bool installed) { state.installed = installed; }
bool PointerShown() { return state.tracking && state.hideCount <= 0; }
size_t KeysWaiting() { return state.keys.size(); }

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
  StripTimers();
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
  if (state.keys.empty() && dynamic_cast<NullBackend*>(backend) != nullptr) throw ProgramClosed{};
  while (state.keys.empty()) {
    StripTimers();
    backend->Idle();
  }
  uint8_t c = state.keys.front();
  state.keys.pop_front();
  return static_cast<uint8_t>(Keep(Read::ReadKey, c));
}

void Delay(uint16_t ms) {
  tape.aheadReads = 0;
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

}  // namespace events
