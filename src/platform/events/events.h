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
// What the tape holds, in bytes (about three a step for a run that seeds its
// generator at every step and polls in between).
size_t TapeBytes();

// Where a run stands in the services: the generator, the pointer nesting,
// the wait hint and the place on the tape. A checkpoint of stepping keeps one;
// putting it back replays the tape from that place on (the mode is Replay).
struct RunPoint {
  uint64_t rand = 0;
  int hideCount = 0;
  const char* waitHint = "";
  size_t offset = 0;  // the tape's entry read next
  uint32_t used = 0;  // of its repeats
  uint32_t time = 0;  // the time of day read last
};
RunPoint TakeRunPoint();
void RestoreRunPoint(const RunPoint& p);
// The tape's end, its newest entry written out; cutting there again drops
// what was recorded after (a look ahead).
size_t TapeEnd();
void TapeCut(size_t end);
// Recording: drops the tape between two points, from the end of the entry
// that from lies in to the entry to begins with, so that a run keeps its
// start and its newer part (a replay jumps the hole by a RunPoint). The
// bytes dropped: points after them lie that much earlier now.
size_t TapeDrop(const RunPoint& from, const RunPoint& to);

// A run ahead: while on, a live run (its tape used up) goes on without input
// and without a trace: every read finds nothing (and is recorded so), Delay,
// tones and log lines do nothing, and no frame is presented. A run that
// only reads on and on (it waits for input that cannot come), or that waits
// in ReadKey, calls stuck, which throws to end it. Replay is silent anyway.
void RunAhead(bool on, void (*stuck)() = nullptr);
bool Silent();  // replaying, or running ahead
// A long jump shows its progress (the backend's Progress).
void ShowProgress();
// Takes an Esc or F3 from the keys waiting, the others stay: a long jump
// is cancelled with them.
bool TakeCancelKey();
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
inline constexpr const char* HintJump = text::TrNoop("Springt zum Schritt – Esc oder F3 hält an");
void SetWaitHint(const char* text);  // nullptr or "": the wait ended
const char* CurrentWaitHint();       // "" when none
// While a long jump goes on, whoever shows the hint shows HintJump instead
// (the listener is called when it begins and ends); the strip shows it in
// its progress block (StripBlock::Progress, set by the shell's stepping).
void SetJumping(bool on);
bool Jumping();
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
