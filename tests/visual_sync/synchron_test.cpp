// Synchron: the bit chooser with stuffing, the phases and the gauge.
#include <algorithm>
#include <vector>

#include "fixture.h"

using namespace Rech_Syn;

namespace {

// The bits a chooser puts on the line for the given draws.
std::vector<Bit> Leitungsbits(const std::vector<uint8_t>& zuege, size_t anzahl) {
  Stopfen s;
  size_t naechster = 0;
  std::vector<Bit> aus;
  auto zufall = [&]() -> uint8_t { return zuege.at(naechster++); };
  while (aus.size() < anzahl) aus.push_back(NaechstesBit(s, zufall));
  return aus;
}

TEST(Stopfen, SixthOfSixEqualBitsFollowsAStuffedComplement) {
  std::vector<Bit> bits = Leitungsbits({1, 1, 1, 1, 1, 1, 0, 0}, 8);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(bits[i].Wert, 1) << i;
    EXPECT_TRUE(bits[i].Datenbit) << i;
  }
  EXPECT_EQ(bits[5].Wert, 0);
  EXPECT_FALSE(bits[5].Datenbit);  // stuffed
  EXPECT_EQ(bits[6].Wert, 1);      // the sixth drawn bit
  EXPECT_TRUE(bits[6].Datenbit);
  EXPECT_EQ(bits[7].Wert, 0);
}

TEST(Stopfen, StuffedBitCountsInTheNextRun) {
  // 0 0 0 0 0, stuffed 1, then drawn 1s: the stuffed bit starts the run, so
  // the next stuffed bit comes after four equal data bits.
  std::vector<Bit> bits = Leitungsbits({0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, 12);
  std::vector<int> werte, daten;
  for (const Bit& b : bits) {
    werte.push_back(b.Wert);
    daten.push_back(b.Datenbit);
  }
  EXPECT_EQ(werte, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1}));
  EXPECT_EQ(daten, (std::vector<int>{1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1}));
}

TEST(Stopfen, NoRunLongerThanFiveAndNoDrawnBitLost) {
  for (uint32_t saat = 1; saat <= 20; ++saat) {
    events::RandSeed(saat);
    Stopfen s;
    std::vector<uint8_t> gezogen;
    auto zufall = [&]() -> uint8_t {
      gezogen.push_back(Zufallsbit());
      return gezogen.back();
    };
    std::vector<uint8_t> daten;
    int lauf = 0, laengster = 0, vorher = -1;
    for (int i = 0; i < 3000; ++i) {
      Bit b = NaechstesBit(s, zufall);
      if (b.Datenbit) daten.push_back(b.Wert);
      lauf = b.Wert == vorher ? lauf + 1 : 1;
      vorher = b.Wert;
      laengster = std::max(laengster, lauf);
    }
    EXPECT_LE(laengster, 5) << saat;
    // Every drawn bit goes on the line as a data bit, in order (the last
    // one may still be held back).
    ASSERT_GE(gezogen.size(), daten.size());
    EXPECT_LE(gezogen.size() - daten.size(), 1u);
    EXPECT_TRUE(std::equal(daten.begin(), daten.end(), gezogen.begin())) << saat;
  }
}

using SynchronTest = SyncTest;

// Steps until the phase changes; returns the steps taken.
int BisPhasenwechsel(int hoechstens) {
  Phase p = zustand.phase;
  for (int i = 1; i <= hoechstens; ++i) {
    EXPECT_TRUE(SynchronTakt());
    if (zustand.phase != p) return i;
  }
  return -1;
}


TEST_F(SynchronTest, F2MidPeriodStartsTheFlagAtTheNextBoundary) {
  SynchronAufbau();
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(SynchronTakt());
  ASSERT_EQ(zustand.sender->Zaehler, 5);
  zustand.aktion = 1;  // F2 reported by the last poll
  EXPECT_EQ(BisPhasenwechsel(20), 6);
  EXPECT_EQ(zustand.phase, Phase::startflagge);
  EXPECT_EQ(zustand.aktion, 1);  // latched, not polled meanwhile
  // The flag: eight bits of eleven steps each, no data bits.
  std::vector<int> gesendet;
  for (int i = 0; i < 88; ++i) {
    ASSERT_EQ(zustand.phase, Phase::startflagge) << i;
    ASSERT_TRUE(SynchronTakt());
    EXPECT_FALSE(zustand.sender->Datenbit);
    if (i % 11 == 0) {
      EXPECT_EQ(zustand.sender->Zaehler, 1);
      gesendet.push_back(zustand.sender->Wert);
    }
  }
  EXPECT_EQ(gesendet, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(zustand.phase, Phase::daten);
  // F4 from the very last poll of the flag stays latched: the stop flag
  // follows the first data bit.
  zustand.aktion = 3;
  EXPECT_EQ(BisPhasenwechsel(20), 11);
  EXPECT_EQ(zustand.phase, Phase::stoppflagge);
}

TEST_F(SynchronTest, GaugeNeverExceedsFourAndStuffedBitsArriveAsNoSignal) {
  SynchronAufbau();
  zustand.aktion = 1;
  int hoechster = 0;
  bool hatchedSample = false;
  for (int i = 0; i < 8000; ++i) {
    ASSERT_TRUE(SynchronTakt());
    if (zustand.phase != Phase::daten) continue;
    hoechster = std::max<int>(hoechster, zustand.laufzahl);
    Zelle* e = zustand.empfaenger;
    if (e->Zaehler == 1 && e->Wert == 2 && e->aelter->Wert != 2) hatchedSample = true;
  }
  EXPECT_EQ(hoechster, 4);  // reached, never passed
  EXPECT_TRUE(hatchedSample);
}

TEST_F(SynchronTest, F4DuringAStuffedBitEndsDataAfterThatBitAndTheRunOutEnds) {
  SynchronAufbau();
  zustand.aktion = 1;
  // Run into the data phase until a stuffed bit starts.
  int i = 0;
  while (!(zustand.phase == Phase::daten && !zustand.bit.Datenbit && !zustand.neuesBit &&
           zustand.sender->Zaehler == 1)) {
    ASSERT_TRUE(SynchronTakt());
    ASSERT_LT(++i, 20000);
  }
  zustand.aktion = 3;  // F4 reported while the stuffed bit is on its way
  EXPECT_EQ(BisPhasenwechsel(20), 10);
  EXPECT_EQ(zustand.phase, Phase::stoppflagge);
  EXPECT_EQ(BisPhasenwechsel(100), 88);
  EXPECT_EQ(zustand.phase, Phase::auslauf);
  int schritte = BisPhasenwechsel(100);
  EXPECT_GT(schritte, 0);
  EXPECT_EQ(zustand.phase, Phase::ende);
  EXPECT_EQ(zustand.kanal.Wert, 0);
  EXPECT_FALSE(zustand.kanal.Datenbit);
  // The last flag bit reached the channel: 35 steps after it was sent.
  EXPECT_EQ(schritte, 35 - 10);
}

}  // namespace
