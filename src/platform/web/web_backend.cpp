#include "platform/web/web_backend.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/bgi/graph.h"

// The page side lives in web/glue.js (Module.nl*).
EM_JS(int, nl_js_take_input, (int32_t * buf, int max), { return Module.nlTakeInput(buf, max); });
EM_JS(void, nl_js_input_read, (), { Module.nlInputRead(); });
EM_JS(void, nl_js_rest, (), { Module.nlRest(); });
EM_JS(void, nl_js_present, (const uint32_t* px, int w, int h, int y1, int y2),
      { Module.nlPresent(px, w, h, y1, y2); });
EM_ASYNC_JS(void, nl_js_wait, (double ms, int early), { await Module.nlWait(ms, early); });
EM_JS(void, nl_js_tone, (int hz), { Module.nlTone(hz); });
EM_JS(void, nl_js_pointer, (int visible), { Module.nlPointer(visible); });
// The frame as palette indices and its 16 colours, for the page's recorder.
EM_JS(void, nl_js_frame, (const uint8_t* fb, int w, int h, const uint32_t* farben),
      { if (Module.nlOnFrame) Module.nlOnFrame(fb, w, h, farben); });
EM_JS(int, nl_js_recording, (), { return Module.nlRecording && Module.nlRecording() ? 1 : 0; });
EM_JS(void, nl_js_log, (const char* line), { Module.nlLogLine(UTF8ToString(line)); });
EM_JS(void, nl_js_title, (const char* text), { Module.nlTitle(UTF8ToString(text)); });

