// The diagram panel in the real window under Xvfb: F8 widens the window by
// the panel, which shows the figure of the run; in the pause a click on one
// of its bars goes to that bar's step, and Left moves its cursor back. The program runs as it does
// for a user; a backend around the window's presses the keys and clicks from inside its waits, when
// the program has got where the next input belongs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "diagramme/diagramm.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/backend.h"
#include "platform/events/events.h"
#include "platform/events/panel.h"
#include "platform/sdl/sdl_backend.h"
#include "root_grab.h"
#include "shell/diagrammfeld.h"
#include "xvfb.h"

namespace {

using testsupport::HaveXvfb;
using testsupport::OhneLeckpruefung;
using testsupport::Xvfb;

// The window, and after each of its waits one look of the test's.
class Treiber : public events::Backend {
 public:
  Treiber(std::unique_ptr<sdl::SdlBackend> b, std::function<void(sdl::SdlBackend&)> schauen)
      : b_(std::move(b)), schauen_(std::move(schauen)) {}
  void Pump() override {
    b_->Pump();
    schauen_(*b_);
  }
  void Idle() override {
    b_->Idle();
    schauen_(*b_);
  }
  void Sleep(uint32_t ms) override {
    b_->Sleep(ms);
    schauen_(*b_);
  }
  void StartTone(uint16_t hz) override { b_->StartTone(hz); }
  void StopTone() override { b_->StopTone(); }
  void SetPointerVisible(bool v) override { b_->SetPointerVisible(v); }
  uint32_t TimeOfDayMs() override { return b_->TimeOfDayMs(); }
  void Watch() override { b_->Watch(); }
  void Progress() override { b_->Progress(); }
  uint64_t NowMs() override { return b_->NowMs(); }

 private:
  std::unique_ptr<sdl::SdlBackend> b_;
  std::function<void(sdl::SdlBackend&)> schauen_;
};

void Taste(SDL_Keycode k) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = k;
  SDL_PushEvent(&ev);
  ev.type = SDL_KEYUP;
  SDL_PushEvent(&ev);
}

void Klick(int x, int y) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
  ev.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&ev);
}

bool Pausiert() { return std::string(events::CurrentWaitHint()) == events::HintSchritte; }

// A bar, line or mark of the figure, before the current step, where a click
// finds it (the panel is searched as a pointer would: a grid of pixels).
struct Ziel {
  int x = -1, y = -1;
  uint64_t schritt = 0;
};
Ziel BalkenFinden() {
  const Diagramme::Figur& f = Diagramme::Aktuell();
  const Diagramme::Plan& p = shell::diagrammfeld.Plan();
  for (int y = 0; y < events::PanelH; y += 2)
    for (int x = 0; x < events::PanelW; x += 2) {
      const auto t = Diagramme::Finde(f, p, x, y);
      if (!t || t->element->offen || t->schritt < 2 || t->schritt + 2 > f.cursor) continue;
      return {x, y, t->schritt};
    }
  return {};
}

