// The window's pure parts: key translation, where picture and strip go, the
// start scale, and the strip's pixels. No display needed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fonts/fonts.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/panel.h"
#include "platform/sdl/strip.h"

namespace {

using sdl::KeyAction;
using sdl::TranslatedKey;

// A key press gives either a code for the program, an action of the window, or None when the
// character will arrive as text. Modifiers decide between them: Return is a character but switches
// to fullscreen with either Alt, and F12 takes a screenshot but toggles recording with Shift.
TEST(Keys, SdlKeysAndModifiersGiveThePcCodes) {
  struct Fall {
    SDL_Keycode sym;
    uint16_t mod;
    // Whether SDL also sends text for this press. Then the key itself must give nothing, or one
    // press of keypad 8 would arrive both as cursor up and as a digit.
    bool textFollows;
    TranslatedKey soll;
  };
  const Fall faelle[] = {
      {SDLK_RETURN, KMOD_NONE, false, {KeyAction::Char, events::KeyReturn}},
      {SDLK_KP_ENTER, KMOD_NONE, false, {KeyAction::Char, events::KeyReturn}},
      {SDLK_ESCAPE, KMOD_NONE, false, {KeyAction::Char, events::KeyEsc}},
      {SDLK_TAB, KMOD_NONE, false, {KeyAction::Char, events::KeyTab}},
      {SDLK_BACKSPACE, KMOD_NONE, false, {KeyAction::Char, events::KeyBackspace}},
      {SDLK_F1, KMOD_NONE, false, {KeyAction::Extended, events::ScanF1}},
      {SDLK_F3, KMOD_SHIFT, false, {KeyAction::Extended, events::ScanF3}},
      {SDLK_F10, KMOD_NONE, false, {KeyAction::Extended, events::ScanF10}},
      {SDLK_UP, KMOD_NONE, false, {KeyAction::Extended, events::ScanUp}},
      {SDLK_PAGEDOWN, KMOD_NONE, false, {KeyAction::Extended, events::ScanPgDn}},
      {SDLK_DELETE, KMOD_NONE, false, {KeyAction::Extended, events::ScanDel}},
      // the window keeps these
      {SDLK_F9, KMOD_NONE, false, {KeyAction::ToggleStrip, 0}},
      {SDLK_F11, KMOD_NONE, false, {KeyAction::ToggleFullscreen, 0}},
      {SDLK_RETURN, KMOD_LALT, false, {KeyAction::ToggleFullscreen, 0}},
      {SDLK_KP_ENTER, KMOD_RALT, false, {KeyAction::ToggleFullscreen, 0}},
      {SDLK_F12, KMOD_NONE, false, {KeyAction::Screenshot, 0}},
      {SDLK_F12, KMOD_LSHIFT, false, {KeyAction::ToggleRecording, 0}},
      // keypad: the cursor block with Num Lock off, or on with Shift
      {SDLK_KP_8, KMOD_NONE, false, {KeyAction::Extended, events::ScanUp}},
      {SDLK_KP_0, KMOD_NUM | KMOD_LSHIFT, false, {KeyAction::Extended, events::ScanIns}},
      {SDLK_KP_PERIOD, KMOD_NONE, false, {KeyAction::Extended, events::ScanDel}},
      {SDLK_KP_8, KMOD_NUM, false, {KeyAction::None, 0}},  // its digit comes as text
      {SDLK_KP_8, KMOD_NONE, true, {KeyAction::None, 0}},  // it typed a digit after all
      // characters come as text
      {SDLK_a, KMOD_NONE, false, {KeyAction::None, 0}},
      {SDLK_PLUS, KMOD_NONE, false, {KeyAction::None, 0}},
      {SDLK_LSHIFT, KMOD_LSHIFT, false, {KeyAction::None, 0}},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(sdl::TranslateKey(f.sym, f.mod, f.textFollows), f.soll)
        << "key " << f.sym << " mod " << f.mod;
  }
}

// The tab is dropped here because the Tab key already gives its code through TranslateKey. After
// the four bytes of the emoji reading goes on, so y survives; the lone lead byte at the end gives
// nothing.
TEST(Keys, TextGivesCodePage437AndDropsWhatThePcCannotType) {
  EXPECT_EQ(sdl::TranslateText("a+-"), (std::vector<uint8_t>{'a', '+', '-'}));
  EXPECT_EQ(sdl::TranslateText("äöüÄÖÜß§°"),
            (std::vector<uint8_t>{132, 148, 129, 142, 153, 154, 225, 21, 248}));
  // an emoji, a control character and a broken sequence give nothing
  EXPECT_EQ(sdl::TranslateText("x\xF0\x9F\x98\x80\ty\xC3"), (std::vector<uint8_t>{'x', 'y'}));
}

TEST(Layout, WholeScalesWhereTheyServeAndTheFitOtherwise) {
  struct Fall {
    int w, h;
    bool strip, smooth, full;
    sdl::Rect picture, strip_;
    int scale;
  };
  const int sh = sdl::StripH;
  const Fall faelle[] = {
      {640, 480, false, false, false, {0, 0, 640, 480}, {}, 1},
      {640, 480 + sh, true, false, false, {0, 0, 640, 480}, {0, 480, 640, sh}, 1},
      {1280, 960 + 2 * sh, true, false, false, {0, 0, 1280, 960}, {0, 960, 1280, 2 * sh}, 2},
      // a window less than 5/4 of a whole scale: that scale, centred
      {1500, 1100, false, false, false, {110, 70, 1280, 960}, {}, 2},
      {1920, 1080, true, false, false, {320, 38, 1280, 960}, {320, 998, 1280, 2 * sh}, 2},
      // more than that: the largest fit, nearest neighbour
      {1000, 700, false, false, false, {33, 0, 933, 700}, {}, 0},
      // full screen fills unless a whole scale does so within one picture pixel
      {1920, 1080, false, false, true, {240, 0, 1440, 1080}, {}, 0},
      {1920, 1080, true, false, true, {272, 0, 1376, 1032}, {272, 1032, 1376, 48}, 0},
      {1024, 768, false, false, true, {0, 0, 1024, 768}, {}, 0},
      {1281, 961, false, false, true, {0, 0, 1280, 960}, {}, 2},
      {1280, 960, false, false, true, {0, 0, 1280, 960}, {}, 2},
      // smooth: the largest fit
      {1000, 750, false, true, false, {0, 0, 1000, 750}, {}, 0},
      {1920, 1080, false, true, false, {240, 0, 1440, 1080}, {}, 0},
      // smaller than the base size: fitted even when sharp is asked for
      {320, 240, false, false, false, {0, 0, 320, 240}, {}, 0},
  };
  for (const Fall& f : faelle) {
    sdl::Layout l = sdl::Arrange(f.w, f.h, f.strip, f.smooth, f.full);
    EXPECT_EQ(l.picture, f.picture) << f.w << "x" << f.h << " strip " << f.strip << " full " << f.full;
    EXPECT_EQ(l.strip, f.strip_) << f.w << "x" << f.h;
    EXPECT_EQ(l.scale, f.scale) << f.w << "x" << f.h;
  }
}

TEST(Layout, FullScreenFillsEveryScreenWithinOnePicturePixel) {
  for (auto [w, h] : {std::pair{1024, 768}, {1280, 720}, {1280, 800}, {1366, 768}, {1600, 900},
                      {1920, 1080}, {1920, 1200}, {2560, 1440}, {3840, 2160}})
    for (bool strip : {false, true}) {
      sdl::Layout l = sdl::Arrange(w, h, strip, false, true);
      const sdl::Rect& p = l.picture;
      const int blockH = p.h + l.strip.h;
      // one picture pixel in output pixels, rounded up
      const int px = (p.w + sdl::PictureW - 1) / sdl::PictureW;
      EXPECT_TRUE(h - blockH <= px || w - p.w <= px) << w << "x" << h << " strip " << strip;
      EXPECT_NEAR(p.w * 3, p.h * 4, 4) << w << "x" << h;
    }
}

// The panel right of the picture: the block widens by half the picture,
// the picture keeps 4:3 (and its whole scale where the wider block has one),
// the panel is as high as the picture, and nothing leaves the output.
TEST(Layout, ThePanelStandsRightOfThePictureAtHalfItsWidth) {
  struct Fall {
    int w, h;
    bool full;
    int scale;  // expected whole scale, 0 for the fit
  };
  const Fall faelle[] = {
      {960, 480 + sdl::StripH, false, 1}, {1920, 2 * (480 + sdl::StripH), false, 2},
      {1920, 1080, true, 2},              {1366, 768, true, 0},
      {1280, 800, false, 0},              {3840, 2160, true, 4},
      {700, 400, false, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
    const sdl::PanelLayout l = sdl::ArrangeWithPanel(f.w, f.h, true, false, f.full, true);
    const sdl::Rect& p = l.layout.picture;
    EXPECT_EQ(l.layout.scale, f.scale);
    EXPECT_NEAR(p.w * 3, p.h * 4, 4);
    EXPECT_EQ(l.panel.x, p.x + p.w);
    EXPECT_EQ(l.panel.y, p.y);
    EXPECT_EQ(l.panel.h, p.h);
    EXPECT_EQ(l.panel.w, p.w / 2);
    EXPECT_GE(p.x, 0);
    EXPECT_LE(l.panel.x + l.panel.w, f.w);
    EXPECT_EQ(l.layout.strip.x, p.x);
    EXPECT_LE(l.layout.strip.y + l.layout.strip.h, f.h);
  }
  // Hidden, the layout is the one without it.
  const sdl::PanelLayout ohne = sdl::ArrangeWithPanel(1920, 1080, true, false, true, false);
  EXPECT_EQ(ohne.layout.picture, sdl::Arrange(1920, 1080, true, false, true).picture);
  EXPECT_EQ(ohne.panel.w, 0);
}

TEST(Layout, TheStripNeverCoversThePicture) {
  for (int w : {320, 641, 1000, 1366, 1920, 3840})
    for (int h : {250, 500, 768, 1080, 2160})
      for (bool smooth : {false, true})
        for (bool full : {false, true}) {
          sdl::Layout l = sdl::Arrange(w, h, true, smooth, full);
          EXPECT_EQ(l.strip.y, l.picture.y + l.picture.h) << w << "x" << h;
          EXPECT_LE(l.strip.y + l.strip.h, h) << w << "x" << h;
          EXPECT_GE(l.strip.h, 1) << w << "x" << h;
          // the picture stays 4:3 within a pixel
          EXPECT_NEAR(l.picture.w * 3, l.picture.h * 4, 4) << w << "x" << h;
        }
}

TEST(Layout, StartAndRequestedScalesFitTheScreen) {
  struct Fall {
    sdl::Screen screen;
    int start;
    sdl::Size size;  // the window a start opens, with the strip
    int scale8;      // what --scale 8 gets
  };
  const Fall faelle[] = {
      // only scale 1 fits a screen much larger: the largest fit instead
      {{1366, 768, 1366, 740}, 1, {892, 700}, 1},
      {{1024, 768, 1024, 740}, 1, {892, 700}, 1},
      {{1280, 1024, 1280, 1024}, 1, {1152, 903}, 1},  // 2 x 480 is more than 90 % of 1024
      {{1920, 1080, 1920, 1050}, 2, {1280, 1004}, 2},
      {{2560, 1440, 2560, 1400}, 2, {1280, 1004}, 2},
      {{3840, 2160, 3840, 2100}, 4, {2560, 2008}, 4},
      {{800, 600, 800, 600}, 1, {640, 502}, 1},  // not much larger: scale 1
      {{640, 480, 640, 480}, 1, {640, 502}, 1},  // too small even for 1: 1 all the same
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(sdl::StartScale(f.screen, true), f.start) << f.screen.w << "x" << f.screen.h;
    EXPECT_EQ(sdl::StartSize(f.screen, true), f.size) << f.screen.w << "x" << f.screen.h;
    EXPECT_EQ(sdl::FitScale(8, f.screen, true), f.scale8) << f.screen.w << "x" << f.screen.h;
    EXPECT_EQ(sdl::FitScale(1, f.screen, true), 1);
    // the window a start opens shows its picture filled, never at scale 1 in a corner
    const sdl::Layout l = sdl::Arrange(f.size.w, f.size.h, true, false, false);
    EXPECT_EQ(l.picture.w, f.size.w) << f.screen.w << "x" << f.screen.h;
  }
}

TEST(Strip, DrawsItsLinesInTheirColoursWithTheConsoleFont) {
  uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | static_cast<uint32_t>(i);
  const sdl::StripPlan plan = sdl::PlanStrip(640, 22, 1, 2);
  std::vector<events::StripLineText> t = {{"Aü", 14, 0, 0}, {std::string(100, 'W'), 12, 0, 0}};
  std::vector<uint32_t> px(static_cast<size_t>(plan.w * plan.h), 0x12345678u);
  sdl::DrawStrip(t, "", palette, plan, px.data(), plan.w);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y * plan.w + x)] & 0xFF; };
  for (int x = 0; x < plan.w; ++x) EXPECT_EQ(at(x, 0), events::StripRuleColour);
  // every glyph pixel in its colour, all else black
  auto pruefe = [&](int line, uint8_t c437, int col, uint32_t colour) {
    const uint8_t* g = fonts::BitmapGlyph(c437);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        int x = events::StripTextLeft + col * 8 + c;
        int y = events::StripTopRow + line * events::StripLineStep + r;
        ASSERT_EQ(at(x, y), (g[r] & (0x80 >> c)) ? colour : 0u) << line << " " << col;
      }
  };
  pruefe(0, 'A', 0, 14);
  pruefe(0, 129, 1, 14);  // ü
  pruefe(0, ' ', 2, 0);
  pruefe(1, 'W', 0, 12);
  pruefe(1, 'W', 77, 12);
  for (int y = 1; y < plan.h; ++y)
    for (int x = events::StripTextLeft + 78 * 8; x < plan.w; ++x) ASSERT_EQ(at(x, y), 0u);
  // a count at the end of its line, the status at the right end of the
  // line with the most room
  t[1] = {"Kollision", 12, 0, 3};
  sdl::DrawStrip(t, "Schritt 80 (Pause)", palette, plan, px.data(), plan.w);
  pruefe(1, '+', 10, 12);
  pruefe(1, '3', 11, 12);
  pruefe(0, 'A', 0, 14);
  pruefe(0, ')', 77, events::StripStatusColour);
  pruefe(0, 'S', 78 - 18, events::StripStatusColour);
  t[0].text = std::string(70, 'x');
  sdl::DrawStrip(t, "Schritt 80 (Pause)", palette, plan, px.data(), plan.w);
  pruefe(1, ')', 77, events::StripStatusColour);
  pruefe(0, 'x', 69, 14);
}

