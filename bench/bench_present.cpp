// The window's present path on SDL's dummy video driver, against a memcpy of
// a 640 x 480 x 4 frame. "Whole" copies the way the window presented before
// the row-wise path (every pixel converted, output cleared, always shown).
//   SDL_VIDEODRIVER is set to dummy here; no display is needed.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/sdl/present.h"

namespace {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  Window() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    renderer = SDL_CreateRenderer(window, -1, 0);
    int16_t d = bgi::Detect, m = 0;
    bgi::InitGraph(d, m, "");
  }
};

Window& W() {
  static Window w;
  return w;
}

const SDL_Rect kDst{0, 0, 640, 480};

void BM_Memcpy640x480x4(benchmark::State& state) {
  std::vector<uint32_t> a(640 * 480, 1), b(640 * 480);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy640x480x4);

// Redraws rows 0..rows-1 in colour c (the whole screen for 480).
void Draw(int rows, uint16_t c) {
  bgi::SetViewPort(0, 0, 639, static_cast<int16_t>(rows - 1), true);
  bgi::SetBkColor(c);
  bgi::ClearViewPort();
}

// range(0): rows changed per frame; range(1): 1 to change them, 0 to draw
// the same pixels again.
void BM_Present(benchmark::State& state) {
  Window& w = W();
  present::Presenter p;
  const int rows = static_cast<int>(state.range(0));
  const bool change = state.range(1) != 0;
  Draw(480, 0);
  if (p.Draw(w.renderer, w.window, kDst, true)) SDL_RenderPresent(w.renderer);
  int i = 0, shown = 0;
  for (auto _ : state) {
    Draw(rows, change ? static_cast<uint16_t>(1 + (i++ & 1)) : 0);
    const bool drew = p.Draw(w.renderer, w.window, kDst, false);
    if (drew) SDL_RenderPresent(w.renderer);
    shown += drew;
  }
  state.counters["presented"] =
      benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Present)->Args({480, 1})->Args({10, 1})->Args({480, 0});

// The whole-frame path for comparison.
void BM_PresentWhole(benchmark::State& state) {
  Window& w = W();
  SDL_Texture* t = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, 640, 480);
  const int rows = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    Draw(rows, static_cast<uint16_t>(1 + (i++ & 1)));
    uint32_t farben[16];
    for (int k = 0; k < 16; ++k) {
      const bgi::Rgb c = bgi::PaletteColor(static_cast<uint8_t>(k));
      farben[k] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    void* pixels = nullptr;
    int pitch = 0;
    const uint8_t* fb = bgi::FrameBuffer();
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < 480; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < 640; ++x) row[x] = farben[fb[y * 640 + x] & 15];
      }
      SDL_UnlockTexture(t);
    }
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, t, nullptr, &kDst);
    SDL_RenderPresent(w.renderer);
  }
  SDL_DestroyTexture(t);
}
BENCHMARK(BM_PresentWhole)->Arg(480)->Arg(10);

}  // namespace