TEST(Panel, F8ShowsTheFigureAndAClickOnABarGoesToItsStep) {
  if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  [[maybe_unused]] const OhneLeckpruefung ohne;
  const int sw = 1920, sh = 1080;
  Xvfb x(sw, sh);
  ASSERT_FALSE(x.Display().empty());
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);

  enum class Stand { Start, Laeuft, Gezeigt, Geklickt, Links, Fertig } stand = Stand::Start;
  int breiteVorher = 0;
  uint64_t zeichnungen = 0, praesentiert = 0;
  Ziel ziel;
  std::string fehler;
  auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Ends the program as closing the window does.
  auto beenden = [&](const std::string& warum) {
    fehler = warum;
    stand = Stand::Fertig;
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
  };
  auto schauen = [&](sdl::SdlBackend& b) {
    if (stand == Stand::Fertig) return;
    if (std::chrono::steady_clock::now() > frist) {
      beenden("stuck before stage " + std::to_string(static_cast<int>(stand)));
      return;
    }
    const Vgeschw::Zustand& v = Vgeschw::zustand;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(b.Window(), &ww, &wh);
    switch (stand) {
      case Stand::Start:
        if (v.lauf && v.schritte >= 120) {
          breiteVorher = ww;
          Taste(SDLK_F8);
          Taste(SDLK_F3);
          stand = Stand::Laeuft;
        }
        break;
      case Stand::Laeuft:
        // Paused, the window wider, the panel drawn and presented since.
        if (!Pausiert() || ww <= breiteVorher || !events::PanelShown()) break;
        if (b.PanelDraws() != zeichnungen || b.Presents() != praesentiert) {
          zeichnungen = b.PanelDraws();
          praesentiert = b.Presents();
          break;
        }
        if (zeichnungen == 0) break;
        stand = Stand::Gezeigt;
        [[fallthrough]];
      case Stand::Gezeigt: {
        // What the screen shows where the panel is: the panel's own pixels.
        const sdl::Rect r = b.PanelRect();
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(b.Window(), &wx, &wy);
        const std::vector<uint32_t> bild = testsupport::GrabRoot(x.Display(), sw, sh);
        std::vector<uint8_t> feld;
        shell::diagrammfeld.Draw(events::PanelW, events::PanelH, feld);
        int gleich = 0, anders = 0, farbig = 0;
        for (int py = 0; py < events::PanelH; ++py)
          for (int px = 0; px < events::PanelW; ++px) {
            const int sx = wx + r.x + px * r.w / events::PanelW + r.w / events::PanelW / 2;
            const int sy = wy + r.y + py * r.h / events::PanelH + r.h / events::PanelH / 2;
            if (sx >= sw || sy >= sh || bild.empty()) {
              ++anders;
              continue;
            }
            const uint8_t i = feld[static_cast<size_t>(py) * events::PanelW + px];
            const bgi::Rgb c = bgi::PaletteColor(i);
            const uint32_t soll = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
            (bild[static_cast<size_t>(sy) * sw + sx] == soll ? gleich : anders)++;
            if (i != 0) ++farbig;
          }
        EXPECT_EQ(anders, 0) << "panel pixels on the screen that are not the panel's";
        EXPECT_GT(farbig, 0) << "an empty panel";
        ziel = BalkenFinden();
        if (ziel.schritt == 0) {
          beenden("no bar to click at step " + std::to_string(v.schritte) + ", " +
                  std::to_string(Diagramme::Aktuell().elemente.size()) + " elements");
          break;
        }
        Klick(r.x + ziel.x * r.w / events::PanelW, r.y + ziel.y * r.h / events::PanelH);
        stand = Stand::Geklickt;
        break;
      }
      case Stand::Geklickt:
        if (!Pausiert() || v.schritte != ziel.schritt) break;
        EXPECT_EQ(events::TitlePartText(events::TitlePart::Step),
                  "Schritt " + std::to_string(ziel.schritt) + " (Pause)");
        EXPECT_EQ(Diagramme::Aktuell().cursor, ziel.schritt);
        // Left in the pause: the cursor one step back, drawn again.
        zeichnungen = b.PanelDraws();
        Taste(SDLK_LEFT);
        stand = Stand::Links;
        break;
      case Stand::Links:
        if (!Pausiert() || v.schritte != ziel.schritt - 1 || b.PanelDraws() == zeichnungen) break;
        EXPECT_EQ(Diagramme::Aktuell().cursor, ziel.schritt - 1);
        beenden("");
        break;
      case Stand::Fertig:
        break;
    }
  };
  app::WindowOpener oeffnen = [&](const shell::Options&,
                                  std::string& error) -> std::unique_ptr<events::Backend> {
    std::unique_ptr<sdl::SdlBackend> b = sdl::Open(sdl::Options{}, error);
    if (!b) return nullptr;
    return std::make_unique<Treiber>(std::move(b), schauen);
  };
  EXPECT_EQ(app::Main({"--start", "12", "--seed", "1", "--tempo", "11"}, oeffnen), 0);
  EXPECT_EQ(fehler, "");
  EXPECT_EQ(stand, Stand::Fertig);
}

}  // namespace
