// Shared helpers of the menu tests: a graphics session over a scripted
// backend, script building, and reading how an item stands on screen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/maustast.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

namespace menutest {

// The screen pixel whose 8 x 8 cell converts to the virtual point nearest to
// (vx, vy).
inline void PixelFuer(int32_t vx, int32_t vy, int& px, int& py) {
  int best = 1 << 30;
  for (int16_t c = 0; c < 80; ++c) {
    int32_t x = 0, y = 0;
    Maustast::ZelleNachVirtuell(c, 0, x, y);
    int d = std::abs(x - vx);
    if (d < best) {
      best = d;
      px = c * 8 + 4;
    }
  }
  best = 1 << 30;
  for (int16_t r = 0; r < 60; ++r) {
    int32_t x = 0, y = 0;
    Maustast::ZelleNachVirtuell(0, r, x, y);
    int d = std::abs(y - vy);
    if (d < best) {
      best = d;
      py = r * 8 + 4;
    }
  }
}

// Script lines: a key name, "click VX VY" or "press VX VY" in virtual
// units, or a script line as it stands ("key +", "wait 500", "release");
// each step 50 ms after the one before (a click is held 30 ms), and a tail so the last one is read.
inline std::string Skript(const std::vector<std::string>& schritte) {
  std::string s;
  for (const std::string& z : schritte) {
    s += "wait 50\n";
    const bool press = z.rfind("press ", 0) == 0;
    if (z.rfind("click ", 0) == 0 || press) {
      int vx = 0, vy = 0;
      std::sscanf(z.c_str() + 6, "%d %d", &vx, &vy);
      int px = 0, py = 0;
      PixelFuer(vx, vy, px, py);
      s += (press ? "press " : "click ") + std::to_string(px) + " " + std::to_string(py) + "\n";
    } else if (z.rfind("key ", 0) == 0 || z.rfind("shot ", 0) == 0 ||
               z.rfind("wait ", 0) == 0 || z == "release") {
      s += z + "\n";
    } else {
      s += "key " + z + "\n";
    }
  }
  s += "wait 200\n";
  return s;
}

// The program's modules as at start (shell::BeginModules), events tracked.
class MenueTest : public ::testing::Test {
 public:
  void SetUp() override {
    bgi::SetAdapter(bgi::Detect, 0);
    Starte("wait 100000\n");
    Menue::Ende_menue();
    Menue::zustand = Menue::Zustand{};
    shell::BeginModules();
  }
  void TearDown() override {
    sitzung_.reset();
    Menue::Ende_menue();
    Vgeschw::Init_Zeit();
    Grafik::Graf_Zu();
  }
  // A new script; the module state stays.
  void Starte(const std::string& skript, const std::string& aus = ".") {
    sitzung_.reset();
    sitzung_ = std::make_unique<headless::Session>(skript, aus);
    events::InitEvents();
  }
  uint64_t Jetzt() { return sitzung_->backend().Now(); }

  // Builds selection menu k and runs it over the steps; its decision, or -1
  // when the script ran out before the menu ended.
  int Waehle(int16_t k, const std::vector<std::string>& schritte) {
    Starte(Skript(schritte));
    Menue::Init_Auswahl(k);
    int16_t id = k;
    try {
      Menue::Auswahlmenue(id);
    } catch (const events::ProgramClosed&) {
      return -1;
    }
    return id;
  }

  std::unique_ptr<headless::Session> sitzung_;
};

inline uint16_t Weiss() { return Grafik::Geraetefarbe(Grafik::weiss); }

inline Menue::Menuepunkt* Punkt(int16_t nr) {
  Menue::Menuepunkt* p = nullptr;
  Menue::Finde_Punkt(p, nr);
  return p;
}

enum class Bild { block, umriss, fehlt, anders };

// How item nr of the current list stands on screen: a white block with black
// text, a white outline with white text, nothing at all, or anything else.
inline Bild Darstellung(int16_t nr) {
  Menue::Menuepunkt* p = Punkt(nr);
  if (!p) return Bild::anders;
  int x1 = Grafik::SkaliereX(p->x1), x2 = Grafik::SkaliereX(p->x2);
  int y1 = Grafik::SkaliereY(p->y1), y2 = Grafik::SkaliereY(p->y2);
  int ym = (y1 + y2) / 2, xm = (x1 + x2) / 2;
  bool rand = bgi::GetPixel(static_cast<int16_t>(x1), static_cast<int16_t>(ym)) == Weiss() &&
              bgi::GetPixel(static_cast<int16_t>(x2), static_cast<int16_t>(ym)) == Weiss() &&
              bgi::GetPixel(static_cast<int16_t>(xm), static_cast<int16_t>(y1)) == Weiss() &&
              bgi::GetPixel(static_cast<int16_t>(xm), static_cast<int16_t>(y2)) == Weiss();
  int weiss = 0, schwarz = 0, sonst = 0;
  for (int y = y1 + 2; y <= y2 - 2; ++y) {
    for (int x = x1 + 2; x <= x2 - 2; ++x) {
      uint16_t c = bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
      if (c == Weiss()) {
        ++weiss;
      } else if (c == 0) {
        ++schwarz;
      } else {
        ++sonst;
      }
    }
  }
  if (sonst > 0) return Bild::anders;
  if (!rand) return weiss == 0 && schwarz > 0 ? Bild::fehlt : Bild::anders;
  // Text covers well under half of a box.
  if (weiss > schwarz && schwarz > 0) return Bild::block;
  if (schwarz > weiss && weiss > 0) return Bild::umriss;
  return Bild::anders;
}

inline const char* Name(Bild b) {
  switch (b) {
    case Bild::block: return "block";
    case Bild::umriss: return "umriss";
    case Bild::fehlt: return "fehlt";
    default: return "anders";
  }
}

// The numbers of the marked items of the current list.
inline std::vector<int16_t> Markierte() {
  std::vector<int16_t> v;
  for (Menue::Menuepunkt* p = Menue::Aktuelle_Liste(); p; p = p->next.get()) {
    if (p->markiert) v.push_back(p->nr);
  }
  return v;
}

inline std::vector<int16_t> Slots() {
  std::vector<int16_t> v;
  for (int16_t i = 1; i <= 6; ++i) v.push_back(Menue::Hole_Param(i));
  return v;
}

}  // namespace menutest
