// The porting contract: everything a backend implements and everything it
// may call. A backend (the window, the page, a headless script) is one class
// derived from Backend, handed to the shell, and it talks to the program only
// through what this header declares:
//
//  - the program is single-threaded and waits in two ways only: Delay, and
//    reading the input state; both end in Pump, Idle or Sleep below, and that
//    is where the backend takes in input, presents the frame and waits;
//  - input goes in through PushKey, PushExtendedKey and SetMouse, called from
//    inside Pump, Idle or Sleep (never from another thread);
//  - the frame comes out through the kernel's calls in platform/bgi/frame.h:
//    FrameGeneration tells whether anything was drawn, TakeDirtyRows and
//    UpdateShownRows which rows changed, PalettePixels (or PaletteColor) how
//    to colour them, FrameBuffer the palette indices themselves;
//  - the strip below the picture and the title are read here (StripLineAt,
//    StripLineCount, TitleText) and drawn again only when their generation
//    changed; a backend may set the title parts it owns (Recording, Notice);
//  - the end of the program is the exception ProgramClosed, thrown out of
//    Pump, Idle, Sleep, Watch or Progress; nothing else is thrown.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/bgi/frame.h"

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
  // A clock in ms that only runs forward, for what the strip shows for a
  // while (headless: the virtual clock).
  virtual uint64_t NowMs();
  // A long jump goes on: show the title (and the strip, where it can) as
  // they are now and take in input, but present no frame (it is the middle
  // of a replay). May throw ProgramClosed.
  virtual void Progress() { Watch(); }
};

// A backend that does nothing: input reads find nothing and time does not
// pass. The services use it until a real backend is set, so that pure logic
// can be tested; a ReadKey over it ends the run (ProgramClosed), since no key
// can ever come.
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

// The local time of day in ms since midnight, for the backends with a real clock.
uint32_t LocalTimeOfDayMs();

void SetBackend(Backend* backend);
Backend* GetBackend();

// ---- For the backends ----
void PushKey(uint8_t character);         // an ordinary key
void PushExtendedKey(uint8_t scanCode);  // 0 then the scan code
// Looks at every extended key as it is pushed: true takes it (it never
// reaches the keyboard buffer). One filter; nullptr for none.
using KeyFilter = bool (*)(uint8_t scanCode);
void SetExtendedKeyFilter(KeyFilter filter);
// Mouse position in pixels and the buttons held (bit 0 left, bit 1 right).
// A press is latched with its position until MouseButtons has reported it,
// as a mouse driver counts presses: a click that ends between two polls is
// still seen once.
void SetMouse(int16_t pixelX, int16_t pixelY, uint8_t buttons);
void SetMouseInstalled(bool installed);
bool PointerShown();
size_t KeysWaiting();

// ---- The explanation strip: lines of text below the picture ----
// The strip is made of blocks of lines, each with one owner that sets it,
// shown from the top in the order of StripBlock. When a backend has less
// room than lines, it leaves out the lines of the highest rank first (the
// rest stay in their order) and says how many it left out.
enum class StripBlock : uint8_t {
  Explanation,  // what happens in the model, what the screen waits for (Erklaerung)
  Question,     // the prediction mode's questions
  Progress,     // the progress of a long jump to a step
  Menu,         // what a menu offers besides its keys
  Notice,       // a message for a moment (ShowStripNotice)
};
constexpr int StripBlocks = 5;
constexpr size_t StripMaxLines = 12;  // of one block; more are left out
constexpr size_t StripWidth = 78;     // characters of a line; cut beyond
struct StripLineText {
  std::string text;  // UTF-8
  uint8_t colour = 15;  // palette colour 0..15
  uint8_t rank = 0;     // 0: always shown; higher ranks give way first
  uint32_t more = 0;    // shown as " +N": that many more are waiting
  uint8_t key = 0;      // a click on the line presses this key (an answer's digit); 0: none
  bool operator==(const StripLineText&) const = default;
};
// Replaces a block's lines (cut to StripWidth characters, colours to 0..15);
// the same lines again are no change.
void SetStripBlock(StripBlock block, const StripLineText* lines, size_t count);
void ClearStripBlock(StripBlock block);
// Only the count of a line already set: no text is cut or compared.
void SetStripMore(StripBlock block, size_t line, uint32_t more);
// A line for a moment in the notice block, replacing the one before; gone
// after ms of the backend's clock.
void ShowStripNotice(const std::string& utf8Text, uint8_t colour, uint32_t ms);
// Every line of every block, from the top.
size_t StripLineCount();
size_t StripBlockLineCount(StripBlock block);  // the lines of one block
const StripLineText& StripLineAt(size_t line);  // an empty line beyond the last
std::string StripLine(int line);  // its text; empty beyond the last
uint8_t StripColour(int line);
// Counts every change of the strip, so a backend draws it only when it changed.
uint64_t StripGeneration();
// The backend's clock in ms, for the strip's timing (virtual headless).
uint64_t StripClock();
// One timer for the strip's owner: due is called once the clock reaches
// atMs, from inside an input read or a delay (0 or nullptr: none).
void SetStripTimer(uint64_t atMs, void (*due)());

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

// Scan codes and characters the program tests.
constexpr uint8_t ScanF1 = 59, ScanF2 = 60, ScanF3 = 61, ScanF4 = 62, ScanF5 = 63,
                  ScanF6 = 64, ScanF7 = 65, ScanF8 = 66, ScanF9 = 67, ScanF10 = 68;
constexpr uint8_t ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
                  ScanEnd = 79, ScanDown = 80, ScanPgDn = 81, ScanIns = 82, ScanDel = 83;
constexpr uint8_t KeyReturn = 13, KeyEsc = 27, KeyTab = 9, KeyBackspace = 8, KeySpace = 32,
                  KeyPlus = 43, KeyMinus = 45;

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

}  // namespace events