// The strip takes the picture's scale while its lines fit, a smaller font
// when more lines need the room, and as many lines as fit at the smallest.
TEST(Strip, PlanFitsTheLinesIntoTheRoom) {
  struct Fall {
    int w, h, scale;
    size_t lines;
    sdl::StripPlan plan;
  };
  const Fall faelle[] = {
      {640, 22, 1, 2, {1, 640, 22, 2}},
      {1280, 44, 2, 2, {2, 640, 22, 2}},
      {1280, 44, 2, 4, {1, 1280, 44, 4}},
      {1280, 44, 2, 6, {1, 1280, 44, 4}},
      {1280, 44 + 76, 2, 6, {2, 640, 60, 6}},  // the black below the picture counts
      {640, 22, 1, 5, {1, 640, 22, 2}},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(sdl::PlanStrip(f.w, f.h, f.scale, f.lines), f.plan) << f.w << "x" << f.h << " " << f.lines;
}

// Full screen hides the title: its step counter and the recording come into
// the strip.
TEST(Strip, StatusHoldsTheStepCounterAndTheRecording) {
  events::SetTitlePart(events::TitlePart::Step, "Schritt 140 (Pause)");
  EXPECT_EQ(sdl::StatusText(), "Schritt 140 (Pause)");
  events::SetTitlePart(events::TitlePart::Recording, "Aufnahme läuft – Umschalt+F12 beendet");
  EXPECT_EQ(sdl::StatusText(), "Schritt 140 (Pause) · Aufnahme");
  events::SetTitlePart(events::TitlePart::Step, "");
  EXPECT_EQ(sdl::StatusText(), "Aufnahme");
  events::SetTitlePart(events::TitlePart::Recording, "");
  EXPECT_EQ(sdl::StatusText(), "");
}

}  // namespace
