// Multiplexing: the message lifetimes on both halves, the queues with their
// empty tail records, and whole runs with pause, end and freeing.
#include "visual/netarch/multiplexing.h"

#include "fixture.h"
#include "menus/menue.h"

namespace {

using namespace MULTIPLEXING;
using netarch_test::Farbe;
using netarch_test::Px;
using netarch_test::Zaehle;

class Multiplex : public netarch_test::Bildschirm {
 protected:
  void SetUp() override {
    Bildschirm::SetUp();
    Multi_Initialisieren();
  }
  void TearDown() override {
    Listen_Freigeben();
    Bildschirm::TearDown();
  }
};

int Records(const Nachrichtenliste& l) {
  int n = 0;
  for (Multinachricht* m = l.kopf; m != nullptr; m = m->next) ++n;
  return n;
}

TEST_F(Multiplex, TablesHoldTheTerminalsAndMultiplexerPoints) {
  const Endstelle& d1 = zustand.Direkt[1];
  EXPECT_EQ(d1.art, 1);
  EXPECT_EQ(d1.breite, 50);
  EXPECT_EQ(d1.hoehe, 75);
  EXPECT_EQ(d1.ax, 100);
  EXPECT_EQ(d1.ay, 207);
  EXPECT_EQ(zustand.Direkt[6].x, 375);
  EXPECT_EQ(zustand.Direkt[6].y, 670);
  EXPECT_EQ(zustand.Direkt[6].ax, 375);
  EXPECT_EQ(zustand.Direkt[6].ay, 707);
  EXPECT_EQ(zustand.Gebuendelt[2].ax, 600);
  EXPECT_EQ(zustand.Gebuendelt[2].ay, 457);
  EXPECT_EQ(zustand.Gebuendelt[5].ax, 875);
  EXPECT_EQ(zustand.Gebuendelt[7].art, 2);
  EXPECT_EQ(zustand.Gebuendelt[7].ax, 700);
  EXPECT_EQ(zustand.Gebuendelt[8].ax, 800);
  EXPECT_EQ(zustand.Gebuendelt[8].ay, 457);
  // each list starts as one empty record
  EXPECT_EQ(Records(zustand.Liste_direkt), 1);
  EXPECT_EQ(zustand.Liste_direkt.kopf, zustand.Liste_direkt.ende);
}

TEST_F(Multiplex, TrafficLevelSetsStepsPerPair) {
  EXPECT_EQ(Schritte_Pro_Paar(2), 12);
  EXPECT_EQ(Schritte_Pro_Paar(3), 8);
  EXPECT_EQ(Schritte_Pro_Paar(4), 4);
}

// A direct message lives 91 steps, its multiplexed twin 88, over the three
// segments sender - 7 - 8 - destination.
TEST_F(Multiplex, DirectAndMultiplexedLifetimes) {
  Nachricht_Einfuegen(2, 5);
  EXPECT_EQ(Records(zustand.Liste_direkt), 2);
  EXPECT_EQ(Records(zustand.Liste_gebuendelt), 2);
  const Multinachricht& d = *zustand.Liste_direkt.kopf;
  const Multinachricht& g = *zustand.Liste_gebuendelt.kopf;
  EXPECT_EQ(d.von, 2);
  EXPECT_EQ(d.nach, 5);
  EXPECT_EQ(d.schritt, 5);
  EXPECT_EQ(g.nach, 7);
  EXPECT_EQ(g.schritt, 6);

  int ende_direkt = 0, ende_gebuendelt = 0;
  int wechsel[2] = {0, 0};
  int16_t nach_vorher = 7;
  for (int schritt = 1; schritt <= 100; ++schritt) {
    Nachrichten_Bewegen();
    if (ende_gebuendelt == 0 && Anzahl(zustand.Liste_gebuendelt) == 0) ende_gebuendelt = schritt;
    if (ende_direkt == 0 && Anzahl(zustand.Liste_direkt) == 0) ende_direkt = schritt;
    if (Anzahl(zustand.Liste_gebuendelt) == 1) {
      const Multinachricht& m = *zustand.Liste_gebuendelt.kopf;
      if (m.nach != nach_vorher) {
        wechsel[m.nach == 8 ? 0 : 1] = schritt;
        EXPECT_EQ(m.schritt, 0);
        nach_vorher = m.nach;
      }
    }
    if (schritt == 90) {
      EXPECT_EQ(zustand.Liste_direkt.kopf->schritt, 95);
    }
  }
  EXPECT_EQ(ende_direkt, 91);
  EXPECT_EQ(ende_gebuendelt, 88);
  EXPECT_EQ(wechsel[0], 28);  // onto the shared line 7 - 8
  EXPECT_EQ(wechsel[1], 58);  // from 8 toward destination 5
  EXPECT_EQ(Records(zustand.Liste_direkt), 1);
  EXPECT_EQ(Records(zustand.Liste_gebuendelt), 1);
}

// Messages finish in creation order; the tail record stays the empty one.
TEST_F(Multiplex, QueuesKeepOrderAndTheirEmptyTail) {
  for (int paar = 0; paar < 10; ++paar) {
    Nachricht_Einfuegen(static_cast<int16_t>(1 + paar % 3), static_cast<int16_t>(4 + paar % 3));
    for (int k = 0; k < 12; ++k) Nachrichten_Bewegen();
  }
  // after 120 steps the pairs made at steps 0, 12 and 24 are gone
  EXPECT_EQ(Anzahl(zustand.Liste_direkt), 7);
  EXPECT_EQ(Anzahl(zustand.Liste_gebuendelt), 7);
  EXPECT_EQ(Records(zustand.Liste_direkt), 8);
  EXPECT_EQ(zustand.Liste_direkt.ende->next, nullptr);
  int16_t vorher = 100;
  for (Multinachricht* m = zustand.Liste_direkt.kopf; m->next != nullptr; m = m->next) {
    EXPECT_LT(m->schritt, vorher);  // older messages are further along
    vorher = m->schritt;
  }
  Listen_Freigeben();
  EXPECT_EQ(zustand.Liste_direkt.kopf, nullptr);
  EXPECT_EQ(zustand.Liste_gebuendelt.kopf, nullptr);
}

// Erasing a message in black and redrawing the lines leaves the lines whole.
TEST_F(Multiplex, EraseAndRedrawKeepsTheLines) {
  Multi_Bild_Zeichnen();
  Leitungen_Zeichnen();
  Nachricht_Einfuegen(1, 4);
  Nachrichten_Zeichnen(true);
  EXPECT_GT(Zaehle(100, 190, 140, 230, Grafik::weiss), 0);  // near terminal 1's point
  for (int k = 0; k < 30; ++k) {
    Nachrichten_Zeichnen(false);
    Nachrichten_Bewegen();
    Leitungen_Zeichnen();
    Nachrichten_Zeichnen(true);
  }
  Nachrichten_Zeichnen(false);
  Leitungen_Zeichnen();
  EXPECT_EQ(Zaehle(0, 101, 490, 824, Grafik::weiss), 0);
  EXPECT_EQ(Zaehle(510, 101, 1000, 824, Grafik::weiss), 0);
  EXPECT_EQ(Px(300, 207), Farbe(Grafik::tuerkis));  // line 1 - 4
  EXPECT_EQ(Px(750, 457), Farbe(Grafik::tuerkis));  // shared line
}

class MultiplexLauf : public netarch_test::Bildschirm {
 protected:
  void TearDown() override {
    Listen_Freigeben();
    Bildschirm::TearDown();
  }
};

// The picture: frame, divider, title, twelve boxes, nine direct lines and
// the bundle; "Beenden" frees both lists.
TEST_F(MultiplexLauf, PictureAndEndFreeTheLists) {
  const bool geschlossen =
      Lauf("wait 6000\nshot multiplexing.png\nkey Esc\nwait 2000\n", [] { SteuerMulti(4); });
  EXPECT_FALSE(geschlossen);
  EXPECT_EQ(zustand.Liste_direkt.kopf, nullptr);
  EXPECT_EQ(zustand.Liste_gebuendelt.kopf, nullptr);
  const uint16_t weiss = Farbe(Grafik::weiss), gelb = Farbe(Grafik::gelb),
                 tuerkis = Farbe(Grafik::tuerkis);
  EXPECT_EQ(Px(250, 100), weiss);
  EXPECT_EQ(Px(750, 825), weiss);
  EXPECT_EQ(Px(500, 300), weiss);
  EXPECT_GT(Zaehle(350, 20, 650, 80, Grafik::gelb), 0);  // title
  for (int32_t y : {170, 420, 670}) {
    for (int32_t x : {50, 375, 550, 875}) {
      EXPECT_EQ(Px(x, y + 60), gelb) << x << "," << y;  // left edge of a box
      EXPECT_GT(Zaehle(x + 5, y + 5, x + 45, y + 15, Grafik::gelb), 0);  // "DEE"
      // After seconds of traffic the right edge, where the lines leave, is
      // still whole (yellow, cyan where a line starts): the messages erased
      // over it have not cut it.
      int luecken = 0;
      for (int32_t k = y; k <= y + 75; ++k)
        luecken += Px(x + 50, k) != gelb && Px(x + 50, k) != tuerkis;
      EXPECT_EQ(luecken, 0) << "right edge of the box at " << x << "," << y;
    }
  }
  EXPECT_EQ(Px(650, 457), tuerkis);  // 2 - 7
  EXPECT_EQ(Px(850, 457), tuerkis);  // 8 - 5
  EXPECT_EQ(Px(237, 207), tuerkis);  // 1 - 4, direct
  EXPECT_GT(Zaehle(250, 850, 750, 950, Grafik::weiss), 0);  // the bar
}

// While paused nothing moves; Esc and a click in the pause are ignored; when
// the script runs out inside the pause the lists are freed on the way out.
TEST_F(MultiplexLauf, PauseHoldsAndProgramClosedFrees) {
  const bool geschlossen = Lauf(
      "wait 3000\nkey F3\nwait 500\nshot multi_pause1.png\nkey Esc\nclick 100 100\n"
      "wait 3000\nshot multi_pause2.png\nwait 500\n",
      [] { SteuerMulti(2); });
  EXPECT_TRUE(geschlossen);
  EXPECT_EQ(zustand.Liste_direkt.kopf, nullptr);
  EXPECT_EQ(zustand.Liste_gebuendelt.kopf, nullptr);
  EXPECT_EQ(netarch_test::Datei("multi_pause1.png"), netarch_test::Datei("multi_pause2.png"));
}

}  // namespace
