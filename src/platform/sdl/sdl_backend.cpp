#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/events/panel.h"
#include "platform/fonts/fonts.h"
#include "platform/png/png_file.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/strip.h"
#include "platform/sdl/wm.h"
#include "platform/text/text.h"

namespace sdl {

namespace {

constexpr uint32_t kFrameMs = 16;  // one display frame
// Input wakes a waiting loop at once, so the wait only bounds how often an
// idle loop looks round.
constexpr uint32_t kIdleWaitMs = 20;
constexpr uint32_t kNoticeMs = 3000;
const char* const kTitle = "netzlabor";

using text::Tr;
using text::Trf;

// The video drivers worth trying: none that shows nothing, and Wayland only
// where it can be reached (it complains on stderr otherwise).
std::string VideoDrivers() {
  std::string list;
  bool wayland = SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string n = SDL_GetVideoDriver(i);
    if (n == "offscreen" || n == "dummy" || n == "evdev") continue;
    if (n == "wayland" && !wayland) continue;
    if (!list.empty()) list += ",";
    list += n;
  }
  return list;
}

Screen QueryScreen() {
  Screen s{PictureW, PictureH + StripH + TitleBarH, PictureW, PictureH + StripH + TitleBarH};
  SDL_Rect r;
  if (SDL_GetDisplayBounds(0, &r) == 0) {
    s.w = r.w;
    s.h = r.h;
    s.usableW = r.w;
    s.usableH = r.h;
  }
  if (SDL_GetDisplayUsableBounds(0, &r) == 0) {
    s.usableW = r.w;
    s.usableH = r.h;
  }
  return s;
}

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// The tail of a text that is too long for a strip line.
std::string Tail(const std::string& text, size_t chars) {
  size_t n = fonts::CharCount(text);
  if (n <= chars) return text;
  return "..." + text.substr(fonts::CharOffset(text, n - (chars - 3)));
}

// X11 takes a title with umlauts or dashes only in a UTF-8 locale; the
// program's own texts do not depend on the locale.
void UseUtf8Locale() {
  const char* set = std::setlocale(LC_CTYPE, "");
  if (set == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace


std::unique_ptr<SdlBackend> Open(const Options& options, std::string& error) {
  UseUtf8Locale();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!SDL_getenv("SDL_VIDEODRIVER")) {
    std::string list = VideoDrivers();
    if (!list.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = Trf("kein Display gefunden (SDL: %1); ohne Fenster: --headless --script DATEI",
                {SDL_GetError()});
    SDL_Quit();
    return nullptr;
  }
  // SDL falls back to drivers that show nothing; a window nobody sees would
  // wait for input forever. Only when asked for by name are they fine.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = Trf("kein Display gefunden (SDL: nur der Treiber '%1' ohne Bildschirm); ohne Fenster: "
                "--headless --script DATEI",
                {name});
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->tone_ = std::make_unique<SdlBackend::Tone>();
  b->smooth_ = options.smooth;
  b->strip_ = options.strip;
  b->bild_ = options.bild;
  b->rec_.SetPicture(options.bild);
  Screen screen = QueryScreen();
  int blockH = PictureH + (b->strip_ ? StripH : 0);
  Size size = StartSize(screen, b->strip_);
  if (options.scale > 0) {
    const int scale = FitScale(options.scale, screen, b->strip_);
    size = {PictureW * scale, blockH * scale};
    if (scale < options.scale)
      std::fprintf(stderr, "netzlabor: %s\n",
                   Trf("--scale %1 passt nicht auf den Bildschirm (%2 x %3); das Fenster nimmt "
                       "--scale %4",
                       {std::to_string(options.scale), std::to_string(screen.w),
                        std::to_string(screen.h), std::to_string(scale)})
                       .c_str());
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  b->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                size.h, flags);
  if (b->window_) {
    SDL_SetWindowMinimumSize(b->window_, PictureW / 2, blockH / 2);
    SetWindowIcon(b->window_);
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!b->window_ || !b->renderer_) {
    error = Trf("kein Fenster (SDL: %1); ohne Fenster: --headless --script DATEI",
                {SDL_GetError()});
    return nullptr;  // the destructor closes what was opened
  }
  // after the renderer: it may have made the window anew
  WatchWindow(b->window_);
  // Full screen as F11 makes it, also where no window manager would act on
  // the window's flag.
  if (options.fullscreen) b->ToggleFullscreen();
  // The system pointer stays visible: unlike a drawn one, it cannot be
  // overdrawn, and the bar is to be clicked during the animations.
  SDL_ShowCursor(SDL_ENABLE);
  b->lastPresent_ = SDL_GetTicks64();
  b->PresentIfDue(true);
  return b;
}

SdlBackend::~SdlBackend() {
  // Closing the window keeps what was recorded; it is said on stderr only.
  ending_ = true;
  rec_.Stop(SDL_GetTicks64());
  CloseAudio();
  // A window destroyed from outside is not taken down again: every request
  // about it would fail, and once SDL has let go of the display the error
  // would end the program. The process ends next, which frees the rest.
  if (WindowGone(nullptr)) return;
  if (stripTexture_) SDL_DestroyTexture(stripTexture_);
  panelView_.Release();
  presenter_.Release();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::Dirty() const {
  return redraw_ || bgi::FrameGeneration() != shownGen_ ||
         (strip_ && events::StripGeneration() != shownStripGen_) ||
         (strip_ && fullscreen_ && events::TitleGeneration() != stripTitleGen_) ||
         panelView_.Changed();
}

void SdlBackend::ShowStripForQuestion() {
  if (!strip_ && events::StripBlockLineCount(events::StripBlock::Question) > 0) ToggleStrip();
}

uint32_t SdlBackend::PresentPendingIn() {
  if (!Dirty()) return 0;
  uint64_t now = SDL_GetTicks64();
  uint64_t due = lastPresent_ + kFrameMs;
  return now >= due ? 0 : static_cast<uint32_t>(due - now);
}

uint32_t SdlBackend::WaitBound(uint32_t ms) {
  if (Dirty()) ms = std::min(ms, std::max<uint32_t>(PresentPendingIn(), 1));
  if (!notice_.empty()) {
    uint64_t now = SDL_GetTicks64();
    ms = std::min<uint64_t>(ms, noticeEnd_ > now ? noticeEnd_ - now : 1);
  }
  return ms;
}

void SdlBackend::ShowTitleIfChanged() {
  if (events::TitleGeneration() == shownTitleGen_) return;
  shownTitleGen_ = events::TitleGeneration();
  SDL_SetWindowTitle(window_, events::TitleText().c_str());
}

void SdlBackend::PresentIfDue(bool force) {
  EndNoticeIfDue();
  ShowTitleIfChanged();
  ShowStripForQuestion();
  if (!Dirty()) return;
  uint64_t now = SDL_GetTicks64();
  if (!force && now < lastPresent_ + kFrameMs) return;
  Render();
  lastPresent_ = now;
  CaptureFrame();
}

Layout SdlBackend::CurrentLayout() { return CurrentPanelLayout().layout; }

PanelLayout SdlBackend::CurrentPanelLayout() {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  return ArrangeWithPanel(ow, oh, strip_, smooth_, fullscreen_, events::PanelShown());
}

Rect SdlBackend::PanelRect() { return CurrentPanelLayout().panel; }

void SdlBackend::Render() {
  shownGen_ = bgi::FrameGeneration();
  const bool force = redraw_;
  redraw_ = false;
  // A changed strip is drawn with the whole picture, since a renderer's
  // back buffer need not keep what it showed.
  const bool stripChanged =
      strip_ && (events::StripGeneration() != shownStripGen_ ||
                 (fullscreen_ && events::TitleGeneration() != stripTitleGen_));
  const bool panelChanged = panelView_.Changed();
  const PanelLayout pl = CurrentPanelLayout();
  const Layout& layout = pl.layout;
  presenter_.SetSmooth(smooth_);
  if (!presenter_.Draw(renderer_, window_, ToSdl(layout.picture),
                       force || stripChanged || panelChanged))
    return;
  RenderStrip(layout);
  panelView_.Render(renderer_, pl.panel, smooth_);
  SDL_RenderPresent(renderer_);
  ++presents_;
}

void SdlBackend::RenderStrip(const Layout& layout) {
  if (!strip_ || layout.strip.h <= 0) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // The strip may use the black below the picture too.
  const StripPlan plan = PlanStrip(layout.strip.w, oh - layout.strip.y,
                                   std::max(1, layout.picture.w / PictureW),
                                   events::StripLineCount());
  if (stripTexture_ && (plan.w != stripPlan_.w || plan.h != stripPlan_.h)) {
    SDL_DestroyTexture(stripTexture_);
    stripTexture_ = nullptr;
  }
  if (!stripTexture_) {
    stripTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, plan.w, plan.h);
    shownStripGen_ = ~uint64_t{0};
    if (!stripTexture_) return;
  }
  const uint64_t gen = events::StripGeneration();
  const std::string status = fullscreen_ ? StatusText() : std::string();
  stripTitleGen_ = events::TitleGeneration();
  if (gen != shownStripGen_ || !(plan == stripPlan_) || status != shownStatus_) {
    uint32_t colours[16];
    bgi::PalettePixels(bgi::Argb8888, colours);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(stripTexture_, nullptr, &pixels, &pitch) == 0) {
      DrawStrip(events::StripLinesFor(plan.capacity), status, colours, plan,
                static_cast<uint32_t*>(pixels), pitch / 4);
      SDL_UnlockTexture(stripTexture_);
    }
    shownStripGen_ = gen;
    shownStatus_ = status;
    stripPlan_ = plan;
  }
  SDL_SetTextureScaleMode(stripTexture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_Rect dst{layout.strip.x, layout.strip.y, plan.w * plan.fontScale, plan.h * plan.fontScale};
  stripRect_ = Rect{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderCopy(renderer_, stripTexture_, nullptr, &dst);
}

void SdlBackend::StripClick(int wx, int wy) {
  if (!strip_ || stripRect_.w <= 0) return;
  int px = 0, py = 0;
  ToOutput(wx, wy, px, py);
  if (!stripRect_.Contains(px, py)) return;
  const int y = (py - stripRect_.y) / std::max(1, stripPlan_.fontScale) - events::StripTopRow;
  if (y < 0) return;
  const std::vector<events::StripLineText> lines = events::StripLinesFor(stripPlan_.capacity);
  const size_t line = static_cast<size_t>(y / events::StripLineStep);
  if (line < lines.size() && lines[line].key != 0) events::PushKey(lines[line].key);
}

void SdlBackend::ToOutput(int wx, int wy, int& px, int& py) {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // window points to output pixels (they differ on high-density screens)
  px = ww > 0 ? static_cast<int>(static_cast<int64_t>(wx) * ow / ww) : wx;
  py = wh > 0 ? static_cast<int>(static_cast<int64_t>(wy) * oh / wh) : wy;
}

bool SdlBackend::MouseToFrame(int wx, int wy, int16_t& fx, int16_t& fy) {
  int px = 0, py = 0;
  ToOutput(wx, wy, px, py);
  Rect d = CurrentLayout().picture;
  int w = std::max(1, bgi::FrameWidth()), h = std::max(1, bgi::FrameHeight());
  int64_t x = d.w > 0 ? (px - d.x) * w / d.w : 0;
  int64_t y = d.h > 0 ? (py - d.y) * h / d.h : 0;
  fx = static_cast<int16_t>(std::clamp<int64_t>(x, 0, w - 1));
  fy = static_cast<int16_t>(std::clamp<int64_t>(y, 0, h - 1));
  return d.Contains(static_cast<int>(px), static_cast<int>(py));
}

void SdlBackend::ClickPanel(int wx, int wy) {
  events::Panel* p = events::GetPanel();
  if (p == nullptr || !p->Shown()) return;
  int px = 0, py = 0;
  ToOutput(wx, wy, px, py);
  const Rect r = PanelRect();
  if (!r.Contains(px, py)) return;
  p->Click(static_cast<int>(static_cast<int64_t>(px - r.x) * events::PanelW / r.w),
           static_cast<int>(static_cast<int64_t>(py - r.y) * events::PanelH / r.h));
}

void SdlBackend::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  redraw_ = true;
  if (WindowManagerRuns(window_)) {
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // Nobody would act on the request, while SDL would take the window for
  // screen-sized and draw the picture off its place: cover the screen with
  // a plain window instead, and come back to where it was.
  if (fullscreen_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

void SdlBackend::TogglePanel() {
  events::Panel* p = events::GetPanel();
  if (p == nullptr) return;
  // The picture keeps its size: the window grows by the panel, as far as
  // the screen has room (then the block is fitted into it).
  const Rect before = CurrentLayout().picture;
  p->Toggle();
  redraw_ = true;
  if (fullscreen_) return;
  int ww = 0, wh = 0, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const int extra = static_cast<int>(static_cast<int64_t>(PanelWidthFor(before.w)) * ww /
                                     std::max(1, ow));
  int w = std::max(p->Shown() ? ww + extra : ww - extra, PictureW / 2);
  // Hidden again in the window it widened (the screen may have cut it):
  // back to the width it had.
  if (!p->Shown() && ww == panelWidened_.nach) w = panelWidened_.von;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) {
    SDL_SetWindowSize(window_, w, wh);
    return;
  }
  // Wider, it stays on the screen: moved left as far as it must.
  w = std::min(w, usable.w);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_SetWindowSize(window_, w, wh);
  if (p->Shown()) panelWidened_ = {ww, w};
  if (x + w > usable.x + usable.w)
    SDL_SetWindowPosition(window_, std::max(usable.x, usable.x + usable.w - w), y);
}

void SdlBackend::ToggleStrip() {
  strip_ = !strip_;
  shownStripGen_ = ~uint64_t{0};
  redraw_ = true;
}

void SdlBackend::Notice(const std::string& text) {
  notice_ = Tail(text, events::StripWidth);
  noticeEnd_ = SDL_GetTicks64() + kNoticeMs;
  events::SetTitlePart(events::TitlePart::Notice, text);
  ShowTitleIfChanged();
  events::ShowStripNotice(notice_, bgi::Yellow, kNoticeMs);
}

void SdlBackend::EndNoticeIfDue() {
  if (notice_.empty() || SDL_GetTicks64() < noticeEnd_) return;
  notice_.clear();
  events::SetTitlePart(events::TitlePart::Notice, "");
  ShowTitleIfChanged();
}

// F12 saves the picture as a PNG in the current directory, under a name that
// does not overwrite an earlier one, and says where it went.
void SdlBackend::Screenshot() {
  std::time_t t = std::time(nullptr);
  char stamp[32] = "bild";
  if (std::tm* lt = std::localtime(&t)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", lt);
  std::string name = std::string("netzlabor-") + stamp + ".png";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n)
    name = std::string("netzlabor-") + stamp + "-" + std::to_string(n) + ".png";
  std::filesystem::path where = std::filesystem::absolute(name, ec);
  std::string path = ec ? name : where.string();
  bool saved = false;
  if (bild_.Schlicht()) {
    saved = png::SaveFrame(name);
  } else {
    std::vector<uint8_t> pixel;
    int w = 0, h = 0;
    bild::Zusammensetzen(bild_, pixel, w, h);
    saved = png::SavePixels(name, pixel.data(), w, h);
  }
  if (saved) {
    std::fprintf(stderr, "netzlabor: %s\n", Trf("Bildschirmfoto %1 gespeichert", {path}).c_str());
    Notice(Trf("Bildschirmfoto gespeichert: %1", {path}));
  } else {
    std::fprintf(stderr, "netzlabor: %s\n",
                 Trf("Bildschirmfoto %1 ließ sich nicht speichern", {path}).c_str());
    Notice(Trf("Bildschirmfoto ließ sich nicht speichern: %1", {path}));
  }
}

void SdlBackend::ToggleRecording() {
  if (rec_.Running()) {
    StopRecording();
    return;
  }
  rec_.Start(gif::DefaultName(static_cast<int64_t>(std::time(nullptr))), SDL_GetTicks64());
  ShowRecordingInTitle();
}

void SdlBackend::CaptureFrame() {
  if (!rec_.Running()) return;
  rec_.Capture(SDL_GetTicks64());
  ShowRecordingInTitle();
}

void SdlBackend::StopRecording() {
  rec_.Stop(SDL_GetTicks64());
  ShowRecordingInTitle();
}

void SdlBackend::ShowRecordingInTitle() {
  events::SetTitlePart(events::TitlePart::Recording,
                       rec_.Running() ? Tr("Aufnahme läuft – Umschalt+F12 beendet") : "");
  ShowTitleIfChanged();
}

void SdlBackend::KeyDown(const SDL_Event& ev) {
  SDL_Event next;
  bool textFollows = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                     next.type == SDL_TEXTINPUT;
  TranslatedKey k = TranslateKey(ev.key.keysym.sym, ev.key.keysym.mod, textFollows);
  switch (k.action) {
    case KeyAction::None: break;
    case KeyAction::Char: events::PushKey(k.code); break;
    case KeyAction::Extended: events::PushExtendedKey(k.code); break;
    case KeyAction::Screenshot:
      if (!ev.key.repeat) Screenshot();
      break;
    case KeyAction::ToggleRecording:
      if (!ev.key.repeat) ToggleRecording();
      break;
    case KeyAction::ToggleFullscreen:
      if (!ev.key.repeat) ToggleFullscreen();
      break;
    case KeyAction::ToggleStrip:
      if (!ev.key.repeat) ToggleStrip();
      break;
    case KeyAction::TogglePanel:
      if (!ev.key.repeat) TogglePanel();
      break;
  }
}

void SdlBackend::Handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      closed_ = true;
      throw events::ProgramClosed{};
    case SDL_KEYDOWN:
      KeyDown(ev);
      break;
    case SDL_TEXTINPUT:
      for (uint8_t c : TranslateText(ev.text.text)) events::PushKey(c);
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
      bool inPicture = MouseToFrame(ev.button.x, ev.button.y, mouseX_, mouseY_);
      if (ev.type == SDL_MOUSEBUTTONDOWN && bit == 1 && !inPicture)
        ClickPanel(ev.button.x, ev.button.y);
      if (ev.type == SDL_MOUSEBUTTONDOWN) {
        // a press on the strip or the black border is no click on the picture
        if (inPicture) buttons_ |= bit;
        if (!inPicture && bit == 1) StripClick(ev.button.x, ev.button.y);
      } else {
        buttons_ &= static_cast<uint8_t>(~bit);
      }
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
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          throw events::ProgramClosed{};
        default:
          break;
      }
      break;
    case SDL_SYSWMEVENT:
      if (WindowGone(&ev)) {
        closed_ = true;
        throw events::ProgramClosed{};
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;
      panelView_.Invalidate();
      shownStripGen_ = ~uint64_t{0};
      break;
    default:
      break;
  }
}

void SdlBackend::HandleAll() {
  // Once closed, a wait that cleanup may still reach ends at once.
  if (closed_ || WindowGone(nullptr)) {
    closed_ = true;
    throw events::ProgramClosed{};
  }
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Handle(ev);
}

void SdlBackend::WaitEvents(uint32_t ms) {
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, static_cast<int>(ms))) {
    Handle(ev);
    HandleAll();
  }
}

