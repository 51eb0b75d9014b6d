// The window backend: shows the frame buffer in an SDL2 window, turns SDL
// input into PC key codes and mouse state, plays the tone, and waits without
// spinning.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/events/events.h"
#include "platform/sdl/present.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace sdl {

struct Options {
  int scale = 0;  // window N*640 x N*480; 0: the largest whole scale that fits
  bool fullscreen = false;
};

class SdlBackend;

// Opens the window. Without a display returns null and sets fehler to one
// line for the user (German, without the program name).
std::unique_ptr<SdlBackend> Open(const Options& options, std::string& fehler);

class SdlBackend : public events::Backend {
 public:
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Pump() override;
  void Idle() override;
  void Sleep(uint32_t ms) override;
  void StartTone(uint16_t hz) override;
  void StopTone() override;
  void SetPointerVisible(bool visible) override;
  uint32_t TimeOfDayMs() override;

  // For tests and tools: how often a frame was presented.
  uint64_t Presents() const { return presents_; }
  void ToggleFullscreen();

 private:
  friend std::unique_ptr<SdlBackend> Open(const Options&, std::string&);
  SdlBackend() = default;

  void Handle(const SDL_Event& ev);
  void HandleAll();
  // Presents when the frame changed and a display frame has passed since the
  // last one; force ignores the frame-rate cap.
  void PresentIfDue(bool force);
  // Milliseconds until the next present is allowed, 0 when nothing waits.
  uint32_t PresentPendingIn();
  bool Dirty() const;
  void Render();
  void MouseToFrame(int wx, int wy, int16_t& fx, int16_t& fy);
  void KeyDown(const SDL_Event& ev);
  void Screenshot();
  void Text(const char* utf8);
  void OpenAudio();
  static void AudioCallback(void* self, uint8_t* stream, int len);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  present::Presenter presenter_;
  uint64_t shownGen_ = ~uint64_t{0};
  bool redraw_ = true;  // window exposed or resized
  uint64_t lastPresent_ = 0;
  uint64_t presents_ = 0;
  uint64_t idleGen_ = ~uint64_t{0};
  bool slept_ = false;
  int idleStreak_ = 0;  // empty polls in a row with nothing drawn and no pause
  uint8_t buttons_ = 0;
  int16_t mouseX_ = 0, mouseY_ = 0;
  bool fullscreen_ = false;

  // Tone: the device opens at the first Sound; fails silently.
  uint32_t audioDev_ = 0;
  bool audioTried_ = false;
  int audioRate_ = 0;
  struct Ton;
  std::unique_ptr<Ton> ton_;
};

}  // namespace sdl
