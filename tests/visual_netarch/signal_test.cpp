// The stations, the bars and the engine that spreads a transmission along
// the bus and its drop lines.
#include <vector>

#include "bus_fixture.h"

namespace {

using namespace Busverf;
using netarch_test::Farbe;
using netarch_test::Modus;
using netarch_test::Px;
using netarch_test::Zaehle;

class Signal : public netarch_test::BusBild {};

TEST_F(Signal, StationsOnBusAndRing) {
  Beginnen(Modus::tokenbus);
  EXPECT_TRUE(zustand.Stationen[1].token);
  EXPECT_FALSE(zustand.Stationen[2].token);
  EXPECT_EQ(zustand.Stationen[4].x, 800);
  EXPECT_EQ(zustand.Stationen[4].y, 400);
  EXPECT_EQ(zustand.Nachfolger[1], 3);
  EXPECT_EQ(zustand.Nachfolger[4], 1);
  Beginnen(Modus::ring);
  EXPECT_EQ(Tokenhalter(), 0);
  EXPECT_EQ(zustand.Stationen[2].x, 710);
  EXPECT_EQ(zustand.Stationen[2].y, 490);
  EXPECT_EQ(zustand.Anschluss[6].x1, 609);
  EXPECT_EQ(zustand.Anschluss[4].x2, 350);
  EXPECT_EQ(Pruefwinkel(1), 86);
  EXPECT_EQ(Pruefwinkel(2), 356);
  EXPECT_EQ(Pruefwinkel(3), 266);
  EXPECT_EQ(Pruefwinkel(4), 176);
}

// One unit still makes a band, one unit long.
TEST_F(Signal, OneUnitMakesAOneUnitBand) {
  Beginnen(Modus::tokenbus);
  Senden(2, 1);
  Signale_Bewegen();
  const Signalrec* s = zustand.Signalliste;
  EXPECT_TRUE(s->schwanz_laeuft);
  EXPECT_EQ(zustand.Stationen[2].wartend, 0);
  EXPECT_EQ(zustand.Stationen[2].gesendet, 1);
  for (int k = 0; k < 10; ++k) Signale_Bewegen();
  EXPECT_EQ(s->kopf_y - s->schwanz_y, 1);
}

// Where the continuations start, and that the walk moves new segments at
// once unless the list's last segment appended them.
TEST_F(Signal, ContinuationsStartBesideTheSplit) {
  struct Fall {
    std::vector<int16_t> sender;
    int16_t links_x, rechts_x;  // station sender[0]'s pieces after step 300
  };
  const Fall faelle[] = {{{2}, 399, 401}, {{1, 3}, 198, 202}};
  for (const Fall& f : faelle) {
    Beginnen(Modus::tokenbus);
    for (int16_t i : f.sender) Senden(i, 20);
    for (int k = 0; k < 300; ++k) Signale_Bewegen();
    const Signalrec* l = Segment(f.sender[0], links);
    const Signalrec* r = Segment(f.sender[0], rechts);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(l->kopf_x, f.links_x);
    EXPECT_EQ(r->kopf_x, f.rechts_x);
    EXPECT_EQ(l->kopf_y, 700);
    EXPECT_FALSE(l->schwanz_laeuft);
  }
  // at the next station the front stops and goes on one unit further
  Beginnen(Modus::tokenbus);
  Senden(2, 20);
  for (int k = 0; k < 300 + 200; ++k) Signale_Bewegen();
  // both fronts reach stations 1 and 3 at step 499; the pieces made there at
  // (200, 699) and (199, 700) moved in that walk and in the next
  const Signalrec* h = Segment(2, hoch);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->kopf_x, 200);
  EXPECT_EQ(h->kopf_y, 697);
  ASSERT_NE(h->next, nullptr);
  EXPECT_EQ(h->next->richtung, links);
  EXPECT_EQ(h->next->kopf_x, 197);
}

// A whole transmission: the band reaches every box, the fronts stop at the
// bus ends, and once the tails have passed the picture is as before.
TEST_F(Signal, TransmissionReachesEveryStationAndRestoresTheBus) {
  Beginnen(Modus::tokenbus);
  Warteschlange_Zeichnen(1);
  Senden(1, 20);
  Warteschlange_Zeichnen(1);
  bool oben[5] = {};
  int schritte = 0;
  bool links_gestoppt = false;
  while (zustand.Signalliste != nullptr && schritte < 5000) {
    Signale_Bewegen();
    ++schritte;
    for (Signalrec* s = zustand.Signalliste; s != nullptr; s = s->next) {
      if (s->richtung == hoch && !s->kopf_laeuft) {
        for (int16_t i = 2; i <= 4; ++i)
          if (s->kopf_x == zustand.Stationen[i].x && s->kopf_y == 400) oben[i] = true;
      }
      if (s->richtung == links && !s->kopf_laeuft) {
        EXPECT_EQ(s->kopf_x, 100);
        EXPECT_EQ(s->zweig1, nullptr);
        links_gestoppt = true;
      }
    }
  }
  EXPECT_LT(schritte, 5000);
  EXPECT_TRUE(oben[2] && oben[3] && oben[4]);
  EXPECT_TRUE(links_gestoppt);
  EXPECT_EQ(zustand.Stationen[1].gesendet, 20);
  EXPECT_EQ(Zaehle(100, 401, 900, 711, Grafik::weiss), 0);
  EXPECT_EQ(Zaehle(150, 260, 250, 299, Grafik::weiss), 0);  // the bar is used up
  for (int32_t x : {150, 300, 500, 700, 850})
    EXPECT_EQ(Px(x, 700), Farbe(Grafik::tuerkis)) << x;
  for (int32_t x : {200, 400, 600, 800})
    EXPECT_EQ(Px(x, 550), Farbe(Grafik::tuerkis)) << x;
}

TEST_F(Signal, BarsShowTheWaitingUnits) {
  Beginnen(Modus::csma);
  for (int16_t w : {1, 2, 3, 50}) {
    Grafik::LoescheBildschirm();
    zustand.Stationen[2].wartend = w;
    Warteschlange_Zeichnen(2);
    EXPECT_EQ(Px(400, 300), Farbe(Grafik::weiss)) << w;  // base line
    EXPECT_EQ(Zaehle(390, 240, 410, 297, Grafik::weiss) > 0, w > 2) << w;
  }
  EXPECT_EQ(Px(400, 260), Farbe(Grafik::weiss));

  Beginnen(Modus::ring);
  const int32_t links[5] = {0, 560, 770, 420, 210};
  for (int16_t i = 1; i <= 4; ++i) {
    zustand.Stationen[i].wartend = 50;
    Ringschlange_Zeichnen(i);
    const int32_t y = zustand.Stationen[i].y;
    EXPECT_GT(Zaehle(links[i] + 2, y - 45, links[i] + 18, y - 5, Grafik::weiss), 0) << i;
  }
  zustand.Stationen[3].wartend = 20;
  Ringschlange_Zeichnen(3);  // shrinking blacks out the strip above the new top
  EXPECT_EQ(Px(430, 740 - 23), Farbe(Grafik::schwarz));
}

TEST_F(Signal, FreeingEmptiesTheList) {
  Beginnen(Modus::csma);
  Senden(1, 5);
  Senden(2, 5);
  for (int k = 0; k < 320; ++k) Signale_Bewegen();
  EXPECT_GT(Segmente(), 2);
  Signale_Freigeben();
  EXPECT_EQ(zustand.Signalliste, nullptr);
}

}  // namespace
