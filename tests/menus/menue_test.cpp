// The item lists and the building blocks: hit test, searches, highlight
// moves with their local redraw, clearing, and list ownership.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/visualisations.h"
#include "support/menuewerkzeug.h"

namespace {

using namespace menutest;
using Menue::Menuepunkt;

class Punkte : public MenueTest {};

// Walks the chain by raw pointer, so the list keeps its ownership; a null head, the empty list,
// gives 0.
int Laenge(const Menuepunkt* p) {
  int n = 0;
  for (; p; p = p->next.get()) ++n;
  return n;
}

// Returns a copy, not the live buffer, so a picture taken before a redraw can still be compared
// with the one after it.
std::vector<uint8_t> Bildschirm() {
  const uint8_t* f = bgi::FrameBuffer();
  return std::vector<uint8_t>(f, f + bgi::FrameWidth() * bgi::FrameHeight());
}

// Pixels that differ between two screens, outside the given boxes.
int Aenderungen_Ausser(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                       const std::vector<const Menuepunkt*>& boxen) {
  int n = 0;
  for (int y = 0; y < bgi::FrameHeight(); ++y) {
    for (int x = 0; x < bgi::FrameWidth(); ++x) {
      // The screens are stored row by row with one byte a pixel, so both are indexed by y times
      // the width plus x.
      size_t i = static_cast<size_t>(y) * bgi::FrameWidth() + x;
      if (a[i] == b[i]) continue;
      bool innen = false;
      for (const Menuepunkt* p : boxen) {
        // Boxes are in virtual coordinates and are scaled to pixels here. Their edges count as
        // inside, since an item's frame is drawn on them.
        innen = innen || (x >= Grafik::SkaliereX(p->x1) && x <= Grafik::SkaliereX(p->x2) &&
                          y >= Grafik::SkaliereY(p->y1) && y <= Grafik::SkaliereY(p->y2));
      }
      if (!innen) ++n;
    }
  }
  return n;
}

TEST_F(Punkte, HitTestTakesTheEarlierItemOnSharedEdges) {
  Menue::Init_Pulldown(1);
  Menuepunkt* p = nullptr;
  // The hints follow the last visualisation.
  const int16_t esc = static_cast<int16_t>(shell::LastItem() + 1);
  // Points are virtual, and nr 0 means that no item is hit. Items 1 and 2 share the edge x = 250:
  // the search meets item 1 first, so 250 gives 1 and 251 gives 2. Items 5 and 6 meet in the same
  // way at y = 270.
  struct Fall {
    int32_t x, y;
    int16_t nr;
  } faelle[] = {
      {250, 50, 1},  {251, 50, 2},  {0, 0, 1},       {1000, 100, 4},
      {125, 270, 5}, {125, 271, 6}, {500, 900, esc}, {800, 1000, static_cast<int16_t>(esc + 1)},
      {125, 110, 0}, {600, 700, 0}, {-1, 50, 0},     {1001, 50, 0},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Menue::Punkt_An(f.x, f.y, p), f.nr) << f.x << "," << f.y;
    // After a miss only the returned 0 counts; p is not checked then.
    if (f.nr) {
      EXPECT_EQ(p->nr, f.nr);
    }
  }
  // A title has the box 0, 0, 0, 0: only (0, 0) hits it.
  Menue::Init_Auswahl(3);
  EXPECT_EQ(Menue::Punkt_An(0, 0, p), 1);
  EXPECT_EQ(Menue::Punkt_An(1, 0, p), 0);
  EXPECT_EQ(Menue::Punkt_An(10, 30, p), 0);
}

TEST_F(Punkte, FindeMarkiertFindsTheChoiceOfTheGroupStartingThere) {
  Menue::Init_Auswahl(2);
  Menuepunkt* p = nullptr;
  struct Fall {
    // Menu 2 starts with marks on 2, 8, 13, 17 and 19. From 9 the search passes the unmarked 9 to
    // 12 and stops at 13; from 20 it finds no mark and ends on 23, the last item.
    int16_t ab, nr;
  } faelle[] = {{1, 2}, {2, 2}, {3, 8}, {6, 8}, {9, 13}, {12, 13}, {15, 17}, {18, 19}, {20, 23}};
  for (const Fall& f : faelle) {
    Menue::Finde_Markiert(p, f.ab);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nr, f.nr) << "ab " << f.ab;  // 23: no mark left, the last item
  }
  Menue::Finde_Punkt(p, 14);
  EXPECT_EQ(p->nr, 14);
  Menue::Finde_Punkt(p, 99);  // no such item: the reference stays
  EXPECT_EQ(p->nr, 14);
  // The new list replaces the one p points into, so p must not be read again until Finde_Markiert
  // has set it, here to null.
  Menue::Init_Auswahl(0);  // an empty working list
  Menue::Finde_Markiert(p, 2);
  EXPECT_EQ(p, nullptr);
}

