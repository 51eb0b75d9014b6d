// Keyboard buffer, mouse state, delay, tone and random numbers: the services
// the program relies on, over a Backend that a window or a script drives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace events {

// Thrown out of any wait or input read when the program must end now: the
// window was closed, or a headless script is used up. The shell catches it,
// shuts down and exits with 0; everything on the way frees what it owns.
struct ProgramClosed {};

// What a backend does for the services. All input arrives through the
// Push*/SetMouse calls below, from inside Pump, Idle or Sleep.
class Backend {
 public:
  virtual ~Backend() = default;
  // Takes in pending input, presents the frame when due. Never blocks.
  // May throw ProgramClosed.
  virtual void Pump() = 0;
  // An input read found nothing: wait a little (window) or let 1 ms of
  // virtual time pass (headless). May throw ProgramClosed.
  virtual void Idle() = 0;
  // Pauses ms milliseconds while taking in input. 0 returns at once.
  virtual void Sleep(uint32_t ms) = 0;
  virtual void StartTone(uint16_t hz) = 0;
  virtual void StopTone() = 0;
  virtual void SetPointerVisible(bool visible) = 0;
  // Milliseconds since midnight, for seeding the generator.
  virtual uint32_t TimeOfDayMs() = 0;
  // A line for the event log (headless --log); ignored elsewhere.
  virtual void Log(const std::string& line) { (void)line; }
  // A replay runs and reads nothing from here: notice a closed window (may
  // throw ProgramClosed), but present nothing and never wait.
  virtual void Watch() {}
  // A long jump goes on: show the title (and the strip, where it can) as
  // they are now and take in input, but present no frame (it is the middle
  // of a replay). May throw ProgramClosed.
  virtual void Progress() { Watch(); }
};

// The local time of day in ms since midnight, for the backends with a real clock.
uint32_t LocalTimeOfDayMs();

void SetBackend(Backend* backend);
Backend* GetBackend();

// Resets keyboard buffer, mouse state, pointer nesting and tone; for start-up
// and tests.
void ResetState();

// ---- For the backends ----
void PushKey(uint8_t character);         // an ordinary key
void PushExtendedKey(uint8_t scanCode);  // 0 then the scan code
// Mouse position in pixels and the buttons held (bit 0 left, bit 1 right).
// A press is latched with its position until MouseButtons has reported it,
// as a mouse driver counts presses: a click that ends between two polls is
// still seen once.
void SetMouse(int16_t pixelX, int16_t pixelY, uint8_t buttons);
bool MouseInstalled();
void SetMouseInstalled(bool installed);
bool PointerShown();
size_t KeysWaiting();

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

// While held, the program finds no key (KeyPressed, PeekKey) and no button:
// one step taken from a pause leaves the keys behind it for the next pause.
// ReadKey, which waits, still takes a key, and a hold ends by itself after a
// few dozen reads (a run that polls on and on waits for input).
void HoldInput(bool hold);

// ---- The explanation strip: two lines of text below the picture ----
constexpr int StripLines = 2;
constexpr size_t StripWidth = 78;  // characters
// Sets line 0 or 1 (other lines are ignored) to a UTF-8 text of at most
// StripWidth characters (cut beyond) in a palette colour 0..15.
void SetStripLine(int line, const std::string& utf8Text, uint8_t colour);
std::string StripLine(int line);  // empty for other lines
uint8_t StripColour(int line);
// Counts every change of the strip, so a backend draws it only when it changed.
uint64_t StripGeneration();

// ---- What the current screen waits for ----
// A screen that waits for the user says for what, outside the picture. The
// texts are static German strings; whoever shows them (the strip, the page)
// listens here and translates.
// TrNoop marks them for the catalogue.
constexpr const char* TrNoop(const char* german) { return german; }
inline constexpr const char* HintAnyKey = TrNoop("Weiter mit einer beliebigen Taste");
inline constexpr const char* HintPause = TrNoop("Pause – weiter mit F3");
inline constexpr const char* HintEnd = TrNoop("Ende – Esc kehrt zum Menü zurück");
inline constexpr const char* HintJump = TrNoop("Springt zum Schritt – Esc oder F3 hält an");
void SetWaitHint(const char* text);  // nullptr or "": the wait ended
const char* CurrentWaitHint();       // "" when none
// While a long jump goes on, whoever shows the hint shows HintJump instead
// (the listener is called when it begins and ends).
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

// ---- The title: "netzlabor – PART – PART" ----
// What the window's title bar (and the page beside its canvas) says besides
// the program's name. Each part has one owner that sets it; "" clears it.
enum class TitlePart : uint8_t { Visualisation, Step, Recording, Notice };
constexpr int TitleParts = 4;
void SetTitlePart(TitlePart part, const std::string& utf8Text);
std::string TitlePartText(TitlePart part);
// "netzlabor", then every part that is set, in the order of TitlePart,
// joined with " – ".
std::string TitleText();
uint64_t TitleGeneration();  // changes whenever a part does

// ---- Keys by name, for scripts and tools ----
struct NamedKey {
  const char* name;  // as scripts write it: "Esc", "F3", "PgUp", ...
  bool extended;     // comes as 0 then code
  uint8_t code;      // character, or scan code when extended
};
// The named keys, in a fixed order.
const NamedKey* NamedKeys(size_t& count);
// The key of a name, ignoring case; null when there is none.
const NamedKey* KeyByName(std::string_view name);
// The name of a key; null when it has none.
const char* KeyName(bool extended, uint8_t code);

// ---- For the backends with a real clock ----
// Tells a loop that waits for input from an animation step: a step polls the
// input a few times between two pauses, so only a longer run of empty polls
// with nothing drawn and no pause is a loop that waits.
class IdleStreak {
 public:
  // An empty poll; true when the backend may wait for input now.
  bool Poll(uint64_t frameGeneration);
  // The program paused (Delay); the next poll starts a new run.
  void Slept() { slept_ = true; }

 private:
  static constexpr int Length = 4;
  uint64_t generation_ = ~uint64_t{0};
  bool slept_ = false;
  int polls_ = 0;
};

// Random numbers: a generator of our own, so that a seed gives the same
// sequence on every platform.
void Randomize();  // seeds from the backend's time of day
void RandSeed(uint32_t seed);
uint16_t Random(uint16_t n);  // 0 .. n - 1; 0 when n is 0

// Scan codes and characters the program tests.
constexpr uint8_t ScanF1 = 59, ScanF2 = 60, ScanF3 = 61, ScanF4 = 62, ScanF5 = 63,
                  ScanF6 = 64, ScanF7 = 65, ScanF8 = 66, ScanF9 = 67, ScanF10 = 68;
constexpr uint8_t ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
                  ScanEnd = 79, ScanDown = 80, ScanPgDn = 81, ScanIns = 82, ScanDel = 83;
constexpr uint8_t KeyReturn = 13, KeyEsc = 27, KeyTab = 9, KeyBackspace = 8, KeySpace = 32,
                  KeyPlus = 43, KeyMinus = 45;

}  // namespace events
