#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/bgi/graph.h"
#include "platform/headless/headless.h"

namespace sdl {

namespace {

constexpr uint32_t kFrameMs = 16;  // one display frame
// Input wakes a waiting loop at once, so the wait only bounds how often an
// idle loop looks round.
constexpr uint32_t kIdleWaitMs = 20;
// An animation step polls the input a few times between two pauses; only a
// longer run of empty polls with nothing drawn and no pause is a loop that
// waits for input.
constexpr int kIdleStreak = 4;
constexpr int kBaseW = 640, kBaseH = 480;

// The largest whole scale whose window fits the usable part of the display.
int AutoScale() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return 1;
    r.w = m.w;
    r.h = m.h;
  }
  // leave room for the title bar
  int s = std::min(r.w / kBaseW, (r.h - 40) / kBaseH);
  return std::max(1, s);
}

// Where the 4:3 picture goes inside an output of w x h pixels.
SDL_Rect Letterbox(int w, int h) {
  SDL_Rect d;
  if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4) {
    d.h = h;
    d.w = h * 4 / 3;
  } else {
    d.w = w;
    d.h = w * 3 / 4;
  }
  d.x = (w - d.w) / 2;
  d.y = (h - d.h) / 2;
  return d;
}

// The video drivers worth trying: none that shows nothing, and Wayland only
// where it can be reached (it complains on stderr otherwise).
std::string Treiberliste() {
  std::string liste;
  bool wayland = SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string n = SDL_GetVideoDriver(i);
    if (n == "offscreen" || n == "dummy" || n == "evdev") continue;
    if (n == "wayland" && !wayland) continue;
    if (!liste.empty()) liste += ",";
    liste += n;
  }
  return liste;
}

#if defined(__linux__)
// ALSA prints its complaints on stderr when there is no sound card; with no
// audio device the program is to stay silent, so they go nowhere.
void AlsaStill(const char*, int, const char*, int, const char*, ...) {}

void AlsaMeldungenAus() {
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using Setter = int (*)(Handler);
  if (auto set = reinterpret_cast<Setter>(dlsym(lib, "snd_lib_error_set_handler"))) set(&AlsaStill);
  // kept loaded: the handler must outlive every use of the library
}
#else
void AlsaMeldungenAus() {}
#endif

struct Erweitert {
  SDL_Keycode sym;
  uint8_t scan;
};
constexpr Erweitert kErweitert[] = {
    {SDLK_F1, events::ScanF1},     {SDLK_F2, events::ScanF2},       {SDLK_F3, events::ScanF3},
    {SDLK_F4, events::ScanF4},     {SDLK_F5, events::ScanF5},       {SDLK_F6, events::ScanF6},
    {SDLK_F7, events::ScanF7},     {SDLK_F8, events::ScanF8},       {SDLK_F9, events::ScanF9},
    {SDLK_F10, events::ScanF10},   {SDLK_UP, events::ScanUp},       {SDLK_DOWN, events::ScanDown},
    {SDLK_LEFT, events::ScanLeft}, {SDLK_RIGHT, events::ScanRight}, {SDLK_HOME, events::ScanHome},
    {SDLK_END, events::ScanEnd},   {SDLK_PAGEUP, events::ScanPgUp}, {SDLK_PAGEDOWN, events::ScanPgDn},
    {SDLK_INSERT, events::ScanIns}, {SDLK_DELETE, events::ScanDel},
};
// The keypad's cursor block, as the PC gives it while Num Lock is off (or on
// with Shift held); otherwise its digits come as text.
constexpr Erweitert kZiffernblock[] = {
    {SDLK_KP_8, events::ScanUp},   {SDLK_KP_2, events::ScanDown}, {SDLK_KP_4, events::ScanLeft},
    {SDLK_KP_6, events::ScanRight}, {SDLK_KP_7, events::ScanHome}, {SDLK_KP_1, events::ScanEnd},
    {SDLK_KP_9, events::ScanPgUp}, {SDLK_KP_3, events::ScanPgDn}, {SDLK_KP_0, events::ScanIns},
    {SDLK_KP_PERIOD, events::ScanDel},
};

