// Whole runs of message and packet switching in a headless session: what
// stays fixed on the screen, the pause, the end, and freeing on every exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/grafik.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "app/headless_run.h"
#include "support/skript.h"
#include "support/support.h"
#include "shell/shell.h"
#include "visual/switching/netz.h"
#include "visual/switching/vermitt.h"

namespace {

using namespace Vermitt;

std::string Ausgabe() {
  const std::string dir = std::string(NL_BINARY_DIR) + "/shots_switching";
  std::filesystem::create_directories(dir);
  return dir;
}

// Pixels of colour farbe inside the virtual box (x1, y1)-(x2, y2).
int Zaehle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Grafik::Farbtyp farbe) {
  const uint16_t c = Grafik::Geraetefarbe(farbe);
  int n = 0;
  for (int y = Grafik::SkaliereY(y1); y <= Grafik::SkaliereY(y2); ++y)
    for (int x = Grafik::SkaliereX(x1); x <= Grafik::SkaliereX(x2); ++x)
      if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == c) ++n;
  return n;
}

uint16_t Px(int32_t vx, int32_t vy) {
  return bgi::GetPixel(Grafik::SkaliereX(vx), Grafik::SkaliereY(vy));
}

class Szenario : public ::testing::Test {
 protected:
  void SetUp() override {
    Vgeschw::Init_Zeit();
    Lauf_Beginnen();
  }
  void TearDown() override {
    Grafik::Graf_Zu();
    Lauf_Beginnen();
  }
  // Runs f inside a session with the script; true when the script ran out
  // inside the run.
  template <typename F>
  bool Lauf(const std::string& skript, F f) {
    return testsupport::ScriptRunsOut(skript, Ausgabe(), [&] {
      Grafik::Graf_Auf();
      f();
    });
  }
};

// The network, the links, the title and the bar stay; the delivered packets
// are stacked above station 4 in arrival order, in the colour of stream 1.
TEST_F(Szenario, PacketStreamLeavesNetworkAndDeliveredStack) {
  const bool geschlossen = Lauf(
      "wait 12000\nshot paket_unterwegs.png\nwait 200000\nshot paket_fertig.png\nkey Esc\n"
      "wait 500\n",
      [] { Paket_Vermitt(8, 15, 20, 25, 26, 30); });  // 1 to 4, five packets, "Keiner"
  EXPECT_FALSE(geschlossen);
  EXPECT_TRUE(zustand.einheiten.empty());
  ASSERT_EQ(zustand.geliefert.size(), 5u);
  EXPECT_EQ(zustand.Sender2, 0);

  const uint16_t weiss = Grafik::Geraetefarbe(Grafik::weiss);
  EXPECT_EQ(Px(500, 220), weiss);  // link 5 - 6
  EXPECT_EQ(Px(235, 450), weiss);  // link 5 - 7
  for (const auto& [x, y] : {std::pair{100, 100}, {900, 100}, {100, 800}, {900, 800}}) {
    EXPECT_EQ(Px(x - 35, y), weiss) << x << "," << y;  // station box, left edge
    EXPECT_EQ(Px(x + 35, y), weiss) << x << "," << y;
  }
  EXPECT_GT(Zaehle(200, 0, 760, 60, Grafik::gelb), 0);  // the title
  EXPECT_GT(Zaehle(250, 850, 750, 950, Grafik::weiss), 0);  // the bar
  // Station 1's number in the colour of Sender1, the others white.
  EXPECT_GT(Zaehle(80, 80, 120, 120, Grafik::tuerkis), 0);
  EXPECT_EQ(Zaehle(880, 80, 920, 120, Grafik::tuerkis), 0);
  // Its list of stored packets is gone since the last acknowledgement.
  EXPECT_EQ(Zaehle(66, 66, 95, 115, Grafik::tuerkis), 0);
  EXPECT_EQ(Zaehle(120, 60, 160, 95, Grafik::tuerkis), 0);  // its sixth character, a comma
  EXPECT_EQ(Zaehle(0, 0, 1000, 1000, Grafik::gelb), Zaehle(200, 0, 760, 60, Grafik::gelb));
  for (int k = 0; k < 5; ++k) {
    const int32_t y = 800 - 70 - 40 * k;
    EXPECT_GT(Zaehle(884, y - 16, 916, y + 16, Grafik::tuerkis), 0) << "slot " << k;
  }
  EXPECT_EQ(Zaehle(884, 800 - 70 - 200 - 16, 916, 800 - 70 - 200 + 16, Grafik::tuerkis), 0);
}

