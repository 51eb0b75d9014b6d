// The tone of the window backend: a square wave through SDL audio, opened at
// the first Sound; without a sound device the program stays silent.
#include <SDL.h>

#include <algorithm>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/sdl/sdl_backend.h"

namespace sdl {

namespace {

#if defined(__linux__)
// ALSA prints its complaints on stderr when there is no sound card; with no
// audio device the program is to stay silent, so they go nowhere.
void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using Setter = int (*)(Handler);
  if (auto set = reinterpret_cast<Setter>(dlsym(lib, "snd_lib_error_set_handler"))) set(&SilentAlsa);
  // kept loaded: the handler must outlive every use of the library
}
#else
void SilenceAlsa() {}
#endif

constexpr int16_t kAmplitude = 2500;

}  // namespace

void SdlBackend::AudioCallback(void* self, uint8_t* stream, int len) {
  auto* b = static_cast<SdlBackend*>(self);
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int n = len / static_cast<int>(sizeof(int16_t));
  uint32_t hz = b->tone_->hz.load(std::memory_order_relaxed);
  if (hz == 0 || b->audioRate_ <= 0) {
    std::fill(out, out + n, int16_t{0});
    return;
  }
  double step = static_cast<double>(hz) / b->audioRate_;
  double& phase = b->tone_->phase;
  for (int i = 0; i < n; ++i) {
    out[i] = phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase += step;
    if (phase >= 1.0) phase -= static_cast<int>(phase);
  }
}

void SdlBackend::OpenAudio() {
  audioTried_ = true;
  SilenceAlsa();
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

void SdlBackend::CloseAudio() {
  if (audioDev_ != 0) SDL_CloseAudioDevice(audioDev_);
  audioDev_ = 0;
}

void SdlBackend::StartTone(uint16_t hz) {
  if (!audioTried_) OpenAudio();
  tone_->hz.store(hz, std::memory_order_relaxed);
  if (audioDev_ != 0) SDL_PauseAudioDevice(audioDev_, hz == 0 ? 1 : 0);
}

void SdlBackend::StopTone() {
  tone_->hz.store(0, std::memory_order_relaxed);
  // pause so that a silent program costs no audio thread time
  if (audioDev_ != 0) SDL_PauseAudioDevice(audioDev_, 1);
}

}  // namespace sdl