// Unicode code points the PC keyboard delivers as CP437 characters.
uint8_t Cp437(uint32_t cp) {
  if (cp >= 32 && cp < 127) return static_cast<uint8_t>(cp);
  switch (cp) {
    case 0xE4: return 132;  // ä
    case 0xF6: return 148;  // ö
    case 0xFC: return 129;  // ü
    case 0xC4: return 142;  // Ä
    case 0xD6: return 153;  // Ö
    case 0xDC: return 154;  // Ü
    case 0xDF: return 225;  // ß
    case 0xA7: return 21;   // §
    case 0xB0: return 248;  // °
    default: return 0;
  }
}

}  // namespace

struct SdlBackend::Ton {
  std::atomic<uint32_t> hz{0};
  double phase = 0;  // audio thread only
};

std::unique_ptr<SdlBackend> Open(const Options& options, std::string& fehler) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!SDL_getenv("SDL_VIDEODRIVER")) {
    std::string liste = Treiberliste();
    if (!liste.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, liste.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fehler = std::string("kein Display gefunden (SDL: ") + SDL_GetError() +
             "); ohne Fenster: --headless --script DATEI";
    SDL_Quit();
    return nullptr;
  }
  // SDL falls back to drivers that show nothing; a window nobody sees would
  // wait for input forever. Only when asked for by name are they fine.
  const char* treiber = SDL_GetCurrentVideoDriver();
  std::string name = treiber ? treiber : "";
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
    fehler = "kein Display gefunden (SDL: nur der Treiber '" + name +
             "' ohne Bildschirm); ohne Fenster: --headless --script DATEI";
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->ton_ = std::make_unique<SdlBackend::Ton>();
  int scale = options.scale > 0 ? options.scale : AutoScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  b->fullscreen_ = options.fullscreen;
  b->window_ = SDL_CreateWindow("netzlabor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kBaseW * scale, kBaseH * scale, flags);
  if (b->window_) {
    SDL_SetWindowMinimumSize(b->window_, kBaseW / 2, kBaseH / 2);
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!b->window_ || !b->renderer_) {
    fehler = std::string("kein Fenster (SDL: ") + SDL_GetError() +
             "); ohne Fenster: --headless --script DATEI";
    return nullptr;  // the destructor closes what was opened
  }
  b->lastPresent_ = SDL_GetTicks64();
  b->PresentIfDue(true);
  return b;
}

SdlBackend::~SdlBackend() {
  if (audioDev_ != 0) SDL_CloseAudioDevice(audioDev_);
  presenter_.Release();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::Dirty() const { return redraw_ || bgi::FrameGeneration() != shownGen_; }

uint32_t SdlBackend::PresentPendingIn() {
  if (!Dirty()) return 0;
  uint64_t now = SDL_GetTicks64();
  uint64_t due = lastPresent_ + kFrameMs;
  return now >= due ? 0 : static_cast<uint32_t>(due - now);
}

void SdlBackend::PresentIfDue(bool force) {
  if (!Dirty()) return;
  uint64_t now = SDL_GetTicks64();
  if (!force && now < lastPresent_ + kFrameMs) return;
  Render();
  lastPresent_ = now;
}

void SdlBackend::Render() {
  shownGen_ = bgi::FrameGeneration();
  const bool force = redraw_;
  redraw_ = false;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (presenter_.Show(renderer_, window_, Letterbox(ow, oh), force)) ++presents_;
}

void SdlBackend::MouseToFrame(int wx, int wy, int16_t& fx, int16_t& fy) {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ww <= 0 || wh <= 0) return;
  // window points to output pixels (they differ on high-density screens)
  int64_t px = static_cast<int64_t>(wx) * ow / ww;
  int64_t py = static_cast<int64_t>(wy) * oh / wh;
  SDL_Rect d = Letterbox(ow, oh);
  int w = std::max(1, bgi::FrameWidth()), h = std::max(1, bgi::FrameHeight());
  int64_t x = d.w > 0 ? (px - d.x) * w / d.w : 0;
  int64_t y = d.h > 0 ? (py - d.y) * h / d.h : 0;
  fx = static_cast<int16_t>(std::clamp<int64_t>(x, 0, w - 1));
  fy = static_cast<int16_t>(std::clamp<int64_t>(y, 0, h - 1));
}

void SdlBackend::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  redraw_ = true;
}

