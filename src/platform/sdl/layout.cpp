#include "platform/sdl/layout.h"

#include <algorithm>
#include <cstdint>

namespace sdl {

namespace {

int BlockH(bool strip) { return PictureH + (strip ? StripH : 0); }

bool WindowFits(int s, const Screen& screen, bool strip) {
  return PictureW * s <= screen.usableW && BlockH(strip) * s + TitleBarH <= screen.usableH;
}

// The widest block of PictureW x blockH proportions within w x h.
Size Fit(int w, int h, int blockH) {
  Size s{w, static_cast<int>(static_cast<int64_t>(w) * blockH / PictureW)};
  if (s.h > h) s = {static_cast<int>(static_cast<int64_t>(h) * PictureW / blockH), h};
  return s;
}

}  // namespace

Layout Arrange(int outW, int outH, bool strip, bool smooth, bool fullscreen) {
  Layout l;
  const int blockH = BlockH(strip);
  const int s = std::min(outW / PictureW, outH / blockH);
  Size block = Fit(outW, outH, blockH);
  // A whole scale where it fills the output (full screen) or falls short of
  // the fit by less than a quarter (a window); the fit itself otherwise.
  const bool whole = !smooth && s >= 1 &&
                     (fullscreen ? block.w - PictureW * s <= s : block.w * 4 < PictureW * s * 5);
  int ph = 0;  // the picture's height
  if (whole) {
    l.scale = s;
    block = {PictureW * s, blockH * s};
    ph = PictureH * s;
  } else {
    ph = strip ? static_cast<int>(static_cast<int64_t>(block.w) * PictureH / PictureW) : block.h;
  }
  int x = (outW - block.w) / 2, y = (outH - block.h) / 2;
  l.picture = {x, y, block.w, ph};
  if (strip) l.strip = {x, y + ph, block.w, block.h - ph};
  return l;
}

int StartScale(const Screen& screen, bool strip) {
  int s = 1;
  // Tests the next scale before taking it; the 90 % rule ignores the strip, WindowFits counts it.
  while (PictureW * (s + 1) * 10 <= screen.w * 9 && PictureH * (s + 1) * 10 <= screen.h * 9 &&
         WindowFits(s + 1, screen, strip))
    ++s;
  return s;
}

Size StartSize(const Screen& screen, bool strip) {
  const int blockH = BlockH(strip);
  const int s = StartScale(screen, strip);
  const Size whole{PictureW * s, blockH * s};
  if (s > 1) return whole;
  // The same bounds as StartScale: the picture within 90 % of the screen, the
  // window within its usable part.
  const int w = std::min(screen.w * 9 / 10, screen.usableW);
  const int h = std::min({screen.h * 9 / 10 * blockH / PictureH, screen.usableH - TitleBarH});
  const Size fit = Fit(w, h, blockH);
  return fit.w * 4 >= PictureW * 5 ? fit : whole;
}

int FitScale(int wanted, const Screen& screen, bool strip) {
  int s = std::max(1, wanted);
  while (s > 1 && !WindowFits(s, screen, strip)) --s;
  return s;
}

}  // namespace sdl
