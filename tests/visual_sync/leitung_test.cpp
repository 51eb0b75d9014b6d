// The signal line: ring, sender and receiver steps, the tap into the channel.
#include <vector>

#include "fixture.h"
#include "platform/bgi/graph.h"

using namespace Rech_Syn;

namespace {

int Zellen(Zelle* l) {
  int n = 0;
  Zelle* z = l;
  do {
    EXPECT_EQ(z->aelter->neuer, z);
    ++n;
    z = z->aelter;
  } while (z != l && n < 1000);
  return n;
}

using LeitungTest = SyncTest;

TEST_F(LeitungTest, NewLineIsHatchedInWholePeriodsFromItsNewestCell) {
  struct Fall {
    int16_t n, periode;
  } faelle[] = {{75, 11}, {40, 12}, {100, 39}, {65, 40}, {1, 5}, {7, 1}};
  for (const Fall& f : faelle) {
    Zelle* l = nullptr;
    ErzeugeLeitung(f.n, f.periode, l);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Zellen(l), f.n);
    Zelle* z = l;
    for (int i = 0; i < f.n; ++i, z = z->aelter) {
      EXPECT_EQ(z->Wert, 2);
      EXPECT_FALSE(z->Datenbit);
      EXPECT_EQ(z->Zaehler, f.periode - (i % f.periode)) << f.n << "/" << f.periode << " " << i;
    }
    ZerstoereLeitung(l);
    EXPECT_EQ(l, nullptr);
  }
  Zelle* leer = nullptr;
  ZerstoereLeitung(leer);  // a line that is gone is left alone
}

TEST_F(LeitungTest, SenderStepReusesTheOldestCellAndCountsThePeriod) {
  Zelle* l = nullptr;
  ErzeugeLeitung(10, 4, l);
  Zelle* aelteste = l->neuer;
  SendeSchritt(l, 1, true, 4);
  EXPECT_EQ(l, aelteste);
  EXPECT_EQ(Zellen(l), 10);
  std::vector<int> zaehler;
  zaehler.push_back(l->Zaehler);
  for (int i = 0; i < 5; ++i) {
    SendeSchritt(l, 0, false, 4);
    zaehler.push_back(l->Zaehler);
  }
  EXPECT_EQ(zaehler, (std::vector<int>{1, 2, 3, 4, 1, 2}));
  EXPECT_EQ(l->Wert, 0);
  EXPECT_FALSE(l->Datenbit);
  ZerstoereLeitung(l);
}

TEST_F(LeitungTest, ReceiverHoldsSamplesAndRestartsItsPeriodOnResync) {
  Zelle* l = nullptr;
  ErzeugeLeitung(40, 3, l);
  int16_t lauf = 0;
  // The newest cell is at the end of its period: the first step samples.
  EmpfangsSchritt(3, l, Kanalwert{1, true}, 2, false, lauf);
  EXPECT_EQ(l->Wert, 1);
  EXPECT_EQ(l->Zaehler, 1);
  EXPECT_EQ(lauf, 0);  // the cell before was hatched
  EmpfangsSchritt(3, l, Kanalwert{0, true}, 2, false, lauf);
  EXPECT_EQ(l->Wert, 1);  // held, the channel is not looked at
  EXPECT_EQ(l->Zaehler, 2);
  EmpfangsSchritt(3, l, Kanalwert{0, true}, 2, false, lauf);
  EXPECT_EQ(l->Zaehler, 3);
  EmpfangsSchritt(3, l, Kanalwert{1, true}, 2, false, lauf);
  EXPECT_EQ(l->Zaehler, 1);
  EXPECT_EQ(lauf, 1);  // same value as the held one
  // Resync samples in the middle of a period.
  EmpfangsSchritt(3, l, Kanalwert{0, true}, 2, true, lauf);
  EXPECT_EQ(l->Wert, 0);
  EXPECT_EQ(l->Zaehler, 1);
  EXPECT_EQ(lauf, 0);
  // A slice that is no data bit is taken as no signal and resets the gauge.
  EmpfangsSchritt(3, l, Kanalwert{0, false}, 2, true, lauf);
  EXPECT_EQ(l->Wert, 2);
  EXPECT_EQ(lauf, 0);
  ZerstoereLeitung(l);
}

