// What the netarch tests share: a drawing screen, pixel probes, headless runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/grafik.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "support/skript.h"
#include "support/support.h"

namespace netarch_test {

inline std::string Ausgabe() {
  const std::string dir = std::string(NL_BINARY_DIR) + "/shots_netarch";
  std::filesystem::create_directories(dir);
  return dir;
}

// The bytes of a file in the shot directory, empty when missing.
inline std::string Datei(const std::string& name) {
  return testsupport::ReadFile(Ausgabe() + "/" + name);
}

inline uint16_t Farbe(Grafik::Farbtyp f) { return Grafik::Geraetefarbe(f); }

// The device colour at a virtual point.
inline uint16_t Px(int32_t vx, int32_t vy) {
  return bgi::GetPixel(Grafik::SkaliereX(vx), Grafik::SkaliereY(vy));
}

// Pixels of colour f inside the virtual box (x1, y1)-(x2, y2).
inline int Zaehle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Grafik::Farbtyp f) {
  const uint16_t c = Farbe(f);
  int n = 0;
  for (int y = Grafik::SkaliereY(y1); y <= Grafik::SkaliereY(y2); ++y)
    for (int x = Grafik::SkaliereX(x1); x <= Grafik::SkaliereX(x2); ++x)
      if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == c) ++n;
  return n;
}

// A clean screen for the step tests; no backend, so nothing ever waits.
class Bildschirm : public ::testing::Test {
 protected:
  void SetUp() override {
    Vgeschw::Init_Zeit();
    events::RandSeed(7);
    Grafik::Graf_Auf();
  }
  void TearDown() override { Grafik::Graf_Zu(); }

  // Runs f inside a headless session; true when the script ran out inside f.
  template <typename F>
  bool Lauf(const std::string& skript, F f, const std::string& log = "") {
    return testsupport::ScriptRunsOut(skript, Ausgabe(), f, log);
  }
};

}  // namespace netarch_test
