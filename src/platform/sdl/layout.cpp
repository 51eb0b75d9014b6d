/*
 * Integer arithmetic that centres the block of picture and strip in an output and picks a window
 * scale the screen can hold.
 */
#include "platform/sdl/layout.h"

#include <algorithm>
#include <cstdint>

namespace sdl {

namespace {

int BlockH(bool strip) { return PictureH + (strip ? StripH : 0); }

bool WindowFits(int s, const Screen& screen, bool strip) {
  return PictureW * s <= screen.usableW && BlockH(strip) * s + TitleBarH <= screen.usableH;
}

}  // namespace

Layout Arrange(int outW, int outH, bool strip, bool smooth) {
  Layout l;
  const int blockH = BlockH(strip);
  // On 1920 x 1080 without the strip this is min(3, 2) = 2: a picture of 1280 x 960 at (320, 60).
  // An output smaller than the block gives 0 and takes the proportional branch even when sharp.
  int s = std::min(outW / PictureW, outH / blockH);
  int w = 0, h = 0, ph = 0;  // the block of picture and strip, the picture's height
  if (!smooth && s >= 1) {
    l.scale = s;
    w = PictureW * s;
    h = blockH * s;
    ph = PictureH * s;
  } else {
    // the largest block of PictureW x blockH proportions
    w = outW;
    h = static_cast<int>(static_cast<int64_t>(outW) * blockH / PictureW);
    if (h > outH) {
      h = outH;
      w = static_cast<int>(static_cast<int64_t>(outH) * PictureW / blockH);
    }
    ph = strip ? static_cast<int>(static_cast<int64_t>(w) * PictureH / PictureW) : h;
  }
  int x = (outW - w) / 2, y = (outH - h) / 2;
  l.picture = {x, y, w, ph};
  // The strip takes what the picture leaves, so rounding opens no gap.
  if (strip) l.strip = {x, y + ph, w, h - ph};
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

int FitScale(int wanted, const Screen& screen, bool strip) {
  int s = std::max(1, wanted);
  while (s > 1 && !WindowFits(s, screen, strip)) --s;
  return s;
}

}  // namespace sdl
