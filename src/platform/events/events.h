// Keyboard buffer, mouse state, delay, tone and random numbers: the services
// the program relies on, over a Backend that a window or a script drives.
#pragma once

#include <cstdint>
#include <string>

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
