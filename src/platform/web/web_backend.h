// The browser backend: shows the frame buffer on the page's canvas, takes
// keys and mouse from the page (web/glue.js turns them into PC codes), plays
// the tone through Web Audio, and yields to the page in every wait.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bild/bild.h"
#include "platform/events/backend.h"

namespace web {

class WebBackend : public events::Backend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  void Pump() override;
  void Progress() override;
  void Idle() override;
  void Sleep(uint32_t ms) override;
  void StartTone(uint16_t hz) override;
  void StopTone() override;
  void SetPointerVisible(bool visible) override;
  uint32_t TimeOfDayMs() override;
  void Log(const std::string& line) override;

  // Runs on the program's side after every turn of the page, so that what
  // the page asked for meanwhile (another language) happens between two
  // reads of the program; it may throw out of the wait as a closed window
  // does. nullptr: nothing.
  using Turn = void (*)();
  void SetTurnHook(Turn turn) { turn_ = turn; }

  // What the page's recorder gets: by default the frame as it is; larger,
  // or with the strip below it, as --bildgroesse and --bildstreifen ask.
  void SetPicture(const bild::Inhalt& inhalt) { bild_.Setze(inhalt); }
  // Hands the recorder the picture as it stands now (a recording starts).
  void PictureNow();

 private:
  void TakeInput();
  // A button pressed or released at x, y (bit 0 left, bit 1 right).
  void Press(int16_t x, int16_t y, uint8_t button);
  void Release(int16_t x, int16_t y, uint8_t button);
  // Copies the frame to the canvas when it changed since the last copy.
  void PresentIfChanged();
  void ShowTitleIfChanged();
  // A composed picture for the recorder, while it records and when it changed.
  void PictureIfChanged();
  // Hands control to the page for up to ms milliseconds; input wakes it
  // early when early is set.
  void Yield(double ms, bool early);
  // A poll that did not wait: yield now and then all the same, so that the
  // page keeps drawing and taking input.
  void Breathe();

  std::vector<uint32_t> rgba_;
  uint64_t shownGen_ = ~uint64_t{0};
  uint64_t shownTitleGen_ = ~uint64_t{0};
  events::IdleStreak idle_;
  double deadline_ = 0;   // where the running Delay clock stands
  double lastYield_ = 0;  // page time of the last yield
  double lastPresent_ = -1e9;
  uint8_t buttons_ = 0;  // held, as the page reported them
  Turn turn_ = nullptr;
  bild::Bild bild_;
};

}  // namespace web
