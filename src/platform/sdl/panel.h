// The panel right of the picture (events::Panel, F8): where it goes in the
// window, and its texture, drawn again only when the panel moved on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/layout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

struct PanelLayout {
  Layout layout;  // the picture and the strip, as Arrange places them
  Rect panel;     // right of the picture, as high; empty without the panel
};

// The picture, the strip below it and the panel right of the picture, as
// one block of (PictureW + PanelW) x (PictureH + strip) base pixels: the
// picture keeps its 4:3 and, where Arrange takes one, its whole scale; the
// panel is scaled as the picture is. Without the panel, Arrange.
PanelLayout ArrangeWithPanel(int outW, int outH, bool strip, bool smooth, bool fullscreen,
                             bool panel);

// The width a window needs to show the panel beside a picture picW wide.
int PanelWidthFor(int picW);

class PanelView {
 public:
  PanelView() = default;
  PanelView(const PanelView&) = delete;
  PanelView& operator=(const PanelView&) = delete;
  ~PanelView();

  // The panel moved on since it was drawn last (or is shown or hidden). A
  // figure that takes long to draw (a long run) is drawn again only after
  // 19 times its drawing time has passed, so that it never takes more than
  // a twentieth of the time; shown or hidden counts at once.
  bool Changed() const;
  // Draws the panel (its pixels anew when it moved on) into dst.
  void Render(SDL_Renderer* renderer, const Rect& dst, bool smooth);
  // Drawn anew at the next Render (the renderer's textures were lost).
  void Invalidate() { generation_ = ~uint64_t{0}; }
  void Release();
  // How often the panel's pixels were made, for tests and benchmarks.
  uint64_t Draws() const { return draws_; }

 private:
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = ~uint64_t{0};
  bool shown_ = false;
  uint64_t draws_ = 0;
  uint64_t next_ = 0;  // SDL's performance counter: not drawn again before
  std::vector<uint8_t> pixels_;
};

}  // namespace sdl
