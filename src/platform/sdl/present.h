// Shows the kernel's frame in a window: a texture in the window's own pixel
// format, only the rows that changed since the last present converted and
// uploaded, and no present at all for a frame equal to the one shown.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Rect;

namespace present {

class Presenter {
 public:
  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  ~Presenter();

  // Draws the frame into dst of the renderer's output; the caller adds what
  // else the window shows and presents. force: the window was exposed or
  // resized, so everything is drawn again. Returns false when nothing
  // changed, and then nothing is to be presented.
  bool Draw(SDL_Renderer* renderer, SDL_Window* window, const SDL_Rect& dst, bool force);
  // Draws the picture presented last again, not the frame as it is now (a
  // long jump goes on and only what is around the picture changes). False
  // when nothing was presented yet.
  bool DrawShown(SDL_Renderer* renderer, const SDL_Rect& dst);
  // Smooth or sharp (nearest) scaling of the picture.
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  // Frees the texture; call before the renderer goes.
  void Release();

 private:
  bool Prepare(SDL_Renderer* renderer, SDL_Window* window, int w, int h);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint32_t format_ = 0;
  int w_ = 0, h_ = 0;
  bool software_ = false;
  uint32_t palette_[16] = {};
  std::vector<uint64_t> pairs_;  // two pixels per look-up: 256 entries
  uint8_t lanes_[4][16] = {};    // byte b of each palette entry
  std::vector<uint8_t> shown_;   // the palette indices last presented
  bool haveShown_ = false;
  bool smooth_ = false;
  int outW_ = -1, outH_ = -1;    // output size at the last present
  int dstX_ = -1, dstY_ = -1, dstW_ = -1, dstH_ = -1;
};

}  // namespace present
