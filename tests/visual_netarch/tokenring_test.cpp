// Token-Ring: the token's circle, the start at station 3, the frame's
// circle with its copies and its end, arcs across 0 degrees, whole runs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bus_fixture.h"

namespace {

using namespace Busverf;
using netarch_test::Farbe;
using netarch_test::Modus;
using netarch_test::Px;
using netarch_test::Zaehle;

// A point of the drawn ring at angle grad (counter-clockwise from 3 o'clock).
uint16_t Ringpunkt(double grad) {
  const double b = grad * 3.14159265358979 / 180.0;
  return Px(static_cast<int32_t>(std::lround(500 + 105 * std::cos(b))),
            static_cast<int32_t>(std::lround(450 - 105 * std::sin(b))));
}

class Ring : public netarch_test::BusBild {
 protected:
  void SetUp() override {
    BusBild::SetUp();
    Beginnen(Modus::ring);
    zustand.Stationen[3].wartend = 40;
    zustand.Winkel = 90;
  }
};

// From 90 degrees the token passes stations 1 and 2 and is taken by
// station 3 at 266 degrees, after 92 steps.
TEST_F(Ring, StationThreeTakesTheTokenAfter92Steps) {
  int schritte = 0;
  while (Ring_Sender() == 0 && schritte < 500) {
    Token_Kreisen();
    ++schritte;
    if (Ring_Sender() == 0) Daten_Ankunft();
  }
  EXPECT_EQ(schritte, 92);
  EXPECT_EQ(zustand.Winkel, 266);
  EXPECT_EQ(Ring_Sender(), 3);
}

TEST_F(Ring, FewerThan35UnitsLetTheTokenPass) {
  zustand.Stationen[3].wartend = 34;
  zustand.Winkel = 266;
  EXPECT_EQ(Ring_Sender(), 0);
  zustand.Stationen[3].wartend = 35;
  EXPECT_EQ(Ring_Sender(), 3);
}

// The token arc that crosses 0 degrees is drawn on both sides of 3 o'clock.
TEST_F(Ring, TokenArcAcross0Degrees) {
  zustand.Winkel = 2;
  Token_Kreisen();
  EXPECT_EQ(zustand.Winkel, 360);
  EXPECT_EQ(Ringpunkt(5), Farbe(Grafik::gelb));
  EXPECT_EQ(Ringpunkt(355), Farbe(Grafik::tuerkis));
  Token_Kreisen();  // 358 .. 368
  EXPECT_EQ(Ringpunkt(359), Farbe(Grafik::gelb));
  EXPECT_EQ(Ringpunkt(6), Farbe(Grafik::gelb));
  EXPECT_EQ(Ringpunkt(12), Farbe(Grafik::tuerkis));  // restored behind the token
}

// Station 3's 40 units feed the frame for 14 steps, its line is cleared in
// 101 more, the run lasts 423 steps, and the copy reaches 4, 1, 2, 3.
TEST_F(Ring, FrameOfStationThree) {
  zustand.Winkel = 266;
  Token_Zeigen(3);
  Rahmen_Beginnen(3);
  const Rahmen& ra = zustand.rahmen;
  std::vector<int16_t> wartend;
  while (!ra.fertig && ra.j < 1000) {
    Rahmen_Schritt();
    if (ra.j <= 15) wartend.push_back(zustand.Stationen[3].wartend);
    if (ra.j == 100) {
      // w is 66: the red head from 63 to about 73, the white body behind it
      EXPECT_EQ(Ringpunkt(65), Farbe(Grafik::rot));
      EXPECT_EQ(Ringpunkt(90), Farbe(Grafik::weiss));
      EXPECT_EQ(Ringpunkt(250), Farbe(Grafik::weiss));
      EXPECT_EQ(Ringpunkt(50), Farbe(Grafik::tuerkis));
    }
  }
  EXPECT_EQ(ra.j, 423);
  EXPECT_EQ(ra.eingespeist, 14);
  EXPECT_EQ(wartend[12], 1);
  EXPECT_EQ(wartend[13], -2);
  EXPECT_EQ(wartend[14], -2);
  EXPECT_EQ(ra.leitung_ende, 115);
  EXPECT_EQ(ra.laenge, 231);
  ASSERT_EQ(ra.kopien, 4);
  EXPECT_EQ(std::vector<int16_t>(ra.kopie_folge, ra.kopie_folge + 4),
            (std::vector<int16_t>{4, 1, 2, 3}));
  EXPECT_EQ(ra.kopie[4].start, 45);
  EXPECT_EQ(ra.kopie[1].start, 90);
  EXPECT_EQ(ra.kopie[2].start, 135);
  EXPECT_EQ(ra.kopie[3].start, 180);  // the sender's own, once the head is round
  for (int16_t i = 1; i <= 4; ++i) {
    EXPECT_TRUE(ra.kopie[i].fertig) << i;
    EXPECT_TRUE(ra.loeschung[i].fertig) << i;
  }
  // ring, lines and copies are clear again
  EXPECT_EQ(Zaehle(330, 245, 670, 655, Grafik::weiss), 0);
  EXPECT_EQ(Zaehle(330, 245, 670, 655, Grafik::rot), 0);
  for (double g : {0.0, 45.0, 135.0, 200.0, 266.0, 300.0})
    EXPECT_EQ(Ringpunkt(g), Farbe(Grafik::tuerkis)) << g;
  EXPECT_EQ(Px(500, 300), Farbe(Grafik::tuerkis));
  EXPECT_EQ(Px(640, 450), Farbe(Grafik::tuerkis));
}

// The sender's copy is cleared only after it ran; the end's test does not
// apply while the sender still clears its line.
TEST_F(Ring, SendersCopyIsClearedAfterItRan) {
  zustand.Winkel = 266;
  Token_Zeigen(3);
  Rahmen_Beginnen(3);
  const Rahmen& ra = zustand.rahmen;
  while (!ra.fertig) {
    Rahmen_Schritt();
    if (ra.loeschung[3].laeuft || ra.loeschung[3].fertig) {
      EXPECT_TRUE(ra.kopie[3].fertig) << ra.j;
    }
    if (ra.j == 280) {
      EXPECT_GT(Zaehle(495, 565, 505, 650, Grafik::weiss), 0);
    }
  }
}

// A whole send sequence of every station: token in, frame out and round,
// token back. Afterwards the line, its ends and the box are clear again;
// the only yellow left is the free token on the ring.
TEST_F(Ring, SendSequenceLeavesTheLineClear) {
  for (int16_t s = 1; s <= 4; ++s) {
    Beginnen(Modus::ring);
    zustand.Stationen[s].wartend = 40;
    Ringschlange_Zeichnen(s);
    zustand.Winkel = Pruefwinkel(s);
    Ring_Pruefen();
    const Stationsrec& st = zustand.Stationen[s];
    EXPECT_FALSE(st.token) << s;
    EXPECT_EQ(zustand.Winkel, Pruefwinkel(s)) << s;
    const Kasten& a = zustand.Anschluss[s];
    const Kasten& b = zustand.Anschluss[s + 4];
    const int32_t x1 = std::min(a.x1, b.x1), x2 = std::max(a.x2, b.x2);
    const int32_t y1 = std::min(a.y1, b.y1), y2 = std::max(a.y2, b.y2);
    for (Grafik::Farbtyp f : {Grafik::gelb, Grafik::rot, Grafik::weiss})
      EXPECT_EQ(Zaehle(x1, y1, x2, y2, f), 0) << s << " colour " << int(f);
    EXPECT_EQ(Zaehle(st.x - 40, st.y - 80, st.x + 40, st.y, Grafik::gelb), 0) << s;
    EXPECT_EQ(Zaehle(330, 245, 670, 655, Grafik::rot), 0) << s;
  }
}

class RingLauf : public netarch_test::BusBild {};

// The picture and a whole send sequence; "Beenden" in the frame's circle
// cuts it short and returns.
TEST_F(RingLauf, PictureAndEndDuringTheFrame) {
  EXPECT_FALSE(Lauf("wait 1000\nshot tokenring_start.png\nwait 35000\nshot tokenring_rahmen.png\n"
                    "wait 15000\nshot tokenring_kopie.png\nwait 25000\nshot tokenring_ende.png\n"
                    "key Esc\nwait 5000\n",
                    [] { TokenRing(); }));
  EXPECT_TRUE(zustand.Ring_Ende);
  EXPECT_GT(zustand.rahmen.j, 0);
  EXPECT_LT(zustand.rahmen.j, 423);
  EXPECT_FALSE(zustand.Stationen[3].token);
  EXPECT_GT(Zaehle(400, 20, 640, 80, Grafik::gelb), 0);  // title
  for (int16_t i = 1; i <= 4; ++i) {
    const Stationsrec& st = zustand.Stationen[i];
    EXPECT_EQ(Px(st.x - 40, st.y - 40), Farbe(Grafik::tuerkis)) << i;  // box edge
  }
  EXPECT_EQ(Px(500, 250), Farbe(Grafik::tuerkis));  // line of station 1
  EXPECT_GT(Zaehle(250, 850, 750, 950, Grafik::weiss), 0);
}

}  // namespace
