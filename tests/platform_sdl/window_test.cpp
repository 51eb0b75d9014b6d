// The real window under Xvfb at the screen sizes of lecture halls: full
// screen fills the screen with the picture, each picture pixel a block of
// whole screen pixels. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/events/strip_pixels.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/sdl_backend.h"
#include "root_grab.h"
#include "xvfb.h"

namespace {

using testsupport::HaveXvfb;
using testsupport::OhneLeckpruefung;
using testsupport::Xvfb;

uint32_t Colour(uint8_t index) {
  const bgi::Rgb c = bgi::PaletteColor(index);
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// The runs of equal pixels along a line of the picture: one per picture
// pixel when it is sharp.
std::vector<int> Runs(const std::vector<uint32_t>& px, int w, int from, int to, int fixed,
                      bool horizontal) {
  std::vector<int> runs;
  uint32_t last = 0xFFFFFFFF;
  for (int i = from; i < to; ++i) {
    const uint32_t p = horizontal ? px[static_cast<size_t>(fixed) * w + i]
                                  : px[static_cast<size_t>(i) * w + fixed];
    if (p != last) runs.push_back(0);
    ++runs.back();
    last = p;
  }
  return runs;
}

TEST(Window, FullScreenFillsTheScreenSharplyAtEverySize) {
  if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  [[maybe_unused]] const OhneLeckpruefung ohne;
  struct Groesse {
    int w, h;
  };
  const Groesse groessen[] = {{1024, 768}, {1280, 800}, {1920, 1080},
                              {1280, 720}, {1366, 768}, {1600, 900}};
  for (const Groesse& g : groessen) {
    SCOPED_TRACE(std::to_string(g.w) + "x" + std::to_string(g.h));
    Xvfb x(g.w, g.h);
    ASSERT_FALSE(x.Display().empty());
    setenv("DISPLAY", x.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A chequer of two colours: every picture pixel differs from its neighbours.
    int16_t driver = bgi::Detect, mode = 0;
    bgi::InitGraph(driver, mode, "");
    for (int16_t py = 0; py < 480; ++py)
      for (int16_t px = 0; px < 640; ++px)
        bgi::PutPixel(px, py, (px + py) % 2 ? bgi::Yellow : bgi::LightBlue);
    sdl::Options o;
    o.fullscreen = true;
    o.strip = false;
    std::string error;
    std::unique_ptr<sdl::SdlBackend> b = sdl::Open(o, error);
    ASSERT_TRUE(b) << error;
    events::SetBackend(b.get());
    // Until the window covers the screen and has shown the picture since
    // (drawn anew once more, so that the present comes after the resize),
    // and the screen holds still.
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    uint64_t seit = ~uint64_t{0};
    std::vector<uint32_t> bild, davor;
    while (std::chrono::steady_clock::now() < bis) {
      b->Sleep(20);
      int ww = 0, wh = 0;
      SDL_GetWindowSize(b->Window(), &ww, &wh);
      if (ww != g.w || wh != g.h) continue;
      if (seit == ~uint64_t{0}) {
        seit = b->Presents();
        b->ToggleStrip();
        b->ToggleStrip();
      }
      if (b->Presents() <= seit) continue;
      davor = std::move(bild);
      bild = testsupport::GrabRoot(x.Display(), g.w, g.h);
      if (!bild.empty() && bild == davor) break;
    }
    events::SetBackend(nullptr);
    b.reset();
    bgi::CloseGraph();
    ASSERT_EQ(bild.size(), static_cast<size_t>(g.w) * g.h) << "the window never covered the screen";
    // Only the two colours and the black beside the picture: nothing blended.
    const uint32_t a = Colour(bgi::Yellow), c = Colour(bgi::LightBlue);
    std::map<uint32_t, int> farben;
    for (uint32_t p : bild) ++farben[p];
    for (const auto& [farbe, n] : farben)
      EXPECT_TRUE(farbe == a || farbe == c || farbe == 0) << std::hex << farbe << " " << std::dec << n;
    // The picture fills the height (or the width) within one picture pixel...
    const int mx = g.w / 2, my = g.h / 2;
    int top = 0, bottom = g.h - 1, left = 0, right = g.w - 1;
    while (top < g.h && bild[static_cast<size_t>(top) * g.w + mx] == 0) ++top;
    while (bottom > 0 && bild[static_cast<size_t>(bottom) * g.w + mx] == 0) --bottom;
    while (left < g.w && bild[static_cast<size_t>(my) * g.w + left] == 0) ++left;
    while (right > 0 && bild[static_cast<size_t>(my) * g.w + right] == 0) --right;
    const int hoehe = bottom - top + 1, breite = right - left + 1;
    const int pixel = (hoehe + 479) / 480;
    EXPECT_TRUE(g.h - hoehe <= pixel || g.w - breite <= pixel) << breite << "x" << hoehe;
    EXPECT_NEAR(breite * 3, hoehe * 4, 8);
    // ...and every picture pixel is a block of whole screen pixels, the
    // blocks of a line at most one pixel apart in size.
    for (auto [runs, n] : {std::pair{Runs(bild, g.w, left, right + 1, my, true), 640},
                           std::pair{Runs(bild, g.w, top, bottom + 1, mx, false), 480}}) {
      EXPECT_EQ(static_cast<int>(runs.size()), n);
      const auto [lo, hi] = std::minmax_element(runs.begin(), runs.end());
      EXPECT_LE(*hi - *lo, 1);
    }
  }
}

// Full screen hides the title bar: the step counter stands in the strip,
// and leaves it again with the title in sight.
TEST(Window, FullScreenShowsTheStepCounterInTheStrip) {
  if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  [[maybe_unused]] const OhneLeckpruefung ohne;
  const int w = 1280, h = 800;
  Xvfb x(w, h);
  ASSERT_FALSE(x.Display().empty());
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  int16_t driver = bgi::Detect, mode = 0;
  bgi::InitGraph(driver, mode, "");
  sdl::Options o;
  o.fullscreen = true;
  std::string error;
  std::unique_ptr<sdl::SdlBackend> b = sdl::Open(o, error);
  ASSERT_TRUE(b) << error;
  events::SetBackend(b.get());
  events::SetTitlePart(events::TitlePart::Step, "Schritt 7 (Pause)");
  const uint32_t zaehler = Colour(events::StripStatusColour);
  // Pixels of the counter's colour on the screen, once it holds still.
  auto zaehle = [&](bool voll) {
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<uint32_t> bild, davor;
    uint64_t seit = b->Presents();
    while (std::chrono::steady_clock::now() < bis) {
      b->Sleep(20);
      int ww = 0, wh = 0;
      SDL_GetWindowSize(b->Window(), &ww, &wh);
      if ((ww == w && wh == h) != voll || b->Presents() <= seit) continue;
      davor = std::move(bild);
      bild = testsupport::GrabRoot(x.Display(), w, h);
      if (!bild.empty() && bild == davor) break;
    }
    return std::count(bild.begin(), bild.end(), zaehler);
  };
  EXPECT_GT(zaehle(true), 100);
  b->ToggleFullscreen();
  EXPECT_EQ(zaehle(false), 0);
  events::SetTitlePart(events::TitlePart::Step, "");
  events::SetBackend(nullptr);
  b.reset();
  bgi::CloseGraph();
}

}  // namespace
