// CSMA/CD: who starts, where the fronts meet, the jam, the return of the
// units and the order of the retransmissions; whole runs headless.
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "bus_fixture.h"

namespace {

using namespace Busverf;
using netarch_test::Farbe;
using netarch_test::Modus;
using netarch_test::Px;
using netarch_test::Zaehle;

class Csma : public netarch_test::BusBild {
 protected:
  void SetUp() override {
    BusBild::SetUp();
    Beginnen(Modus::csma);
  }
  // Steps the bus until two heads meet; the step count, or -1.
  int Bis_Zur_Kollision(Signalrec*& p, Signalrec*& r, bool planen) {
    for (int k = 1; k <= 2000; ++k) {
      if (planen) Sendung_Planen();
      Signale_Bewegen();
      if (Kollision_Finden(p, r)) return k;
    }
    return -1;
  }
  std::set<int16_t> Sender() {
    std::set<int16_t> s;
    for (Signalrec* p = zustand.Signalliste; p != nullptr; p = p->next) s.insert(p->station);
    return s;
  }
};

// The first silent step starts stations 1 and 2 with 20 units each; their
// fronts meet at x 300.
TEST_F(Csma, FirstCollisionBetweenOneAndTwoAtX300) {
  Sendung_Planen();
  EXPECT_EQ(Sender(), (std::set<int16_t>{1, 2}));
  EXPECT_EQ(zustand.Signalliste->station, 1);
  EXPECT_EQ(zustand.Stationen[1].wartend, 20);
  EXPECT_EQ(zustand.Stationen[2].wartend, 20);
  Signalrec *p = nullptr, *r = nullptr;
  ASSERT_GT(Bis_Zur_Kollision(p, r, true), 0);
  EXPECT_EQ(p->station, 1);
  EXPECT_EQ(p->richtung, rechts);
  EXPECT_EQ(r->station, 2);
  EXPECT_EQ(p->kopf_x, 300);
  EXPECT_EQ(r->kopf_x, 300);
  EXPECT_EQ(zustand.Stationen[1].gesendet, 20);

  Kollision_Pruefen();
  EXPECT_EQ(zustand.Signalliste, nullptr);
  EXPECT_TRUE(zustand.nach_Kollision);
  EXPECT_EQ(std::set<int16_t>({zustand.Kollision_A, zustand.Kollision_B}),
            (std::set<int16_t>{1, 2}));
  // the units already on the bus went back to the queues
  EXPECT_EQ(zustand.Stationen[1].wartend, 20);
  EXPECT_EQ(zustand.Stationen[2].wartend, 20);
  EXPECT_EQ(zustand.Stationen[1].gesendet, 0);
  // the bus is whole again and the bands are gone
  EXPECT_EQ(Zaehle(100, 401, 900, 711, Grafik::weiss), 0);
  EXPECT_EQ(Px(300, 700), Farbe(Grafik::tuerkis));
  EXPECT_EQ(Zaehle(440, 740, 600, 780, Grafik::weiss), 0);  // "Kollision" gone
  EXPECT_GT(Zaehle(190, 270, 210, 299, Grafik::weiss), 0);  // station 1's bar is back
}

// Where the two fronts meet for every pair of senders.
TEST_F(Csma, FrontsMeetBetweenTheSenders) {
  struct Fall {
    int16_t a, b, x;
    bool gestoppt;
  };
  const Fall faelle[] = {{1, 2, 300, false}, {2, 3, 500, false}, {3, 4, 700, false},
                         {1, 3, 400, true},  {2, 4, 600, true},  {1, 4, 500, false}};
  for (const Fall& f : faelle) {
    Beginnen(Modus::csma);
    Senden(f.a, 20);
    Senden(f.b, 20);
    Signalrec *p = nullptr, *r = nullptr;
    ASSERT_GT(Bis_Zur_Kollision(p, r, false), 0) << f.a << f.b;
    EXPECT_EQ(p->station, f.a);
    EXPECT_EQ(r->station, f.b);
    EXPECT_EQ(p->kopf_x, f.x) << f.a << f.b;
    EXPECT_EQ(r->kopf_x, f.x) << f.a << f.b;
    EXPECT_EQ(!p->kopf_laeuft && !r->kopf_laeuft, f.gestoppt) << f.a << f.b;
  }
}

// Case C: the busiest station, then the busiest after it in cyclic order;
// an empty one gets 20 units, one with data keeps its amount.
TEST_F(Csma, PairChoiceAndStartUnits) {
  struct Fall {
    int16_t w[5];
    int16_t a, b;
  };
  const Fall faelle[] = {{{0, 0, 0, 0, 0}, 1, 2},  {{0, 30, 0, 25, 0}, 1, 3},
                         {{0, 5, 9, 9, 0}, 2, 3},  {{0, 9, 0, 0, 9}, 1, 4},
                         {{0, 0, 0, 0, 7}, 4, 1},  {{0, 4, 0, 6, 6}, 3, 4}};
  for (const Fall& f : faelle) {
    Beginnen(Modus::csma);
    for (int i = 1; i <= 4; ++i) zustand.Stationen[i].wartend = f.w[i];
    Sendung_Planen();
    ASSERT_EQ(Segmente(), 2);
    EXPECT_EQ(zustand.Signalliste->station, f.a);
    EXPECT_EQ(zustand.Signalliste->next->station, f.b);
    for (int16_t i : {f.a, f.b})
      EXPECT_EQ(zustand.Stationen[i].wartend, f.w[i] > 0 ? f.w[i] : 20) << i;
  }
}

// After a collision A sends alone with everything it has; then B may send
// alone; then the next silent step starts a pair again.
TEST_F(Csma, RetransmissionOrderAThenPossiblyB) {
  for (uint32_t saat : {1u, 2u, 3u, 4u, 5u, 6u}) {
    events::RandSeed(saat);
    Beginnen(Modus::csma);
    Signalrec *p = nullptr, *r = nullptr;
    ASSERT_GT(Bis_Zur_Kollision(p, r, true), 0);
    Kollision_Pruefen();
    const int16_t a = zustand.Kollision_A, b = zustand.Kollision_B;
    std::vector<std::set<int16_t>> starts;
    int16_t a_einheiten = 0;
    for (int k = 0; k < 20000 && starts.size() < 3; ++k) {
      const bool still = zustand.Signalliste == nullptr;
      Sendung_Planen();
      if (still && zustand.Signalliste != nullptr) {
        starts.push_back(Sender());
        if (starts.size() == 1) a_einheiten = zustand.Stationen[a].wartend;
      }
      Signale_Bewegen();
      if (starts.size() == 1 && zustand.Signalliste != nullptr) {
        EXPECT_EQ(zustand.Kollision_A, a);
      }
      if (Kollision_Finden(p, r)) break;
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[0], std::set<int16_t>{a});
    EXPECT_GE(a_einheiten, 20);
    if (starts[1] == std::set<int16_t>{b}) {
      ASSERT_GE(starts.size(), 3u);
      EXPECT_EQ(starts[2].size(), 2u);
    } else {
      EXPECT_EQ(starts[1].size(), 2u);  // B's chance failed: a new pair
    }
    EXPECT_FALSE(zustand.nach_Kollision);
  }
}

TEST_F(Csma, IdleStationsGetFiveUnitsWhenTheDrawHitsLos) {
  Senden(1, 200);
  int zugang = 0;
  for (int k = 0; k < 3000; ++k) {
    const int16_t vorher = zustand.Los;
    int16_t summe = 0;
    for (int i = 2; i <= 4; ++i) summe = static_cast<int16_t>(summe + zustand.Stationen[i].wartend);
    Sendung_Planen();
    int16_t danach = 0;
    for (int i = 2; i <= 4; ++i) danach = static_cast<int16_t>(danach + zustand.Stationen[i].wartend);
    if (danach != summe) {
      EXPECT_EQ((danach - summe) % 5, 0);
      EXPECT_NE(zustand.Los, vorher);
      ++zugang;
    }
    EXPECT_GE(zustand.Zaehler, 0);
    EXPECT_LT(zustand.Zaehler, 20);
  }
  EXPECT_GT(zugang, 0);
  EXPECT_EQ(zustand.Stationen[1].wartend, 200);  // the sender gets nothing
}

class CsmaLauf : public netarch_test::BusBild {};

std::vector<std::pair<uint64_t, std::string>> Logzeilen(const std::string& pfad) {
  std::vector<std::pair<uint64_t, std::string>> z;
  std::ifstream in(pfad);
  std::string zeile;
  while (std::getline(in, zeile)) {
    std::istringstream s(zeile);
    uint64_t t = 0;
    std::string rest;
    s >> t;
    std::getline(s >> std::ws, rest);
    if (rest.rfind("Sound", 0) == 0 || rest == "NoSound") z.emplace_back(t, rest);
  }
  return z;
}

// With the log, the jam: 200, 400, 200 Hz, 200 ms each in virtual time. A
// second run that ends inside the jam shows the white bus.
TEST_F(CsmaLauf, JamTonesInTheLogAndTheWhiteBus) {
  const std::string log = netarch_test::Ausgabe() + "/csma.log";
  const bool geschlossen =
      Lauf("wait 30000\nshot csma.png\nkey Esc\nwait 500\n", [] { SteuerCSMA_CD(); }, log);
  EXPECT_FALSE(geschlossen);
  EXPECT_EQ(zustand.Signalliste, nullptr);
  const auto z = Logzeilen(log);
  ASSERT_GE(z.size(), 4u);
  EXPECT_EQ(z[0].second, "Sound 200");
  EXPECT_EQ(z[1].second, "Sound 400");
  EXPECT_EQ(z[2].second, "Sound 200");
  EXPECT_EQ(z[3].second, "NoSound");
  EXPECT_EQ(z[1].first - z[0].first, 200u);
  EXPECT_EQ(z[2].first - z[1].first, 200u);
  EXPECT_EQ(z[3].first - z[2].first, 200u);
  EXPECT_GT(z[0].first, 15000u);  // about 400 steps, a pause every fifth

  Grafik::LoescheBildschirm();
  const std::string log2 = netarch_test::Ausgabe() + "/csma_mitten.log";
  const bool mitten = Lauf("wait " + std::to_string(z[0].first + 300) + "\n",
                           [] { SteuerCSMA_CD(); }, log2);
  EXPECT_TRUE(mitten);
  const auto z2 = Logzeilen(log2);
  ASSERT_EQ(z2.size(), 3u);  // 200 Hz, 400 Hz, and the tone stopped on the way out
  EXPECT_EQ(z2[1].second, "Sound 400");
  EXPECT_EQ(z2[2].second, "NoSound");
  EXPECT_EQ(zustand.Signalliste, nullptr);
  for (int32_t x : {110, 300, 500, 890}) EXPECT_EQ(Px(x, 700), Farbe(Grafik::weiss)) << x;
  for (int32_t x : {200, 400, 600, 800}) EXPECT_EQ(Px(x, 550), Farbe(Grafik::weiss)) << x;
  EXPECT_GT(Zaehle(440, 740, 600, 780, Grafik::weiss), 0);  // "Kollision"
}

// "Beenden" and the end of the script in the middle of a transmission both
// leave no segment behind; the picture: title, boxes, bus, bar.
TEST_F(CsmaLauf, EndMidTransmissionFreesTheSegments) {
  EXPECT_FALSE(Lauf("wait 6000\nshot csma_laeuft.png\nkey Esc\nwait 500\n",
                    [] { SteuerCSMA_CD(); }));
  EXPECT_EQ(zustand.Signalliste, nullptr);
  EXPECT_GT(Zaehle(400, 20, 600, 80, Grafik::gelb), 0);
  EXPECT_EQ(Px(160, 350), Farbe(Grafik::weiss));  // station 1 lit while it sends
  EXPECT_EQ(Px(560, 350), Farbe(Grafik::tuerkis));
  EXPECT_EQ(Px(500, 700), Farbe(Grafik::tuerkis));
  EXPECT_GT(Zaehle(250, 850, 750, 950, Grafik::weiss), 0);
  Grafik::LoescheBildschirm();
  EXPECT_TRUE(Lauf("wait 4000\nkey F3\nwait 3000\n", [] { SteuerCSMA_CD(); }));
  EXPECT_EQ(zustand.Signalliste, nullptr);
}

}  // namespace
