// Keyboard buffer, mouse state, delay, tone and random numbers: the services
// the program relies on, over a Backend that a window or a script drives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/events/backend.h"
#include "platform/text/text.h"

namespace events {

// Resets keyboard buffer, mouse state, pointer nesting and tone; for start-up
// and tests.
void ResetState();

// ---- The services ----
void InitEvents();
void DoneEvents();
void ShowMouse();
void HideMouse();
bool MouseEvents();
uint8_t MouseButtons();
// Position in 8 x 8 pixel cells.
void MouseWhere(int16_t& x, int16_t& y);
bool KeyPressed();
// The next key in the buffer without taking it or waiting; false when none waits.
bool PeekKey(uint8_t& character);
uint8_t ReadKey();
void Delay(uint16_t ms);
void Sound(uint16_t hz);
void NoSound();
// Logs a sample-file read or write ("read rechtdat/Datei1").
void LogEvent(const std::string& line);

// ---- The input tape of one visualisation run ----
// While recording, the result of every input read (KeyPressed, PeekKey,
// ReadKey, MouseButtons, MouseWhere, the time of day) is kept in order. A
// replay hands the same results out again without asking the backend, and
// Delay, tones and log lines do nothing, so a run goes back to any of its
// points fast and exactly as it went the first time.
enum class TapeMode : uint8_t { Off, Record, Replay, Parked };
// Empties the tape and records; keeps the generator and the pointer nesting
// as they are now, for TapeReplay.
void TapeStart();
// Back to the state TapeStart kept, and replays from the tape's beginning.
// When the tape is used up (or a read differs from it) recording goes on live.
void TapeReplay();
// A replay stops at the current read (Parked), so that it may go on later:
// stepping forward after going back shows what happened the first time.
void TapePark();
void TapeReplayOn();  // Parked: replays on from there
// Live from here (after Replay or Parked): drops what the tape holds beyond
// the current read, and records.
void TapeLive();
void TapeStop();  // off and emptied
TapeMode Tape();
inline bool Replaying() { return Tape() == TapeMode::Replay; }
size_t TapeEntries();
// While one lives, reads are not recorded: what a pause reads is not the run's.
class TapeHold {
 public:
  TapeHold();
  ~TapeHold();
  TapeHold(const TapeHold&) = delete;
  TapeHold& operator=(const TapeHold&) = delete;
};

// Leaves at most keep of the keys at the front of the keyboard buffer that
// pick takes (an extended key is its scan code), drops the others among
// them: a key held down or pressed many times while a step runs.
void KeepLeadingKeys(bool (*pick)(bool extended, uint8_t code), size_t keep);

// While held, the program finds no key (KeyPressed, PeekKey) and no button:
// one step taken from a pause leaves the keys behind it for the next pause.
// ReadKey, which waits, still takes a key, and a hold ends by itself after a
// few dozen reads (a run that polls on and on waits for input).
void HoldInput(bool hold);


// ---- What the current screen waits for ----
// A screen that waits for the user says for what, outside the picture. The
// texts are static German strings; whoever shows them (the strip, the page)
// listens here and translates.
inline constexpr const char* HintAnyKey = text::TrNoop("Weiter mit einer beliebigen Taste");
inline constexpr const char* HintPause = text::TrNoop("Pause – weiter mit F3");
// The pause of a run that can be stepped through: the keys that work there.
inline constexpr const char* HintSchritte =
    text::TrNoop("Pause – weiter mit F3 · Rechts vor · Links zurück · Pos1 Anfang · F1 Tasten");
inline constexpr const char* HintEnd = text::TrNoop("Ende – Esc kehrt zum Menü zurück");
void SetWaitHint(const char* text);  // nullptr or "": the wait ended
const char* CurrentWaitHint();       // "" when none
using WaitHintListener = void (*)(const char* text);
void SetWaitHintListener(WaitHintListener listener);  // one; nullptr: none
// Sets a hint for one wait and puts back the one before when it ends.
class WaitHint {
 public:
  explicit WaitHint(const char* text) : before_(CurrentWaitHint()) { SetWaitHint(text); }
  ~WaitHint() { SetWaitHint(before_); }
  WaitHint(const WaitHint&) = delete;
  WaitHint& operator=(const WaitHint&) = delete;

 private:
  const char* before_;
};

// Random numbers: a generator of our own, so that a seed gives the same
// sequence on every platform.
void Randomize();  // seeds from the backend's time of day
void RandSeed(uint32_t seed);
uint16_t Random(uint16_t n);  // 0 .. n - 1; 0 when n is 0

}  // namespace events