void SdlBackend::Pump() {
  HandleAll();
  PresentIfDue(false);
}

// A replay presents nothing: only a closed window ends it.
void SdlBackend::Watch() { HandleAll(); }

// A long jump: the title and the strip say how far it is; the picture
// shown stays.
void SdlBackend::Progress() {
  HandleAll();
  ShowTitleIfChanged();
  // In full screen the strip also says the title's step (the jump's progress).
  if (!strip_ || (events::StripGeneration() == shownStripGen_ &&
                  !(fullscreen_ && events::TitleGeneration() != stripTitleGen_)))
    return;
  const PanelLayout pl = CurrentPanelLayout();
  if (!presenter_.DrawShown(renderer_, ToSdl(pl.layout.picture))) return;
  RenderStrip(pl.layout);
  panelView_.Render(renderer_, pl.panel, smooth_);
  SDL_RenderPresent(renderer_);
}

void SdlBackend::Idle() {
  HandleAll();
  PresentIfDue(false);
  if (!idle_.Poll(bgi::FrameGeneration())) return;
  // Nothing moves: sleep until input comes or a held-back frame is due.
  WaitEvents(WaitBound(kIdleWaitMs));
  PresentIfDue(false);
}

void SdlBackend::Sleep(uint32_t ms) {
  idle_.Slept();
  HandleAll();
  PresentIfDue(false);
  uint64_t deadline = SDL_GetTicks64() + ms;
  for (;;) {
    uint64_t now = SDL_GetTicks64();
    if (now >= deadline) break;
    WaitEvents(WaitBound(static_cast<uint32_t>(std::min<uint64_t>(deadline - now, 60000))));
    PresentIfDue(false);
  }
}

void SdlBackend::SetPointerVisible(bool visible) {
  // The services keep counting hides and shows; the system pointer stays.
  (void)visible;
}

uint32_t SdlBackend::TimeOfDayMs() { return events::LocalTimeOfDayMs(); }

}  // namespace sdl
