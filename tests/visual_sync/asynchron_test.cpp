// Asynchron: frame entries, parity, protocol text and the receiver's samples.
#include <memory>
#include <vector>

#include "fixture.h"

using namespace Rech_Syn;

namespace {

// The position is held through a shared pointer, so copies of the returned function go on in one
// sequence instead of each starting over. Drawing more bits than were given throws from at() and
// fails the test.
std::function<uint8_t()> Folge(std::vector<uint8_t> bits) {
  auto i = std::make_shared<size_t>(0);
  return [bits, i]() -> uint8_t { return bits.at((*i)++); };
}

// The bits 1 0 1 1 0 0 1 hold four ones, so even parity adds 0 and odd parity adds 1.
TEST(Rahmen, ParityOfSevenDataBits) {
  for (char p : {'E', 'O'}) {
    Rahmen r;
    FuelleRahmen(r, 7, p, 1, Folge({1, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(r[8].Wert, p == 'E' ? 0 : 1) << p;  // entry n + 2 = 9
    EXPECT_TRUE(r[8].Datenbit);
  }
  // The first argument is a count of ones, not a bit pattern: three ones need a further 1 to
  // become even.
  EXPECT_EQ(Paritaetsbit(3, 'E'), 1);
  EXPECT_EQ(Paritaetsbit(3, 'O'), 0);
}

// Menu items are turned into frame settings by offsets: data item 17 gives 17 - 9 = 8 bits, stop
// item 19 gives 19 - 17 = 2.
TEST(Rahmen, EntriesAndTextsForTheMenuDefaultsAndFor9600N61) {
  struct Fall {
    int16_t geschw, par, daten, stopp;
    const char* protokoll;
    int16_t P;
    std::vector<int> benutzt;  // entries with a value below 2
  } faelle[] = {
      {8, 13, 17, 19, "1200 O 8,2", 39, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {11, 14, 15, 18, "9600 N 6,1", 11, {1, 2, 3, 4, 5, 6, 7, 11}},
      {6, 12, 16, 18, "300 E 7,1", 42, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
  };
  for (const Fall& f : faelle) {
    int32_t baud = Baud(f.geschw);
    int16_t n = static_cast<int16_t>(f.daten - 9);
    char p = Paritaetsbuchstabe(f.par);
    int16_t s = static_cast<int16_t>(f.stopp - 17);
    EXPECT_EQ(Protokolltext(baud, p, n, s), f.protokoll);
    EXPECT_EQ(Bitperiode(baud), f.P) << f.protokoll;
    Rahmen r;
    // Eight ones are on offer even when n is 6 or 7.
    FuelleRahmen(r, n, p, s, Folge(std::vector<uint8_t>(8, 1)));
    std::vector<int> benutzt;
    for (int i = 1; i <= 12; ++i)
      if (r[i - 1].Wert < 2) benutzt.push_back(i);
    EXPECT_EQ(benutzt, f.benutzt) << f.protokoll;
    // Entry 1 is the start bit and entry 11 the first stop bit, whatever the format; neither
    // counts as a data bit.
    EXPECT_EQ(r[0].Wert, 0);
    EXPECT_FALSE(r[0].Datenbit);
    EXPECT_EQ(r[10].Wert, 1);
    EXPECT_FALSE(r[10].Datenbit);
  }
  const int16_t periode[] = {42, 41, 39, 35, 27, 11};
  for (int16_t g = 6; g <= 11; ++g) EXPECT_EQ(Bitperiode(Baud(g)), periode[g - 6]);
}

TEST(Rahmen, ItemsOutsideTheMenuAreTakenAsTheNearestOne) {
  EXPECT_EQ(Baud(5), 300);
  EXPECT_EQ(Baud(12), 9600);
  EXPECT_EQ(Paritaetsbuchstabe(11), 'E');
  EXPECT_EQ(Paritaetsbuchstabe(15), 'N');
}

TEST(Rahmen, DisplayColumns) {
  EXPECT_EQ(ZiffernX(1), 20);
  EXPECT_EQ(ZiffernX(2), 50);
  EXPECT_EQ(ZiffernX(10), 210);
  EXPECT_EQ(MarkerX(11), 240);
  EXPECT_EQ(MarkerX(12), 260);
}

using AsynchronTest = SyncTest;

struct Abtastung {
  int schritt;  // after the start edge
  int wert;
};

// Runs one frame from the latched F2 to the return to idle; records the
// entries sent and the bits the receiver took.
void EinRahmen(std::vector<int>& eintraege, std::vector<Abtastung>& proben, int& kante) {
  // The line starts out idle, so imRahmen must be set before a return to idle can count as the end
  // of the frame.
  zustand.aktion = 1;
  int t = 0;
  kante = -1;
  bool imRahmen = false;
  for (int i = 0; i < 5000; ++i) {
    int16_t spalte = zustand.Ausgabespalte;
    bool scharf = zustand.scharf;
    ASSERT_TRUE(AsynchronTakt());
    ++t;
    // An entry lasts many steps; only a change of entry is recorded.
    if (zustand.phase == Phase::senden &&
        (eintraege.empty() || eintraege.back() != zustand.eintrag))
      eintraege.push_back(zustand.eintrag);
    // The receiver disarms on the start edge, and sample times count from that step.
    if (scharf && !zustand.scharf) kante = t;
    if (zustand.phase != Phase::leerlauf) imRahmen = true;
    // A taken bit moves the print column on by two, which is how a sample is noticed from outside.
    if (kante >= 0 && zustand.Ausgabespalte == spalte + 2)
      proben.push_back({t - kante, zustand.empfaenger->Wert});
    if (imRahmen && zustand.phase == Phase::leerlauf) return;
  }
  FAIL() << "the frame did not end";
}

TEST_F(AsynchronTest, At9600WithParityTheNinthSampleLandsInTheParityBit) {
  AsynchronAufbau(11, 12, 17, 18);  // 9600 E 8,1
  ASSERT_EQ(zustand.P, 11);
  std::vector<int> eintraege;
  std::vector<Abtastung> proben;
  int kante = 0;
  EinRahmen(eintraege, proben, kante);
  EXPECT_EQ(eintraege, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  ASSERT_EQ(proben.size(), 9u);
  for (int k = 1; k <= 9; ++k) {
    // Sending takes 11 steps a bit but sampling 12, so sample k falls k steps into its entry. The
    // ninth, at 108, is still inside the parity bit's steps 99 to 109.
    EXPECT_EQ(proben[k - 1].schritt, 12 * k) << k;
    // Sample k falls into entry k + 1 (data bits, then the parity bit).
    EXPECT_EQ(proben[k - 1].wert, zustand.rahmen[k].Wert) << k;
  }
  EXPECT_EQ(proben[8].schritt, 108);
  EXPECT_TRUE(zustand.scharf);  // armed again for the next frame
}

TEST_F(AsynchronTest, SixDataBitsWithoutParitySkipUnusedEntries) {
  AsynchronAufbau(11, 14, 15, 18);  // 9600 N 6,1
  std::vector<int> eintraege;
  std::vector<Abtastung> proben;
  int kante = 0;
  EinRahmen(eintraege, proben, kante);
  EXPECT_EQ(eintraege, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 11}));
  ASSERT_EQ(proben.size(), 6u);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(proben[k - 1].wert, zustand.rahmen[k].Wert) << k;
  // A second frame starts its printed bits at the first column again.
  eintraege.clear();
  proben.clear();
  EinRahmen(eintraege, proben, kante);
  EXPECT_EQ(proben.size(), 6u);
  // Six bits at two columns each lead from 1 to 13; without the restart it would be 25.
  EXPECT_EQ(zustand.Ausgabespalte, 13);
}

}  // namespace
