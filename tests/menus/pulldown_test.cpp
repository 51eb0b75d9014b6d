// The pull-down main menu: header row and open lists, keys and clicks, help
// and speed menu in between, and what it leaves in slot 1.
#include <gtest/gtest.h>

#include "shell/visualisations.h"
#include "support/menuewerkzeug.h"

namespace {

using namespace menutest;

class Hauptmenue : public MenueTest {
 public:
  int Lauf(const std::vector<std::string>& schritte, int16_t eingang = 1) {
    Starte(Skript(schritte));
    Menue::Init_Pulldown(1);
    int16_t id = eingang;
    try {
      Menue::Pulldownmenue(id);
    } catch (const events::ProgramClosed&) {
      return -1;
    }
    return id;
  }
};

// The items under heading h and the two hints after them, from the table.
int16_t Von(int h) {
  for (const shell::Visualisation& v : shell::Visualisations())
    if (v.eintrag.rubrik == h) return static_cast<int16_t>(v.item);
  return 0;
}
int16_t Bis(int h) {
  int16_t bis = -1;
  for (const shell::Visualisation& v : shell::Visualisations())
    if (v.eintrag.rubrik == h) bis = static_cast<int16_t>(v.item);
  return bis;
}
const int16_t hinweisEsc = static_cast<int16_t>(shell::LastItem() + 1);
const int16_t hinweisF1 = static_cast<int16_t>(shell::LastItem() + 2);

// The header row as marked, the list of heading g (0: none) as marked, the
// other lists not on screen.
void PruefeBild(int g) {
  for (int16_t nr = 1; nr <= 4; ++nr) {
    EXPECT_EQ(Darstellung(nr), Punkt(nr)->markiert ? Bild::block : Bild::umriss) << nr;
  }
  for (int h = 1; h <= 4; ++h) {
    for (int16_t nr = Von(h); nr <= Bis(h); ++nr) {
      Bild soll = h != g ? Bild::fehlt : Punkt(nr)->markiert ? Bild::block : Bild::umriss;
      EXPECT_EQ(Darstellung(nr), soll) << nr << ": " << Name(Darstellung(nr));
    }
  }
  EXPECT_EQ(Darstellung(hinweisEsc), Bild::umriss);
  EXPECT_EQ(Darstellung(hinweisF1), Bild::umriss);
  EXPECT_TRUE(events::PointerShown());
}

struct Fall {
  std::vector<std::string> schritte;
  int id;
  int16_t slot1;
  int offen;  // the list on screen at the end
};

void Pruefe(Hauptmenue& t, const std::vector<Fall>& faelle) {
  for (const Fall& f : faelle) {
    std::string wo;
    for (const std::string& s : f.schritte) wo += " " + s;
    SCOPED_TRACE(wo);
    EXPECT_EQ(t.Lauf(f.schritte), f.id);
    EXPECT_EQ(Menue::Hole_Param(1), f.slot1);
    PruefeBild(f.offen);
  }
}

TEST_F(Hauptmenue, Keys) {
  Pruefe(*this, {
      {{"Return", "Return"}, 1, 5, 1},
      {{"Right", "Return", "Return"}, 1, 8, 2},
      {{"Left", "Return", "Up", "Return"}, 1, 15, 4},
      {{"Return", "Up", "Return"}, 1, 7, 1},
      {{"Return", "Down", "Down", "Down", "Return"}, 1, 5, 1},
      {{"Down", "Up", "Return", "Return"}, 1, 5, 1},
      // With a list open, Right and Left move the open list.
      {{"Right", "Return", "Right", "Return"}, 1, 11, 3},
      {{"Left", "Return", "Right", "Return"}, 1, 5, 1},
      {{"Return", "Left", "Return"}, 1, 14, 4},
      // Each list reopens on the item it was left on.
      {{"Right", "Right", "Return", "Down", "Left", "Right", "Return"}, 1, 12, 3},
      {{"Return", "Down", "Esc", "Return", "Return"}, 1, 6, 1},
      // Esc closes the list; Esc on the header row ends with the heading.
      {{"Esc"}, 0, 1, 0},
      {{"Right", "Esc"}, 0, 2, 0},
      {{"Left", "Left", "Return", "Esc", "Esc"}, 0, 3, 0},
  });
}

TEST_F(Hauptmenue, Clicks) {
  Pruefe(*this, {
      // First click selects, second opens; in the list likewise, then starts.
      {{"click 375 50", "click 375 50", "click 375 345", "click 375 345"}, 1, 9, 2},
      {{"click 125 50", "click 125 195"}, 1, 5, 1},
      {{"click 875 50", "click 875 50", "click 375 50", "click 375 195"}, 1, 8, 2},
      // The open heading again, or an item of a hidden list: nothing.
      {{"click 125 50", "click 125 50", "click 375 195", "click 125 345", "Return"}, 1, 6, 1},
      {{"click 125 300", "click 625 50", "Return", "Return"}, 1, 11, 3},
      // "Esc - Programmende" closes an open list first.
      {{"Return", "click 350 950", "click 350 950"}, 0, 1, 0},
      {{"Right", "Return", "click 350 950", "Return", "Return"}, 1, 8, 2},
      {{"click 100 700", "click 950 990", "Return", "Return"}, 1, 5, 1},
  });
}

TEST_F(Hauptmenue, HelpAndSpeedMenuComeBackToTheSameState) {
  Pruefe(*this, {
      {{"Return", "Down", "F1", "Up", "Return"}, 1, 6, 1},
      {{"Right", "click 650 950", "click 500 500", "Return", "Return"}, 1, 8, 2},
      {{"Right", "Return", "Down", "F6", "Down", "Return", "Return"}, 1, 9, 2},
  });
  EXPECT_EQ(Vgeschw::zustand.stufe, 7);
  EXPECT_EQ(Menue::zustand.aktuell, Menue::Liste::arbeit);
  Pruefe(*this, {
      {{"F6", "Up", "Up", "Esc", "Esc"}, 0, 1, 0},
  });
  EXPECT_EQ(Vgeschw::zustand.stufe, 7);
}

TEST_F(Hauptmenue, AnotherEntryValueWaitsForEscOnly) {
  EXPECT_EQ(Lauf({"Return", "Return", "Right", "click 125 50", "Esc"}, 2), 0);
  PruefeBild(0);
  EXPECT_EQ(Lauf({"Return", "Return"}, 0), -1);
}

TEST_F(Hauptmenue, InitPulldownDrawsOnlyTheHeaderRowAndTheHints) {
  Menue::Init_Auswahl(4);
  Menue::Zeichne_Punkte(1, 9);
  Menue::Init_Pulldown(1);
  PruefeBild(0);
  EXPECT_EQ(Markierte(), (std::vector<int16_t>{1, 5, 8, 11, 14}));
  // Another argument clears the screen and leaves nothing to choose.
  Menue::Init_Pulldown(0);
  EXPECT_EQ(Menue::zustand.arbeitsliste, nullptr);
  EXPECT_EQ(bgi::GetPixel(Grafik::SkaliereX(250), Grafik::SkaliereY(50)), 0);
  int16_t id = 1;
  Menue::Pulldownmenue(id);
  EXPECT_EQ(id, 0);
}

}  // namespace