// F12 saves the screen as a PNG in the current directory, under a name that
// does not overwrite an earlier one.
void SdlBackend::Screenshot() {
  std::time_t t = std::time(nullptr);
  char stempel[32] = "bild";
  if (std::tm* lt = std::localtime(&t)) std::strftime(stempel, sizeof stempel, "%Y%m%d-%H%M%S", lt);
  std::string name = std::string("netzlabor-") + stempel + ".png";
  for (int n = 2; std::filesystem::exists(name) && n < 1000; ++n)
    name = std::string("netzlabor-") + stempel + "-" + std::to_string(n) + ".png";
  if (headless::SavePng(name))
    std::fprintf(stderr, "netzlabor: Bildschirmfoto %s gespeichert\n", name.c_str());
  else
    std::fprintf(stderr, "netzlabor: Bildschirmfoto %s ließ sich nicht speichern\n", name.c_str());
}

void SdlBackend::KeyDown(const SDL_Event& ev) {
  SDL_Keycode sym = ev.key.keysym.sym;
  Uint16 mod = ev.key.keysym.mod;
  if (sym == SDLK_F12) {
    if (!ev.key.repeat) Screenshot();
    return;
  }
  if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
    if (!ev.key.repeat) ToggleFullscreen();
    return;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: events::PushKey(events::KeyReturn); return;
    case SDLK_ESCAPE: events::PushKey(events::KeyEsc); return;
    case SDLK_TAB: events::PushKey(events::KeyTab); return;
    case SDLK_BACKSPACE: events::PushKey(events::KeyBackspace); return;
    default: break;
  }
  for (const Erweitert& e : kErweitert) {
    if (e.sym == sym) {
      events::PushExtendedKey(e.scan);
      return;
    }
  }
  // A keypad key that typed a digit has its text right behind it in the
  // queue; the modifier check covers input methods that send text later.
  if (((mod & KMOD_NUM) != 0) == ((mod & KMOD_SHIFT) != 0)) {
    for (const Erweitert& e : kZiffernblock) {
      if (e.sym != sym) continue;
      SDL_Event next;
      if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
          next.type == SDL_TEXTINPUT)
        return;
      events::PushExtendedKey(e.scan);
      return;
    }
  }
  // Characters come as text input, so that the keyboard layout counts.
}

void SdlBackend::Text(const char* s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    uint32_t cp = 0;
    int n = 0;
    if (*p < 0x80) {
      cp = *p;
      n = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      n = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      n = 2;
    } else {
      cp = *p & 0x07;
      n = 3;
    }
    ++p;
    for (int i = 0; i < n && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
    uint8_t c = Cp437(cp);
    if (c != 0) events::PushKey(c);
  }
}