TEST_F(Punkte, MarkiereRedrawsExactlyTheTwoBoxes) {
  Menue::Init_Auswahl(4);
  Menue::Zeichne_Punkte(1, 9);
  EXPECT_EQ(Darstellung(2), Bild::block);
  EXPECT_EQ(Darstellung(3), Bild::umriss);
  // Taken after the first drawing, so that any later difference comes from Markiere alone.
  std::vector<uint8_t> vorher = Bildschirm();
  Menuepunkt* p = Punkt(2);
  // p is passed by reference and moves along to the newly marked item.
  Menue::Markiere(p, 3);
  EXPECT_EQ(p->nr, 3);
  EXPECT_EQ(Darstellung(2), Bild::umriss);
  EXPECT_EQ(Darstellung(3), Bild::block);
  EXPECT_EQ(Darstellung(4), Bild::umriss);
  EXPECT_EQ(Markierte(), (std::vector<int16_t>{3}));
  EXPECT_EQ(Aenderungen_Ausser(vorher, Bildschirm(), {Punkt(2), Punkt(3)}), 0);
  // Onto its own number the item stays marked.
  Menue::Markiere(p, 3);
  EXPECT_EQ(Darstellung(3), Bild::block);
  EXPECT_EQ(Markierte(), (std::vector<int16_t>{3}));
  EXPECT_TRUE(events::PointerShown());
}

TEST_F(Punkte, UnmarkedDrawnOverMarkedKeepsTheBlock) {
  Menue::Init_Auswahl(6);
  Menue::Zeichne_Punkte(1, 8);
  // Changes only the flag, not the screen. The redraw that follows does not clear the box first,
  // so the old block shows through and the item looks neither marked nor unmarked.
  Punkt(2)->markiert = false;
  Menue::Zeichne_Punkte(2, 2);
  EXPECT_EQ(Darstellung(2), Bild::anders);  // white text on the white block
}

TEST_F(Punkte, DrawingAnEmptyRangeDrawsNothingAndKeepsThePointer) {
  Menue::Init_Auswahl(4);
  std::vector<uint8_t> vorher = Bildschirm();
  // Menu 4 has nine items, so no number from 40 to 50 exists.
  Menue::Zeichne_Punkte(40, 50);
  EXPECT_EQ(Bildschirm(), vorher);
  EXPECT_TRUE(events::PointerShown());
}

TEST_F(Punkte, LoescheBereichClearsFromTheFirstCornerToTheLast) {
  Menue::Init_Pulldown(1);
  // Item 8 is marked by Init_Pulldown and therefore appears as a block before the clearing.
  Menue::Zeichne_Punkte(8, 10);
  EXPECT_EQ(Darstellung(8), Bild::block);
  Menue::Loesche_Bereich(8, 10);
  for (int16_t nr : {8, 9, 10}) EXPECT_EQ(Darstellung(nr), Bild::fehlt) << nr;
  // The header row above stays.
  EXPECT_EQ(Darstellung(2), Bild::umriss);
  EXPECT_TRUE(events::PointerShown());
}

TEST_F(Punkte, ListsAreReplacedWholeAndTheSpeedListStays) {
  ASSERT_NE(Menue::zustand.tempoliste, nullptr);
  EXPECT_EQ(Laenge(Menue::zustand.tempoliste.get()), 15);
  // Init_Auswahl(1) leaves the working list empty.
  EXPECT_EQ(Menue::zustand.arbeitsliste, nullptr);
  struct Fall {
    int typ;  // 0: main menu, 1..9 selection menu, -n bar type n
    int laenge;
  } faelle[] = {{0, shell::LastItem() + 2}, {2, 23}, {3, 21}, {4, 9}, {5, 38}, {6, 8},
                {7, 17}, {8, 19}, {9, 19}, {-1, 4}, {-2, 3}, {-3, 2}};
  for (const Fall& f : faelle) {
    // The sign of typ picks the builder; -3, for example, calls Init_Menbalken(3).
    if (f.typ == 0) {
      Menue::Init_Pulldown(1);
    } else if (f.typ > 0) {
      Menue::Init_Auswahl(static_cast<int16_t>(f.typ));
    } else {
      Menue::Init_Menbalken(static_cast<int16_t>(-f.typ));
    }
    EXPECT_EQ(Menue::zustand.aktuell, Menue::Liste::arbeit);
    // Fetched anew in each pass, because every Init call replaces the list.
    Menuepunkt* p = Menue::zustand.arbeitsliste.get();
    EXPECT_EQ(Laenge(p), f.laenge) << f.typ;
    // Numbers run 1.. in list order, with no gap.
    int16_t nr = 1;
    for (; p; p = p->next.get()) EXPECT_EQ(p->nr, nr++) << f.typ;
  }
  EXPECT_EQ(Laenge(Menue::zustand.tempoliste.get()), 15);
  // An argument other than 1 leaves the working list empty; the speed list lasts until Ende_menue.
  Menue::Init_Pulldown(2);
  EXPECT_EQ(Menue::zustand.arbeitsliste, nullptr);
  Menue::Ende_menue();
  EXPECT_EQ(Menue::zustand.tempoliste, nullptr);
}

TEST_F(Punkte, SelectionMenusStartFromTheirDefaults) {
  struct Fall {
    int16_t k;
    std::vector<int16_t> marks;
  } faelle[] = {{2, {2, 8, 13, 17, 19}}, {3, {3}},     {4, {2}},      {5, {2, 9, 12, 18, 23, 29, 31}},
                {6, {2}},                {7, {5}},     {8, {2, 14}},  {9, {2, 14}}};
  for (const Fall& f : faelle) {
    Menue::Init_Auswahl(f.k);
    EXPECT_EQ(Markierte(), f.marks) << "menu " << f.k;
  }
  // Markierte reads the list that aktuell names. The mark in the speed list must agree with the
  // level held in Vgeschw, both 6 at the start.
  Menue::zustand.aktuell = Menue::Liste::tempo;
  EXPECT_EQ(Markierte(), (std::vector<int16_t>{6}));
  EXPECT_EQ(Vgeschw::zustand.stufe, 6);
}

}  // namespace
