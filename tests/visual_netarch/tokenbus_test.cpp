// Token-Bus: the logical ring 1, 3, 2, 4, station 1's first transmission,
// the token's travel over the bus, and whole runs headless.
#include <vector>

#include "bus_fixture.h"

namespace {

using namespace Busverf;
using netarch_test::Farbe;
using netarch_test::Modus;
using netarch_test::Px;
using netarch_test::Zaehle;

class TokenBus : public netarch_test::BusBild {
 protected:
  void SetUp() override {
    BusBild::SetUp();
    Beginnen(Modus::tokenbus);
  }
  // One simulation step: the protocol acts first, then the segments move, so a transmission
  // started here advances in the same step.
  void Schritt() {
    TokenBus_Schritt();
    Signale_Bewegen();
  }
};

TEST_F(TokenBus, FirstTransmissionIsStationOnesTwentyUnits) {
  // Called without Signale_Bewegen, so the new segment can be checked before it moves: all 20
  // units are still waiting.
  TokenBus_Schritt();
  EXPECT_TRUE(zustand.gestartet);
  EXPECT_EQ(zustand.Stationen[1].wartend, 20);
  ASSERT_EQ(Segmente(), 1);
  EXPECT_EQ(zustand.Signalliste->station, 1);
  EXPECT_EQ(zustand.Signalliste->richtung, runter);
  for (int16_t i = 2; i <= 4; ++i) EXPECT_EQ(zustand.Stationen[i].wartend, 0);
  // Completes the step begun above; Schritt() here would run the protocol twice before the first
  // move.
  Signale_Bewegen();
  int schritte = 1;
  while (zustand.Signalliste != nullptr) {
    Schritt();
    ++schritte;
    // Also holds in the pass that empties the list, so the token is handed on in a later step at
    // the earliest.
    EXPECT_TRUE(zustand.Stationen[1].token);
  }
  EXPECT_EQ(zustand.Stationen[1].gesendet, 20);
  EXPECT_EQ(zustand.Stationen[1].wartend, 0);
}

// The token visits 1, 3, 2, 4, 1, ...; one holder at a time, and the
// holder's queue never grows.
TEST_F(TokenBus, TokenFollowsTheLogicalRing) {
  std::vector<int16_t> folge{Tokenhalter()};
  // Nine entries are two full rounds plus the return to station 1; the step limit turns a stuck
  // token into a failed comparison instead of an endless loop.
  for (int k = 0; k < 40000 && folge.size() < 9; ++k) {
    const int16_t halter = Tokenhalter();
    const int16_t vorher = zustand.Stationen[halter].wartend;
    Schritt();
    int halter_zahl = 0;
    for (int16_t i = 1; i <= 4; ++i) halter_zahl += zustand.Stationen[i].token ? 1 : 0;
    EXPECT_EQ(halter_zahl, 1);
    if (Tokenhalter() != halter) {
      folge.push_back(Tokenhalter());
    } else if (k > 0) {
      // Step 0 is exempt because it queues station 1's twenty units.
      EXPECT_LE(zustand.Stationen[halter].wartend, vorher);
    }
  }
  EXPECT_EQ(folge, (std::vector<int16_t>{1, 3, 2, 4, 1, 3, 2, 4, 1}));
}

// The block ends below the new holder's box; the bus and the drop lines
// behind it are whole again.
TEST_F(TokenBus, TokenTravelLeavesTheBlockAtTheNextStation) {
  struct Fall {
    int16_t von, nach;
  };
  // The four hops of the ring, two to the right and two to the left.
  for (const Fall& f : {Fall{1, 3}, Fall{3, 2}, Fall{2, 4}, Fall{4, 1}}) {
    Beginnen(Modus::tokenbus);
    Token_Wandern(f.von, f.nach);
    const int32_t xn = zustand.Stationen[f.nach].x, xv = zustand.Stationen[f.von].x;
    EXPECT_EQ(Px(xn, 412), Farbe(Grafik::gelb)) << f.von << f.nach;
    EXPECT_EQ(Zaehle(xv - 12, 440, xv + 12, 711, Grafik::gelb), 0) << f.von << f.nach;
    EXPECT_EQ(Zaehle(100, 689, 900, 711, Grafik::gelb), 0) << f.von << f.nach;
    EXPECT_EQ(Px(xn, 600), Farbe(Grafik::tuerkis));
    // Halfway along the bus: for 1 to 3 this is (600 + 200) / 2 = 400, where station 2's drop line
    // meets it.
    EXPECT_EQ(Px((xn + xv) / 2, 700), Farbe(Grafik::tuerkis));
  }
}

class TokenBusLauf : public netarch_test::BusBild {};

TEST_F(TokenBusLauf, PictureTokenMarkAndEndMidTransmission) {
  // False because Esc ends the run before the script is used up.
  EXPECT_FALSE(Lauf("wait 100\nshot tokenbus_start.png\nwait 5000\nshot tokenbus.png\nkey Esc\n"
                    "wait 500\n",
                    [] { SteuerTokenBus(); }));
  EXPECT_EQ(zustand.Signalliste, nullptr);
  EXPECT_TRUE(zustand.Stationen[1].token);
  EXPECT_GT(Zaehle(400, 20, 620, 80, Grafik::gelb), 0);                // title
  EXPECT_GT(Zaehle(185, 370, 215, 395, Grafik::gelb), 0);  // "T" of station 1
  for (int32_t x : {400, 600, 800}) EXPECT_EQ(Zaehle(x - 15, 370, x + 15, 395, Grafik::gelb), 0);
  EXPECT_EQ(Px(230, 360), Farbe(Grafik::tuerkis));  // the line across the box
  EXPECT_EQ(Px(500, 700), Farbe(Grafik::tuerkis));
  Grafik::LoescheBildschirm();
  // Without Esc the script runs out inside the run, and this way out must leave the list empty
  // too.
  EXPECT_TRUE(Lauf("wait 2000\n", [] { SteuerTokenBus(); }));
  EXPECT_EQ(zustand.Signalliste, nullptr);
}

}  // namespace
