// Where the picture and the explanation strip go in the window, and how
// large the window starts. Pure arithmetic, so that it can be tested without
// a display.
#pragma once

namespace sdl {

constexpr int PictureW = 640, PictureH = 480;  // the picture's 4:3 base size
// The strip below the picture: two lines of the 8 x 8 font with a little
// room around them, in base pixels.
constexpr int StripH = 22;
// Room the window manager takes for the title bar.
constexpr int TitleBarH = 40;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct Layout {
  Rect picture;
  Rect strip;     // empty when the strip is hidden
  int scale = 0;  // the whole scale, 0 when the picture is scaled to fit
};

// The picture in an output of outW x outH pixels, the strip below it when
// shown, centred, the rest black. Sharp: a whole scale, each picture pixel a
// block of whole output pixels, wherever it serves; otherwise (and smooth)
// the largest block that fits, at 4:3. Full screen takes a whole scale only
// when it fills the screen within one picture pixel; a window takes it
// unless the fit is at least 5/4 of it.
Layout Arrange(int outW, int outH, bool strip, bool smooth, bool fullscreen);

struct Screen {
  int w = 0, h = 0;              // the whole display
  int usableW = 0, usableH = 0;  // without panels and docks
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// The scale a window starts at: the largest whole scale whose picture fits
// 90 % of the screen and whose window fits its usable part; at least 1.
int StartScale(const Screen& screen, bool strip);
// The window a start opens, picture and strip: at StartScale, or, when only
// scale 1 fits a screen much larger, the largest 4:3 block within the same
// bounds (Arrange fills it).
Size StartSize(const Screen& screen, bool strip);
// The largest whole scale up to wanted whose window fits the usable part of
// the screen; at least 1.
int FitScale(int wanted, const Screen& screen, bool strip);

}  // namespace sdl
