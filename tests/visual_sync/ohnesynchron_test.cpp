// Ohnesynchron: the difference text, the alternating sender and the bits
// that a receiver with another clock loses or takes twice.
#include <vector>

#include "fixture.h"

using namespace Rech_Syn;

namespace {

TEST(Differenz, PercentPeriodAndText) {
  struct Fall {
    int16_t k;
    const char* text;
    int16_t periode;
  } faelle[] = {
      {1, "Differenz =  0 %", 20},   {2, "Differenz =  5 %", 21},  {3, "Differenz = 10 %", 22},
      {9, "Differenz = 40 %", 28},   {10, "Differenz = -5 %", 19}, {17, "Differenz = -40 %", 12},
  };
  for (const Fall& f : faelle) {
    int16_t p = Prozent(f.k);
    EXPECT_EQ(Differenztext(p), f.text) << f.k;
    EXPECT_EQ(20 + p / 5, f.periode) << f.k;
  }
  // Items the menu never offers stay within its range.
  EXPECT_EQ(Prozent(40), Prozent(17));
  EXPECT_EQ(Prozent(-3), 0);
}

TEST(Wechsel, FirstBitIsOneAndEveryBitLasts20Steps) {
  Zelle* l = nullptr;
  ErzeugeLeitung(100, 20, l);
  bool umschalter = false;
  std::vector<int> werte;
  for (int i = 0; i < 100; ++i) {
    WechselSchritt(l, umschalter);
    EXPECT_TRUE(l->Datenbit);
    EXPECT_EQ(l->Zaehler, i % 20 + 1);
    werte.push_back(l->Wert);
  }
  for (int i = 0; i < 100; ++i) EXPECT_EQ(werte[i], (i / 20) % 2 == 0 ? 1 : 0) << i;
  ZerstoereLeitung(l);
}

using OhnesynchronTest = SyncTest;

// Gaps between the numbers of the sent bits that consecutive samples took,
// after the line has filled.
std::vector<int> Abstaende(int16_t k, int schritte) {
  OhnesynchronAufbau(k);
  int kanalbit = 0;  // number of the bit now in the channel
  std::vector<int> genommen;
  for (int t = 0; t < schritte; ++t) {
    Kanalwert vorher = zustand.kanal;
    EXPECT_TRUE(OhnesynchronTakt());
    if (zustand.kanal != vorher) ++kanalbit;  // alternating: every bit changes it
    if (t > 100 && zustand.empfaenger->Zaehler == 1) genommen.push_back(kanalbit);
  }
  std::vector<int> d;
  for (size_t i = 1; i < genommen.size(); ++i) d.push_back(genommen[i] - genommen[i - 1]);
  return d;
}

TEST_F(OhnesynchronTest, SlowerReceiverLosesOneBitIn21) {
  std::vector<int> d = Abstaende(2, 3000);
  ASSERT_GE(d.size(), 40u);
  // 420 steps hold 21 sent bits and 20 samples: one gap in every 20 skips a bit.
  for (size_t i = 0; i + 20 <= d.size(); ++i) {
    int verloren = 0;
    for (size_t j = i; j < i + 20; ++j) {
      EXPECT_TRUE(d[j] == 1 || d[j] == 2) << j;
      verloren += d[j] == 2;
    }
    EXPECT_EQ(verloren, 1) << i;
  }
}

TEST_F(OhnesynchronTest, FasterReceiverTakesOneBitTwiceIn19) {
  std::vector<int> d = Abstaende(10, 3000);
  ASSERT_EQ(zustand.periode, 19);
  ASSERT_GE(d.size(), 40u);
  for (size_t i = 0; i + 20 <= d.size(); ++i) {
    int doppelt = 0;
    for (size_t j = i; j < i + 20; ++j) {
      EXPECT_TRUE(d[j] == 0 || d[j] == 1) << j;
      doppelt += d[j] == 0;
    }
    EXPECT_EQ(doppelt, 1) << i;
  }
}

}  // namespace
