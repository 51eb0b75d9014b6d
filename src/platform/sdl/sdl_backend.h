// The window backend: shows the frame buffer in an SDL2 window with the
// explanation strip below it, turns SDL input into PC key codes and mouse
// state, plays the tone, and waits without spinning.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bild/bild.h"
#include "platform/events/backend.h"
#include "platform/gif/recording.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/panel.h"
#include "platform/sdl/present.h"
#include "platform/sdl/strip.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace sdl {

struct Options {
  int scale = 0;  // picture N*640 x N*480; 0: the largest whole scale that fits
  bool fullscreen = false;
  bool smooth = false;  // scale to any size with filtering instead of whole steps
  bool strip = true;    // the explanation strip shown at the start
  bild::Inhalt bild;    // what F12 and Shift+F12 keep besides the frame
};

class SdlBackend;

// Opens the window. Without a display returns null and sets error to one
// line for the user (in the translator's language, without the program name).
std::unique_ptr<SdlBackend> Open(const Options& options, std::string& error);

class SdlBackend : public events::Backend {
 public:
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Pump() override;
  void Watch() override;
  void Progress() override;
  void Idle() override;
  void Sleep(uint32_t ms) override;
  void StartTone(uint16_t hz) override;
  void StopTone() override;
  void SetPointerVisible(bool visible) override;
  uint32_t TimeOfDayMs() override;

  // For tests: how often a frame was presented, and the window.
  uint64_t Presents() const { return presents_; }
  SDL_Window* Window() const { return window_; }
  void ToggleFullscreen();
  void ToggleStrip();
  // F8: the panel right of the picture; the window widens (or narrows) by it.
  void TogglePanel();
  // Where the panel is in the window's output pixels (empty while hidden),
  // and how often its pixels were made.
  Rect PanelRect();
  uint64_t PanelDraws() const { return panelView_.Draws(); }

 private:
  friend std::unique_ptr<SdlBackend> Open(const Options&, std::string&);
  SdlBackend() = default;

  void Handle(const SDL_Event& ev);
  void HandleAll();
  // Waits up to ms for an event and handles what came.
  void WaitEvents(uint32_t ms);
  // Presents when the frame changed and a display frame has passed since the
  // last one; force ignores the frame-rate cap.
  void PresentIfDue(bool force);
  // Milliseconds until the next present is allowed, 0 when nothing waits.
  uint32_t PresentPendingIn();
  // At most ms, shortened so that a due frame or the end of a notice is not missed.
  uint32_t WaitBound(uint32_t ms);
  bool Dirty() const;
  void Render();
  void RenderStrip(const Layout& layout);
  // A click in the strip on a line that stands for a key (a question's
  // answer) presses that key.
  void StripClick(int wx, int wy);
  // A question stands in the strip: a strip hidden with F9 comes back.
  void ShowStripForQuestion();
  Layout CurrentLayout();
  PanelLayout CurrentPanelLayout();
  // Window coordinates to output pixels.
  void ToOutput(int wx, int wy, int& px, int& py);
  // Window coordinates to picture pixels; false outside the picture.
  bool MouseToFrame(int wx, int wy, int16_t& fx, int16_t& fy);
  // A press of the left button beside the picture: on the panel, a click there.
  void ClickPanel(int wx, int wy);
  void KeyDown(const SDL_Event& ev);
  void Screenshot();
  // Shift+F12: starts a recording into the current directory, or ends it.
  void ToggleRecording();
  // Takes the presented frame into a running recording; a fault ends it with a notice.
  void CaptureFrame();
  void StopRecording();
  // The title says while a recording runs.
  void ShowRecordingInTitle();
  // A short message in the title (and the strip) for a few seconds.
  void Notice(const std::string& text);
  void EndNoticeIfDue();
  void ShowTitleIfChanged();
  void OpenAudio();
  void CloseAudio();
  static void AudioCallback(void* self, uint8_t* stream, int len);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  present::Presenter presenter_;
  SDL_Texture* stripTexture_ = nullptr;
  PanelView panelView_;
  struct {
    int von = 0, nach = 0;
  } panelWidened_;  // F8 widened the window from this width to that
  uint64_t shownGen_ = ~uint64_t{0};
  uint64_t shownStripGen_ = ~uint64_t{0};
  std::string shownStatus_;  // the run's status in the strip (full screen)
  uint64_t stripTitleGen_ = ~uint64_t{0};
  StripPlan stripPlan_;
  Rect stripRect_{};  // where the strip was drawn, in output pixels
  uint64_t shownTitleGen_ = 0;
  bool redraw_ = true;  // window exposed or resized, strip shown or hidden
  uint64_t lastPresent_ = 0;
  uint64_t presents_ = 0;
  events::IdleStreak idle_;
  uint8_t buttons_ = 0;
  int16_t mouseX_ = 0, mouseY_ = 0;
  bool fullscreen_ = false;
  Rect windowed_;  // where the window was before it covered the screen by itself
  bool smooth_ = false;
  bool strip_ = true;
  bool closed_ = false;  // the window was closed: every further wait ends at once
  std::string notice_;   // shown until noticeEnd_
  uint64_t noticeEnd_ = 0;

  // Tone: the device opens at the first Sound; fails silently.
  uint32_t audioDev_ = 0;
  bool audioTried_ = false;
  int audioRate_ = 0;
  struct Tone {
    std::atomic<uint32_t> hz{0};
    double phase = 0;  // audio thread only
  };
  std::unique_ptr<Tone> tone_;
  // Faults and a kept file are said on stderr and as a notice (not once the
  // window is being taken down).
  bool ending_ = false;
  gif::Recording rec_{nullptr,
                      [this](const std::string& text) {
                        if (!ending_) Notice(text);
                      },
                      true};
  bild::Inhalt bild_;  // what F12 keeps besides the frame
};

}  // namespace sdl
