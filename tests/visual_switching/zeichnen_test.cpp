// Drawing the network and its units, on the frame buffer.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/grafik.h"
#include "platform/bgi/graph.h"
#include "visual/switching/netz.h"

namespace {

using namespace Vermitt;

std::vector<uint8_t> Bild() {
  const uint8_t* p = bgi::FrameBuffer();
  return std::vector<uint8_t>(p, p + bgi::FrameWidth() * bgi::FrameHeight());
}

int Zaehle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Grafik::Farbtyp farbe) {
  const uint16_t c = Grafik::Geraetefarbe(farbe);
  int n = 0;
  for (int y = Grafik::SkaliereY(y1); y <= Grafik::SkaliereY(y2); ++y)
    for (int x = Grafik::SkaliereX(x1); x <= Grafik::SkaliereX(x2); ++x)
      if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == c) ++n;
  return n;
}

class Zeichnen : public ::testing::Test {
 protected:
  void SetUp() override {
    Grafik::Graf_Auf();
    Lauf_Beginnen();
    zustand.Paketmodus = true;
    zustand.Sender1 = 1;
    zustand.Sender2 = 3;
  }
  void TearDown() override {
    Lauf_Beginnen();
    Grafik::Graf_Zu();
  }
  // A data unit from station 1 to 4 put on the link 1 - 5 at the given age.
  Nachrec* Auf_Leitung(int16_t alter, int16_t naechster) {
    Einheiten_Erzeugen(1, 4, 1, 0, false);
    Nachrec* u = zustand.Unterwegs;
    u->naechster = naechster;
    u->alter = alter;
    return u;
  }
};

TEST_F(Zeichnen, UnitHalfwayAlongItsLinkAndErasedAgain) {
  Lauf_Aufbauen(false, 0, 0, 0, 0, 0, 0, 0);
  const auto leer = Bild();
  Auf_Leitung(20, 5);
  Einheiten_Zeichnen(true);
  // Halfway between (100, 100) and (235, 220), in the colour of Sender1.
  EXPECT_GT(Zaehle(140, 130, 195, 190, Grafik::tuerkis), 0);
  EXPECT_EQ(Zaehle(0, 0, 125, 125, Grafik::tuerkis), 0);
  EXPECT_EQ(Zaehle(210, 195, 1000, 1000, Grafik::tuerkis), 0);
  Einheiten_Zeichnen(false);
  EXPECT_EQ(Bild(), leer);
}

TEST_F(Zeichnen, UnitOffTheLinksIsNeverDrawn) {
  Lauf_Aufbauen(false, 0, 0, 0, 0, 0, 0, 0);
  const auto leer = Bild();
  Auf_Leitung(20, 0);
  Einheiten_Zeichnen(true);
  EXPECT_EQ(Bild(), leer);
}

TEST_F(Zeichnen, AcknowledgementIsRedAndDataUnitsOfTheSecondStreamYellow) {
  Lauf_Aufbauen(false, 0, 0, 0, 0, 0, 0, 0);
  Einheiten_Erzeugen(7, 3, 1, 1, false);  // 7 back to station 3
  zustand.Unterwegs->alter = 20;
  Einheiten_Erzeugen(3, 2, 1, 0, false);
  zustand.Unterwegs->naechster = 7;
  zustand.Unterwegs->alter = 10;
  Einheiten_Zeichnen(true);
  EXPECT_GT(Zaehle(130, 700, 200, 780, Grafik::rot), 0);
  EXPECT_GT(Zaehle(100, 720, 175, 800, Grafik::gelb), 0);
  EXPECT_EQ(Zaehle(0, 0, 1000, 1000, Grafik::tuerkis), 0);
}

// Station 1 (Sender1) with five packets lists them over two lines; with
// three only the first line is used. Station 3 (Sender2) shows its number in
// yellow, station 2 in white; a full switching node is circled in red.
TEST_F(Zeichnen, SenderListsAndNodeColours) {
  for (int16_t pakete : {5, 3}) {
    SCOPED_TRACE(pakete);
    Grafik::LoescheBildschirm();
    Lauf_Aufbauen(false, 0, 1, 4, pakete, 0, 0, 0);
    Einheiten_Erzeugen(1, 4, 1, 0, false);
    Nachrec* u = zustand.Unterwegs;
    zustand.Unterwegs = nullptr;
    u->ort = 9;
    zustand.Knoten[9].speicher.push_back(u);
    Netz_Zeichnen();
    // Second line from (69, 100): right of it lies only the station number.
    EXPECT_EQ(Zaehle(69, 100, 90, 115, Grafik::tuerkis) > 0, pakete == 5);
    EXPECT_GT(Zaehle(69, 69, 90, 85, Grafik::tuerkis), 0);
    EXPECT_GT(Zaehle(70, 770, 130, 830, Grafik::gelb), 0);
    EXPECT_EQ(Zaehle(870, 70, 930, 130, Grafik::tuerkis) + Zaehle(870, 70, 930, 130, Grafik::gelb),
              0);
    EXPECT_GT(Zaehle(870, 70, 930, 130, Grafik::weiss), 0);
    EXPECT_GT(Zaehle(460, 410, 540, 490, Grafik::rot), 0);
    EXPECT_EQ(Zaehle(195, 180, 275, 260, Grafik::rot), 0);
    zustand.Knoten[9].speicher.clear();
  }
}

// The first line of a list is wider than the square a redraw clears: as the
// list shrinks, each redraw must look as if drawn on an empty screen.
TEST_F(Zeichnen, ShrinkingSenderListLeavesNothingBehind) {
  Lauf_Aufbauen(false, 0, 1, 4, 5, 0, 0, 0);
  Netz_Zeichnen();
  auto& sp = zustand.Knoten[1].speicher;
  for (size_t bleiben : {4u, 3u, 1u, 0u}) {
    while (sp.size() > bleiben) sp.pop_front();
    Netz_Zeichnen();
    const auto nachgezogen = Bild();
    Grafik::LoescheBildschirm();
    Netz_Zeichnen();
    EXPECT_EQ(nachgezogen, Bild()) << bleiben << " units left";
  }
  EXPECT_EQ(Zaehle(120, 60, 160, 95, Grafik::tuerkis), 0);
}

TEST_F(Zeichnen, DeliveredUnitsStackAwayFromTheStation) {
  Lauf_Aufbauen(false, 0, 0, 0, 0, 0, 0, 0);
  Ablieferung_Zeichnen({1, 2, 0, 1, 1});  // under station 2, k = 0: y 170
  Ablieferung_Zeichnen({1, 3, 1, 2, 3});  // above station 3, k = 1: y 690
  EXPECT_GT(Zaehle(884, 155, 916, 185, Grafik::tuerkis), 0);
  EXPECT_GT(Zaehle(84, 675, 116, 705, Grafik::gelb), 0);
  EXPECT_EQ(Zaehle(84, 715, 116, 745, Grafik::gelb), 0);
}

}  // namespace