TEST_F(LeitungTest, KindOnePrintsEachTakenBitInTheNextColumn) {
  Zelle* l = nullptr;
  ErzeugeLeitung(65, 2, l);
  zustand.Ausgabespalte = 1;
  int16_t lauf = 0;
  EmpfangsSchritt(2, l, Kanalwert{1, true}, 1, false, lauf);
  EXPECT_EQ(zustand.Ausgabespalte, 3);
  EmpfangsSchritt(2, l, Kanalwert{1, true}, 1, false, lauf);  // hold
  EmpfangsSchritt(2, l, Kanalwert{0, false}, 1, false, lauf);  // no data: nothing printed
  EXPECT_EQ(zustand.Ausgabespalte, 3);
  EmpfangsSchritt(2, l, Kanalwert{0, true}, 0, true, lauf);  // kind 0 never prints
  EXPECT_EQ(zustand.Ausgabespalte, 3);
  ZerstoereLeitung(l);
}

// The channel takes each sent period when its first slice reaches x 350,
// 35 steps after it was sent.
TEST_F(LeitungTest, TapFollowsTheSenderLine35StepsLate) {
  Zelle* l = nullptr;
  ErzeugeLeitung(100, 11, l);
  Kanalwert kanal;
  std::vector<uint8_t> gesendet;
  for (int t = 0; t < 300; ++t) {
    uint8_t w = static_cast<uint8_t>((t / 11) % 2);  // periods of 11 steps
    gesendet.push_back(w);
    SendeSchritt(l, w, true, 11);
    Kanalwert vorher = kanal;
    ZeichneLeitung(100, l, kanal, true);
    if (t >= 35) {
      EXPECT_EQ(kanal.Wert, gesendet[t - 35]) << t;
      EXPECT_TRUE(kanal.Datenbit);
    } else {
      EXPECT_EQ(kanal, vorher) << t;  // only the hatching has reached it yet
    }
  }
  ZerstoereLeitung(l);
}

TEST_F(LeitungTest, BoundariesAreTheOldestCellsOfEachPeriodUpToTheLimit) {
  Zelle* l = nullptr;
  ErzeugeLeitung(40, 12, l);
  std::vector<int32_t> xs;
  Grenzen(75, l, false, [&](int32_t x, Zelle* p) {
    xs.push_back(x);
    if (x / 10 < 75) {
      EXPECT_EQ(p->Zaehler, 1) << x;
    }
  });
  // Receiver line from x 350: periods of 12 cells, the last one cut by the ring.
  EXPECT_EQ(xs, (std::vector<int32_t>{460, 580, 700, 820}));
  ZerstoereLeitung(l);
}

}  // namespace

namespace {

using ZeichnenTest = SyncTest;

// After three periods 1, 0, 1 the sender's strip shows, from the newest end:
// solid, empty, solid, and the hatching of the new line behind them.
TEST_F(ZeichnenTest, SenderStripShowsEachPeriodInItsLook) {
  Grafik::Elemente_Der_Synchronisation(0);
  Zelle* l = nullptr;
  ErzeugeLeitung(100, 11, l);
  Kanalwert kanal;
  for (int t = 0; t < 33; ++t) {
    SendeSchritt(l, t / 11 == 1 ? 0 : 1, true, 11);
    ZeichneLeitung(100, l, kanal, true);
  }
  auto px = [](int32_t x) {
    return bgi::GetPixel(Grafik::SkaliereX(x), Grafik::SkaliereY(290));
  };
  const uint16_t weiss = Grafik::Geraetefarbe(Grafik::weiss);
  const uint16_t schwarz = Grafik::Geraetefarbe(Grafik::schwarz);
  for (int32_t x : {5, 55, 95, 225, 275, 315}) EXPECT_EQ(px(x), weiss) << x;
  for (int32_t x : {125, 165, 205}) EXPECT_EQ(px(x), schwarz) << x;
  int weisse = 0, schwarze = 0;
  for (int32_t x = 400; x < 980; x += 3) (px(x) == weiss ? weisse : schwarze)++;
  EXPECT_GT(weisse, 10);  // hatched: both colours
  EXPECT_GT(schwarze, 10);
  ZerstoereLeitung(l);
}

}  // namespace