namespace web {

namespace {

constexpr double kFrameMs = 15;     // copy to the canvas at most once a display frame
constexpr double kIdleWaitMs = 50;  // a poll with nothing moving; input cuts it short
constexpr double kBreatheMs = 16;   // the longest stretch without a yield
constexpr double kMaxDebtMs = 100;  // further behind than this, the Delay clock starts anew
constexpr int kInputMax = 64;       // records taken per call, 4 ints each

double Now() { return emscripten_get_now(); }

}  // namespace

WebBackend::WebBackend() {
  deadline_ = Now();
  lastYield_ = deadline_;
  PresentIfChanged();
}

WebBackend::~WebBackend() { nl_js_tone(0); }

void WebBackend::TakeInput() {
  // One batch per poll: the page holds back a button change until the
  // program has read the one before it.
  int32_t buf[kInputMax * 4];
  int n = nl_js_take_input(buf, kInputMax);
  for (int i = 0; i < n; ++i) {
    const int32_t* r = buf + i * 4;
    const auto x = static_cast<int16_t>(r[1]);
    const auto y = static_cast<int16_t>(r[2]);
    switch (r[0]) {
      case 1:
        events::PushKey(static_cast<uint8_t>(r[1]));
        break;
      case 2:
        events::PushExtendedKey(static_cast<uint8_t>(r[1]));
        break;
      case 3:
        events::SetMouse(x, y, buttons_);
        break;
      case 4:
        Press(x, y, static_cast<uint8_t>(r[3]));
        break;
      case 5:
        Release(x, y, static_cast<uint8_t>(r[3]));
        break;
      default:
        break;
    }
  }
}

void WebBackend::Press(int16_t x, int16_t y, uint8_t button) {
  buttons_ = static_cast<uint8_t>(buttons_ | button);
  events::SetMouse(x, y, buttons_);
}

void WebBackend::Release(int16_t x, int16_t y, uint8_t button) {
  buttons_ = static_cast<uint8_t>(buttons_ & ~button);
  events::SetMouse(x, y, buttons_);
}

void WebBackend::PresentIfChanged() {
  uint64_t gen = bgi::FrameGeneration();
  if (gen == shownGen_) return;
  int w = bgi::FrameWidth(), h = bgi::FrameHeight();
  const uint8_t* fb = bgi::FrameBuffer();
  if (w <= 0 || h <= 0 || !fb) return;
  shownGen_ = gen;
  int y1 = 0, y2 = -1;
  bgi::TakeDirtyRows(y1, y2);
  // RGBA in memory order, as ImageData wants it
  uint32_t farben[16];
  bgi::PalettePixels(bgi::RgbaBytes, farben);
  // Only rows that differ from the canvas are converted and copied; a new
  // size or palette copies everything.
  static std::vector<uint8_t> gezeigt;
  static uint32_t gezeigteFarben[16];
  const size_t zeile = static_cast<size_t>(w), n = zeile * h;
  const bool alle = rgba_.size() != n || std::memcmp(farben, gezeigteFarben, sizeof farben) != 0;
  if (alle) {
    rgba_.resize(n);
    std::memcpy(gezeigteFarben, farben, sizeof farben);
  }
  if (!bgi::UpdateShownRows(gezeigt, alle, y1, y2)) return;
  lastPresent_ = Now();
  for (size_t i = y1 * zeile, e = (y2 + 1) * zeile; i < e; ++i) rgba_[i] = farben[fb[i] & 15];
  nl_js_present(rgba_.data(), w, h, y1, y2);
  if (bild_.inhalt().Schlicht()) nl_js_frame(fb, w, h, farben);
}

// A larger picture or one with the strip is composed only while the page
// records, and only when the frame, the strip or the title moved.
void WebBackend::PictureIfChanged() {
  if (bild_.inhalt().Schlicht() || !nl_js_recording() || !bild_.Neu()) return;
  uint32_t farben[16];
  bgi::PalettePixels(bgi::RgbaBytes, farben);
  nl_js_frame(bild_.Pixel(), bild_.Breite(), bild_.Hoehe(), farben);
}

void WebBackend::PictureNow() {
  if (bild_.inhalt().Schlicht()) return;
  bild_.Neu();
  if (bild_.Breite() <= 0) return;
  uint32_t farben[16];
  bgi::PalettePixels(bgi::RgbaBytes, farben);
  nl_js_frame(bild_.Pixel(), bild_.Breite(), bild_.Hoehe(), farben);
}

// The page shows the title beside the canvas (the step counter among it).
void WebBackend::ShowTitleIfChanged() {
  if (events::TitleGeneration() == shownTitleGen_) return;
  shownTitleGen_ = events::TitleGeneration();
  nl_js_title(events::TitleText().c_str());
}

void WebBackend::Yield(double ms, bool early) {
  ShowTitleIfChanged();
  // The page shows the canvas only between our turns; copy before leaving
  // when a frame is due or the wait is long enough to look at.
  if (ms >= kFrameMs || Now() - lastPresent_ >= kFrameMs) {
    PresentIfChanged();
    PictureIfChanged();
  }
  // Waiting for input with the canvas up to date: the picture is at rest.
  if (early && bgi::FrameGeneration() == shownGen_) nl_js_rest();
  nl_js_wait(ms, early ? 1 : 0);
  lastYield_ = Now();
  TakeInput();
  if (turn_) turn_();
}

void WebBackend::Breathe() {
  if (Now() - lastYield_ >= kBreatheMs) Yield(0, false);
}

// A long jump: the page shows the title and the hint and takes input, the
// canvas keeps the picture it shows.
void WebBackend::Progress() {
  ShowTitleIfChanged();
  nl_js_wait(0, 0);
  lastYield_ = Now();
  TakeInput();
}

void WebBackend::Pump() {
  TakeInput();
  Breathe();
}

void WebBackend::Idle() {
  nl_js_input_read();  // the program looks for input: a held-back click may follow
  TakeInput();
  uint64_t gen = bgi::FrameGeneration();
  if (!idle_.Poll(gen)) {
    Breathe();
    return;
  }
  // Nothing moves: wait for input, but come back for a frame still held back.
  double warte = kIdleWaitMs;
  if (gen != shownGen_) {
    double faellig = lastPresent_ + kFrameMs - Now();
    warte = faellig < 1 ? 1 : (faellig < warte ? faellig : warte);
  }
  Yield(warte, true);
}

void WebBackend::Sleep(uint32_t ms) {
  idle_.Slept();
  TakeInput();
  if (ms == 0) {
    Breathe();
    return;
  }
  // Browser timers oversleep short waits (about 4 ms); sleeping towards a
  // running deadline pays that back by skipping the next short waits.
  double now = Now();
  if (deadline_ < now - kMaxDebtMs) deadline_ = now;
  deadline_ += ms;
  bool gewartet = false;
  while (deadline_ - now >= 1) {
    Yield(deadline_ - now, false);
    gewartet = true;
    now = Now();
  }
  if (!gewartet) Breathe();
}

void WebBackend::StartTone(uint16_t hz) { nl_js_tone(hz); }

void WebBackend::StopTone() { nl_js_tone(0); }

void WebBackend::SetPointerVisible(bool visible) { nl_js_pointer(visible ? 1 : 0); }

uint32_t WebBackend::TimeOfDayMs() { return events::LocalTimeOfDayMs(); }

void WebBackend::Log(const std::string& line) { nl_js_log(line.c_str()); }

}  // namespace web
