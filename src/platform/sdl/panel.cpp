/*
 * Places the diagram panel beside the picture and keeps its pixels in a streaming texture.
 * ArrangeWithPanel computes the rectangles; PanelView draws into them. Changed compares the panel
 * with what the last Render recorded, and Render redraws the pixels only for a new generation,
 * otherwise copying the texture it has. The generation ~0 means nothing valid is drawn yet and
 * overrides the waiting time.
 */
#include "platform/sdl/panel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/bgi/frame.h"
#include "platform/events/panel.h"

namespace sdl {

PanelLayout ArrangeWithPanel(int outW, int outH, bool strip, bool smooth, bool fullscreen,
                             bool panel) {
  PanelLayout p;
  if (!panel) {
    p.layout = Arrange(outW, outH, strip, smooth, fullscreen);
    return p;
  }
  // The picture's share of the width, arranged as ever, then the whole
  // block centred.
  const int share =
      static_cast<int>(static_cast<int64_t>(outW) * PictureW / (PictureW + events::PanelW));
  // Arrange centres the picture within the share only, so its x is corrected below.
  p.layout = Arrange(share, outH, strip, smooth, fullscreen);
  Layout& l = p.layout;
  const int pw = l.picture.w, panelW = PanelWidthFor(pw);
  // For example, with outW 1000, a picture 640 wide and a panel of 200, the block starts at (1000
  // - 840) / 2 = 80; a picture that Arrange put at 60 moves by 20.
  const int x = (outW - pw - panelW) / 2, dx = x - l.picture.x;
  l.picture.x += dx;
  // A hidden strip stays an all-zero Rect.
  if (l.strip.w > 0) l.strip.x += dx;
  p.panel = {x + pw, l.picture.y, panelW, l.picture.h};
  return p;
}

// Scales as the picture does: a picture 1280 wide gives twice PanelW. The 64-bit product avoids
// overflow before the division.
int PanelWidthFor(int picW) {
  return static_cast<int>(static_cast<int64_t>(picW) * events::PanelW / PictureW);
}

PanelView::~PanelView() { Release(); }

// May be called repeatedly; the next Render creates a new texture and fills it.
void PanelView::Release() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  generation_ = ~uint64_t{0};
}

// Records nothing itself, so a change is reported until Render has taken it in.
bool PanelView::Changed() const {
  events::Panel* p = events::GetPanel();
  const bool shown = p != nullptr && p->Shown();
  if (shown != shown_) return true;
  return shown && p->Generation() != generation_ && SDL_GetPerformanceCounter() >= next_;
}

void PanelView::Render(SDL_Renderer* renderer, const Rect& dst, bool smooth) {
  events::Panel* p = events::GetPanel();
  shown_ = p != nullptr && p->Shown();
  if (!shown_) generation_ = ~uint64_t{0};  // shown again, it is drawn at once
  if (!shown_ || dst.w <= 0 || dst.h <= 0) return;
  constexpr int w = events::PanelW, h = events::PanelH;
  if (!texture_) {
    texture_ =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    // A new texture has no defined content, so it must be filled at once.
    generation_ = ~uint64_t{0};
    if (!texture_) return;
  }
  // Read before Draw, so that a generation reached during the drawing still counts as new next
  // time.
  const uint64_t gen = p->Generation();
  if (gen != generation_ &&
      (generation_ == ~uint64_t{0} || SDL_GetPerformanceCounter() >= next_)) {
    const uint64_t t0 = SDL_GetPerformanceCounter();
    p->Draw(w, h, pixels_);
    const uint64_t t1 = SDL_GetPerformanceCounter();
    // A drawing of 2 ms blocks the next for 38 ms, which is 2 ms in every 40.
    next_ = t1 + 19 * (t1 - t0);
    ++draws_;
    uint32_t colours[16];
    bgi::PalettePixels(bgi::Argb8888, colours);
    void* out = nullptr;
    int pitch = 0;
    if (pixels_.size() >= static_cast<size_t>(w) * h &&
        SDL_LockTexture(texture_, nullptr, &out, &pitch) == 0) {
      for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may exceed w * 4, so each row is located through it.
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) +
                                                    static_cast<std::ptrdiff_t>(y) * pitch);
        const uint8_t* src = pixels_.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) row[x] = colours[src[x] & 15];
      }
      SDL_UnlockTexture(texture_);
    }
    generation_ = gen;
  }
  SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const SDL_Rect to{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderCopy(renderer, texture_, nullptr, &to);
}

}  // namespace sdl
