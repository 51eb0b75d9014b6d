#include "platform/web/web_backend.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <chrono>
#include <ctime>

#include "platform/bgi/graph.h"

// The page side lives in web/glue.js (Module.nl*).
EM_JS(int, nl_js_take_input, (int32_t * buf, int max), { return Module.nlTakeInput(buf, max); });
EM_JS(void, nl_js_input_read, (), { Module.nlInputRead(); });
EM_JS(void, nl_js_present, (const uint32_t* px, int w, int h), { Module.nlPresent(px, w, h); });
EM_ASYNC_JS(void, nl_js_wait, (double ms, int early), { await Module.nlWait(ms, early); });
EM_JS(void, nl_js_tone, (int hz), { Module.nlTone(hz); });
EM_JS(void, nl_js_pointer, (int visible), { Module.nlPointer(visible); });
EM_JS(void, nl_js_log, (const char* line), { Module.nlLogLine(UTF8ToString(line)); });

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
  lastPresent_ = Now();
  // RGBA in memory order, as ImageData wants it
  uint32_t farben[16];
  bgi::PalettePixels(bgi::RgbaBytes, farben);
  size_t n = static_cast<size_t>(w) * h;
  rgba_.resize(n);
  for (size_t i = 0; i < n; ++i) rgba_[i] = farben[fb[i] & 15];
  nl_js_present(rgba_.data(), w, h);
}

void WebBackend::Yield(double ms, bool early) {
  // The page shows the canvas only between our turns; copy before leaving
  // when a frame is due or the wait is long enough to look at.
  if (ms >= kFrameMs || Now() - lastPresent_ >= kFrameMs) PresentIfChanged();
  nl_js_wait(ms, early ? 1 : 0);
  lastYield_ = Now();
  TakeInput();
}

void WebBackend::Breathe() {
  if (Now() - lastYield_ >= kBreatheMs) Yield(0, false);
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
