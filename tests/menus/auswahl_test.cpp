// The selection menus: defaults, cursor keys, clicks on values, headings and
// hint lines, help and speed menu in between, and the slots they leave.
#include <gtest/gtest.h>

#include "support/menuewerkzeug.h"

namespace {

using namespace menutest;

class Auswahl : public MenueTest {};

// Every item of menu k stands on screen as its mark says.
void PruefeBild(int16_t k) {
  for (Menue::Menuepunkt* p = Menue::Aktuelle_Liste(); p; p = p->next.get()) {
    if (p->nr < 2) continue;
    Bild soll = p->markiert ? Bild::block : Bild::umriss;
    EXPECT_EQ(Darstellung(p->nr), soll) << "menu " << k << " item " << p->nr << ": "
                                        << Name(Darstellung(p->nr));
  }
  EXPECT_TRUE(events::PointerShown());
}

struct Fall {
  int16_t k;
  std::vector<std::string> schritte;
  int id;
  std::vector<int16_t> slots;  // the first slots
  std::vector<int16_t> marks;  // empty: not checked
};

void Pruefe(Auswahl& t, const std::vector<Fall>& faelle) {
  for (const Fall& f : faelle) {
    std::string wo = "menu " + std::to_string(f.k) + ":";
    for (const std::string& s : f.schritte) wo += " " + s;
    SCOPED_TRACE(wo);
    for (int16_t i = 0; i < 6; ++i) Menue::zustand.parameter[i] = -7;
    EXPECT_EQ(t.Waehle(f.k, f.schritte), f.id);
    std::vector<int16_t> slots = Slots();
    slots.resize(f.slots.size());
    EXPECT_EQ(slots, f.slots);
    if (!f.marks.empty()) {
      EXPECT_EQ(Markierte(), f.marks);
    }
    PruefeBild(f.k);
  }
}

TEST_F(Auswahl, DefaultsAndEsc) {
  Pruefe(*this, {
      {2, {"Return"}, 1, {8, 13, 17, 19}, {2, 8, 13, 17, 19}},
      {2, {"Esc"}, 0, {8, 13, 17, 19}, {}},
      {3, {"Return"}, 1, {3}, {3}},
      {4, {"Esc"}, 0, {2}, {2}},
      {5, {"Return"}, 1, {9, 12, 18, 23, 29, 31}, {2, 9, 12, 18, 23, 29, 31}},
      {6, {"Return"}, 1, {2}, {2}},
      {7, {"Return"}, 1, {5}, {5}},
      {8, {"Return"}, 1, {14, 2}, {2, 14}},
      {9, {"Esc"}, 0, {14, 2}, {2, 14}},
  });
}

TEST_F(Auswahl, ColumnMenus) {
  Pruefe(*this, {
      // Up on "300" wraps to "9600".
      {2, {"Up", "Up", "Up", "Return"}, 1, {11, 13, 17, 19}, {}},
      {2, {"Down", "Down", "Down", "Down", "Return"}, 1, {6, 13, 17, 19}, {}},
      {2, {"Right", "Down", "Return"}, 1, {8, 14, 17, 19}, {3, 8, 14, 17, 19}},
      // Four times Right comes back to "Geschwindigkeit".
      {2, {"Right", "Right", "Right", "Right", "Down", "Return"}, 1, {9, 13, 17, 19},
       {2, 9, 13, 17, 19}},
      {2, {"Left", "Down", "Esc"}, 0, {8, 13, 17, 18}, {5, 8, 13, 17, 18}},
      {2, {"Right", "Right", "Up", "Left", "Up", "Return"}, 1, {8, 12, 16, 19}, {}},
      // Left from "Sender 1" activates "# Pakete 2".
      {5, {"Left", "Down", "Return"}, 1, {9, 12, 18, 23, 29, 32}, {7, 9, 12, 18, 23, 29, 32}},
      {5, {"Right", "Right", "Right", "Down", "Down", "Return"}, 1, {9, 12, 18, 25, 29, 31}, {}},
      {5, {"Up", "Up", "Right", "Up", "Esc"}, 0, {11, 15, 18, 23, 29, 31}, {}},
  });
}

TEST_F(Auswahl, GridAndListMenus) {
  Pruefe(*this, {
      {3, {"Down", "Return"}, 1, {11}, {}},
      {3, {"Up", "Return"}, 1, {11}, {}},
      {3, {"Down", "Down", "Return"}, 1, {3}, {}},
      {3, {"Left", "Left", "Return"}, 1, {9}, {}},      // "40 %"
      {3, {"Left", "Left", "Right", "Return"}, 1, {2}, {}},  // "40 %" -> "5 %"
      {3, {"Down", "Left", "Left", "Return"}, 1, {17}, {}},  // "- 5 %" -> "- 40 %"
      {4, {"Down", "Return"}, 1, {3}, {}},
      {4, {"Up", "Return"}, 1, {5}, {}},
      {4, {"Left", "Right", "Return"}, 1, {2}, {}},
      {6, {"Up", "Return"}, 1, {4}, {}},
      {6, {"Down", "Down", "Down", "Right", "Return"}, 1, {2}, {}},
      {7, {"Up", "Up", "Return"}, 1, {11}, {}},  // "5" -> "50"
      {7, {"Left", "Down", "Down", "Down", "Return"}, 1, {4}, {}},  // "60" -> "15"
      {7, {"Right", "Right", "Right", "Esc"}, 0, {5}, {}},
      {7, {"Down", "Down", "Down", "Return"}, 1, {2}, {}},
  });
}

TEST_F(Auswahl, FileMenusWithTab) {
  Pruefe(*this, {
      {8, {"Right", "Return"}, 1, {15, 2}, {2, 15}},
      {8, {"Right", "Left", "Return"}, 1, {14, 2}, {}},
      // The arrows act on Ja/Nein until Tab moves the focus.
      {8, {"Down", "Return"}, 1, {14, 2}, {}},
      {8, {"Tab", "Down", "Down", "Return"}, 1, {14, 4}, {4, 14}},
      {8, {"Tab", "Up", "Return"}, 1, {14, 13}, {}},
      {8, {"Tab", "Down", "Right", "Tab", "Right", "Return"}, 1, {15, 3}, {3, 15}},
      {8, {"Tab", "Down", "Down", "Down", "Down", "Down", "Down", "Return"}, 1, {14, 8}, {}},
      {8, {"Tab", "Down", "Down", "Down", "Down", "Down", "Down", "Up", "Return"}, 1, {14, 7},
       {}},
      {9, {"Tab", "Down", "Tab", "Right", "Esc"}, 0, {15, 3}, {}},
  });
}

TEST_F(Auswahl, ClicksOnValuesAndHeadings) {
  Pruefe(*this, {
      // A value of another column activates its heading.
      {2, {"click 590 260", "Down", "Return"}, 1, {8, 13, 16, 19}, {4, 8, 13, 16, 19}},
      {2, {"click 830 160", "Down", "Return"}, 1, {8, 13, 17, 18}, {5, 8, 13, 17, 18}},
      {2, {"click 110 160", "Down", "Return"}, 1, {9, 13, 17, 19}, {2, 9, 13, 17, 19}},
      {5, {"click 200 725", "Up", "Return"}, 1, {9, 12, 18, 24, 29, 31}, {5, 9, 12, 18, 24, 29, 31}},
      {3, {"click 440 350", "Return"}, 1, {13}, {}},
      {7, {"click 700 550", "Return"}, 1, {13}, {}},
      {4, {"click 500 250", "Return"}, 1, {2}, {}},  // the current item
      // A click on a file moves the focus there.
      {8, {"click 700 425", "Down", "Return"}, 1, {14, 11}, {11, 14}},
      {8, {"click 650 225", "Return"}, 1, {15, 2}, {}},
      {9, {"Tab", "Down", "click 350 225", "click 650 225", "Right", "Return"}, 1, {14, 3}, {}},
      // Title and first hint line do nothing.
      {6, {"click 0 0", "click 500 825", "Return"}, 1, {2}, {}},
  });
}

TEST_F(Auswahl, HintLinesActAsTheirKeys) {
  Pruefe(*this, {
      {4, {"Down", "click 500 875"}, 1, {3}, {}},
      {4, {"Down", "click 500 925"}, 0, {3}, {}},
      // Save and load menus have the Esc line first.
      {8, {"Right", "click 500 875"}, 0, {15, 2}, {}},
      {9, {"Right", "click 500 925"}, 1, {15, 2}, {}},
  });
}

TEST_F(Auswahl, AClickThatEndsTheMenuIsReleasedBeforeItReturns) {
  int px = 0, py = 0;
  PixelFuer(500, 875, px, py);
  Starte("wait 20\npress " + std::to_string(px) + " " + std::to_string(py) +
         "\nwait 300\nrelease\nwait 100\n");
  Menue::Init_Auswahl(6);
  int16_t id = 6;
  Menue::Auswahlmenue(id);
  EXPECT_EQ(id, 1);
  EXPECT_GE(Jetzt(), 320u);
  EXPECT_EQ(events::MouseButtons(), 0);
}

TEST_F(Auswahl, KeysWaitWhileAButtonIsHeldAndComeAfterTheRelease) {
  int px = 0, py = 0;
  PixelFuer(500, 450, px, py);  // "3"
  Starte("wait 20\npress " + std::to_string(px) + " " + std::to_string(py) +
         "\nwait 20\nkey Down\nkey Return\nwait 300\nrelease\nwait 100\n");
  Menue::Init_Auswahl(4);
  int16_t id = 4;
  Menue::Auswahlmenue(id);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(Menue::Hole_Param(1), 5);
  EXPECT_GE(Jetzt(), 340u);
}

TEST_F(Auswahl, HelpPageLeavesTheMenuAsItWas) {
  Pruefe(*this, {
      {3, {"Down", "F1", "a", "Return"}, 1, {11}, {11}},
      // The help page takes the key or click that ends it, whatever it is.
      {3, {"F1", "Down", "Return"}, 1, {3}, {}},
      {3, {"F1", "click 300 300", "Return"}, 1, {3}, {}},
      // The F1 line opens the page, and the page stays until the next input.
      {5, {"Down", "click 500 975", "Down", "Return"}, 1, {10, 12, 18, 23, 29, 31}, {}},
  });
}

TEST_F(Auswahl, SpeedMenuOverASelectionMenu) {
  Pruefe(*this, {
      {2, {"Down", "F6", "Down", "Down", "Return", "Down", "Return"}, 1, {10, 13, 17, 19}, {}},
  });
  EXPECT_EQ(Vgeschw::zustand.stufe, 8);
  EXPECT_EQ(Menue::zustand.aktuell, Menue::Liste::arbeit);
  Pruefe(*this, {
      {7, {"F6", "Up", "Up", "Up", "Esc", "Return"}, 1, {5}, {}},
  });
  EXPECT_EQ(Vgeschw::zustand.stufe, 8);
  Menue::zustand.aktuell = Menue::Liste::tempo;
  EXPECT_EQ(Markierte(), (std::vector<int16_t>{8}));
}

// The speed menu run on its own, as F6 runs it: the level follows the
// highlight at once, Esc restores both.
TEST_F(Auswahl, SpeedMenu) {
  struct TempoFall {
    std::vector<std::string> schritte;
    int16_t stufe;
  } faelle[] = {
      {{"Down", "Down", "Return"}, 8},
      {{"Down", "Down", "Down", "Esc"}, 6},
      {{"Up", "Up", "Up", "Up", "Up", "Up", "Return"}, 2},
      {{"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"}, 11},
      {{"click 500 575", "Return"}, 10},  // "90 %"
      {{"click 500 175", "click 500 575", "Esc"}, 6},
      {{"click 500 625", "Up", "click 500 835", "Return"}, 10},
  };
  for (const auto& f : faelle) {
    std::string wo;
    for (const std::string& s : f.schritte) wo += " " + s;
    SCOPED_TRACE(wo);
    Vgeschw::Init_Zeit();
    Starte(Skript(f.schritte));
    Menue::zustand.aktuell = Menue::Liste::tempo;
    // Start from level 6 and its highlight.
    for (Menue::Menuepunkt* p = Menue::Aktuelle_Liste(); p; p = p->next.get()) {
      p->markiert = p->nr == 6;
    }
    bgi::ClearDevice();
    Menue::Zeichne_Punkte(1, 15);
    int16_t id = 1;
    Menue::Auswahlmenue(id);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(Vgeschw::zustand.stufe, f.stufe);
    EXPECT_EQ(Markierte(), (std::vector<int16_t>{f.stufe}));
    PruefeBild(1);
  }
}

// F5 asks the entry file's hook for the series of the column the keys are
// in (counted as --auswahl counts its words), the other columns as marked;
// the menu stays, drawn again, and goes on. Without a hook F5 does nothing.
struct Messreihe_Ruf {
  int16_t menue, spalte;
  std::string auswahl;
  bool operator==(const Messreihe_Ruf&) const = default;
};
std::vector<Messreihe_Ruf> rufe;
void Merke_Messreihe(int16_t menue, int16_t spalte, const std::string& auswahl) {
  rufe.push_back({menue, spalte, auswahl});
}

TEST_F(Auswahl, F5AsksForTheSeriesOfTheColumnTheKeysAreIn) {
  struct F5Fall {
    int16_t k;
    std::vector<std::string> schritte;
    std::vector<Messreihe_Ruf> rufe;
  } faelle[] = {
      // Column menus: the heading the keys stand under.
      {2, {"F5", "Esc"}, {{2, 1, "1200,odd,8,2"}}},
      {2, {"Right", "Right", "Down", "F5", "Right", "F5", "Esc"},
       {{2, 3, "1200,odd,6,2"}, {2, 4, "1200,odd,6,2"}}},
      {5, {"Left", "Down", "F5", "Esc"}, {{5, 6, "2,1,3,3,4,3"}}},
      // One column, and the two of a file menu: Tab moves between them.
      {3, {"Down", "F5", "Esc"}, {{3, 1, "-10"}}},
      {9, {"F5", "Tab", "Down", "F5", "Esc"}, {{9, 1, "ja,1"}, {9, 2, "ja,2"}}},
      // The speed menu measures nothing.
      {1, {"F5", "Esc"}, {}},
  };
  Menue::Setze_Messreihe(Merke_Messreihe);
  for (const F5Fall& f : faelle) {
    std::string wo = "menu " + std::to_string(f.k) + ":";
    for (const std::string& s : f.schritte) wo += " " + s;
    SCOPED_TRACE(wo);
    rufe.clear();
    if (f.k == 1) {
      Starte(Skript(f.schritte));
      Menue::zustand.aktuell = Menue::Liste::tempo;
      int16_t id = 1;
      Menue::Auswahlmenue(id);
    } else {
      EXPECT_EQ(Waehle(f.k, f.schritte), 0);
      PruefeBild(f.k);
    }
    EXPECT_EQ(rufe, f.rufe);
  }
  Menue::Setze_Messreihe(nullptr);
  rufe.clear();
  EXPECT_EQ(Waehle(2, {"F5", "Return"}), 1);
  EXPECT_TRUE(rufe.empty());
}

TEST_F(Auswahl, UnknownMenusBuildNothing) {
  for (int16_t k : {0, 10, -3}) {
    Menue::Init_Auswahl(k);
    EXPECT_EQ(Menue::zustand.arbeitsliste, nullptr);
    int16_t id = k;
    Menue::Auswahlmenue(id);
    EXPECT_EQ(id, 0);
  }
}

TEST_F(Auswahl, AScriptEndingInsideAMenuLeavesTheListsOwned) {
  // Under the sanitizers this shows that nothing leaks or dangles.
  EXPECT_EQ(Waehle(5, {"Down", "F6", "Down"}), -1);
  Menue::Init_Auswahl(4);
  EXPECT_EQ(Menue::zustand.aktuell, Menue::Liste::arbeit);
}

}  // namespace