TEST_F(Szenario, MessageSwitchingDrawsTitleAndEveryMessageOnce) {
  const bool geschlossen = Lauf("wait 5000\nshot nachricht_unterwegs.png\nwait 300000\n"
                                "shot nachricht_fertig.png\nkey Esc\nwait 500\n",
                                [] { Nach_Vermitt(5); });
  EXPECT_FALSE(geschlossen);
  EXPECT_FALSE(zustand.Paketmodus);
  EXPECT_TRUE(zustand.einheiten.empty());
  EXPECT_LE(zustand.geliefert.size(), 4u);
  EXPECT_GT(Zaehle(200, 0, 760, 60, Grafik::gelb), 0);
  EXPECT_EQ(Zaehle(0, 0, 1000, 1000, Grafik::tuerkis), 0);  // no packet colours
}

// F3 stops the steps; keys and clicks in the pause change nothing; when the
// script runs out in the pause every record is freed on the way out.
TEST_F(Szenario, PauseHoldsTheRunAndProgramClosedFreesIt) {
  const bool geschlossen = Lauf("wait 3000\nkey F3\nwait 100\nclick 320 240\nkey Esc\n"
                                "wait 60000\n",
                                [] { Paket_Vermitt(8, 15, 20, 23, 26, 34); });
  EXPECT_TRUE(geschlossen);
  EXPECT_LT(zustand.schritt, 20);  // about 3 s of steps at 225 ms each
  EXPECT_GT(zustand.schritt, 5);
  EXPECT_TRUE(zustand.einheiten.empty());
  EXPECT_EQ(zustand.Unterwegs, nullptr);
}

TEST_F(Szenario, F3EndsThePauseAndEscEndsTheRun) {
  int32_t schritte[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::string pause = i == 0 ? "" : "key F3\nwait 30000\nkey F3\n";
    const bool geschlossen =
        Lauf("wait 3000\n" + pause + "wait 3000\nkey Esc\nwait 500\n",
             [] { Paket_Vermitt(8, 15, 20, 25, 26, 30); });
    EXPECT_FALSE(geschlossen);
    schritte[i] = zustand.schritt;
    Grafik::Graf_Zu();
  }
  EXPECT_GT(schritte[0], 20);
  EXPECT_NEAR(schritte[1], schritte[0], 2);
}

// The whole program: main-menu item 9 opens selection menu 5, whose
// defaults (2 to 1 with three packets, 3 to 4 with two) start the run.
TEST(SzenarioProgramm, PacketSwitchingFromTheShell) {
  Lauf_Beginnen();
  const std::string skript =
      "wait 1000\nkey Space\nwait 1000\nkey Return\nwait 60000\nshot programm_paket.png\n"
      "key Esc\nwait 1000\nkey Esc\nwait 1000\n";
  ASSERT_EQ(app::RunScript(skript, Ausgabe(), 1, {"--start", "9"}), 0);
  EXPECT_TRUE(std::filesystem::exists(Ausgabe() + "/programm_paket.png"));
  EXPECT_TRUE(zustand.Paketmodus);
  EXPECT_EQ(zustand.Sender1, 2);
  EXPECT_EQ(zustand.Sender2, 3);
  EXPECT_GT(zustand.schritt, 200);
  EXPECT_FALSE(zustand.geliefert.empty());
  for (const auto& a : zustand.geliefert) EXPECT_EQ(a.station, a.quelle == 2 ? 1 : 4);
  EXPECT_TRUE(zustand.einheiten.empty());
}

}  // namespace