void SdlBackend::Handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      throw events::ProgramClosed{};
    case SDL_KEYDOWN:
      KeyDown(ev);
      break;
    case SDL_TEXTINPUT:
      Text(ev.text.text);
      break;
    case SDL_MOUSEMOTION:
      MouseToFrame(ev.motion.x, ev.motion.y, mouseX_, mouseY_);
      events::SetMouse(mouseX_, mouseY_, buttons_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint8_t bit = ev.button.button == SDL_BUTTON_LEFT    ? 1
                    : ev.button.button == SDL_BUTTON_RIGHT ? 2
                                                           : 0;
      if (ev.type == SDL_MOUSEBUTTONDOWN)
        buttons_ |= bit;
      else
        buttons_ &= static_cast<uint8_t>(~bit);
      MouseToFrame(ev.button.x, ev.button.y, mouseX_, mouseY_);
      events::SetMouse(mouseX_, mouseY_, buttons_);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // a button released outside the window would stay held
          buttons_ = 0;
          events::SetMouse(mouseX_, mouseY_, buttons_);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;
      break;
    default:
      break;
  }
}

void SdlBackend::HandleAll() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Handle(ev);
}

void SdlBackend::Pump() {
  HandleAll();
  PresentIfDue(false);
}

void SdlBackend::Idle() {
  HandleAll();
  PresentIfDue(false);
  uint64_t gen = bgi::FrameGeneration();
  if (gen != idleGen_ || slept_) idleStreak_ = 0;
  idleGen_ = gen;
  slept_ = false;
  if (++idleStreak_ < kIdleStreak) return;
  // Nothing moves: sleep until input comes or a held-back frame is due.
  uint32_t warte = kIdleWaitMs;
  uint32_t frame = PresentPendingIn();
  if (Dirty()) warte = std::min(warte, std::max<uint32_t>(frame, 1));
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, static_cast<int>(warte))) {
    Handle(ev);
    HandleAll();
  }
  PresentIfDue(false);
}

void SdlBackend::Sleep(uint32_t ms) {
  slept_ = true;
  HandleAll();
  PresentIfDue(false);
  uint64_t deadline = SDL_GetTicks64() + ms;
  for (;;) {
    uint64_t now = SDL_GetTicks64();
    if (now >= deadline) break;
    uint64_t warte = deadline - now;
    if (Dirty()) warte = std::min<uint64_t>(warte, std::max<uint32_t>(PresentPendingIn(), 1));
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, static_cast<int>(warte))) {
      Handle(ev);
      HandleAll();
    }
    PresentIfDue(false);
  }
}

void SdlBackend::AudioCallback(void* self, uint8_t* stream, int len) {
  auto* b = static_cast<SdlBackend*>(self);
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int n = len / static_cast<int>(sizeof(int16_t));
  uint32_t hz = b->ton_->hz.load(std::memory_order_relaxed);
  if (hz == 0 || b->audioRate_ <= 0) {
    std::fill(out, out + n, int16_t{0});
    return;
  }
  double schritt = static_cast<double>(hz) / b->audioRate_;
  double& phase = b->ton_->phase;
  for (int i = 0; i < n; ++i) {
    out[i] = phase < 0.5 ? int16_t{2500} : int16_t{-2500};
    phase += schritt;
    if (phase >= 1.0) phase -= static_cast<int>(phase);
  }
}

void SdlBackend::OpenAudio() {
  audioTried_ = true;
  AlsaMeldungenAus();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlBackend::AudioCallback;
  want.userdata = this;
  audioDev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audioDev_ == 0) return;
  audioRate_ = have.freq;
}

void SdlBackend::StartTone(uint16_t hz) {
  if (!audioTried_) OpenAudio();
  ton_->hz.store(hz, std::memory_order_relaxed);
  if (audioDev_ != 0) SDL_PauseAudioDevice(audioDev_, hz == 0 ? 1 : 0);
}

void SdlBackend::StopTone() {
  ton_->hz.store(0, std::memory_order_relaxed);
  // pause so that a silent program costs no audio thread time
  if (audioDev_ != 0) SDL_PauseAudioDevice(audioDev_, 1);
}

void SdlBackend::SetPointerVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

uint32_t SdlBackend::TimeOfDayMs() { return events::LocalTimeOfDayMs(); }

}  // namespace sdl
