// The program built with one more table row (a twelfth visualisation under
// "Signalumwandlung") and one more selection menu row: every bound, number
// and menu comes from the tables, so nothing else had to change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless_run.h"
#include "menus/menue.h"
#include "platform/bgi/graph.h"
#include "shell/help.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "support/bild.h"
#include "support/support.h"
#include "zwoelf/zusatz_visualisierung.h"

namespace {

namespace fs = std::filesystem;

// The run's answer to the command line, as the program gives it.
struct Antwort {
  int rc = 0;
  std::string fehler;
};
Antwort Befehlszeile(const std::vector<std::string>& args) {
  shell::Options opt;
  Antwort a;
  a.rc = shell::ParseArgs(args, opt, a.fehler) ? 0 : 2;
  return a;
}

TEST(Zwoelf, TheTableNumbersTheNewItem) {
  ASSERT_EQ(shell::Visualisations().size(), 12u);
  EXPECT_EQ(shell::LastItem(), 16);
  const shell::Visualisation* v = shell::FindVisualisation(16);
  ASSERT_NE(v, nullptr);
  EXPECT_STREQ(v->name, "Probelauf");
  // Without a catalogue entry its English name is the German one.
  EXPECT_NE(shell::ListText().find("16\tProbelauf\tdemos/16_probelauf.txt\t10\tProbelauf\n"),
            std::string::npos);
  const std::string hilfe = shell::HelpText();
  EXPECT_NE(hilfe.find("16  Probelauf"), std::string::npos);
  EXPECT_NE(hilfe.find("16: Probewert (eins|zwei|drei)"), std::string::npos);
  EXPECT_EQ(Befehlszeile({"--start", "16", "--auswahl", "drei"}).rc, 0);
  const Antwort zuWeit = Befehlszeile({"--start", "17"});
  EXPECT_EQ(zuWeit.rc, 2);
  EXPECT_NE(zuWeit.fehler.find("von 5 bis 16"), std::string::npos) << zuWeit.fehler;
}

// Through the main menu: the fourth heading's list has a third item, the
// hints moved on to 17 and 18, the new menu shows, fills slot 1 and has its
// help page behind F1.
TEST(Zwoelf, TheMainMenuAndTheNewMenuLeadToIt) {
  const fs::path aus = testsupport::FreshDirForTest("zwoelf");
  shell::zwoelf::gewaehlt = 0;
  const std::string skript =
      "wait 100\nkey Space\n"                          // the intro
      "wait 100\nkey Right\nkey Right\nkey Right\n"    // "Signalumwandlung"
      "key Return\nkey Down\nkey Down\nwait 100\nshot liste.png\n"
      "key Return\nwait 100\nshot menue.png\n"         // the new selection menu
      "key F1\nwait 100\nshot hilfe.png\nkey Space\n"  // its help page
      "wait 100\nkey Down\nkey Return\nwait 100\n"     // "zwei": runs it
      "key Esc\nwait 100\nkey Esc\nwait 100\n"         // ends it, leaves the menu
      "key Esc\nwait 100\nkey Esc\nwait 100\n";        // closes the list, ends
  ASSERT_EQ(app::RunScript(skript, aus.string()), 0);
  EXPECT_EQ(shell::zwoelf::gewaehlt, 3);  // item 3 of menu 10: "zwei"

  // The main menu last built: the new item and the hints after it.
  auto text = [](int16_t nr) {
    for (Menue::Menuepunkt* p = Menue::zustand.arbeitsliste.get(); p; p = p->next.get())
      if (p->nr == nr) return p->zeile1;
    return std::string("(none)");
  };
  EXPECT_EQ(text(16), "Probelauf");
  EXPECT_EQ(text(17), "Esc - Programmende");
  EXPECT_EQ(text(18), "F1 - Hilfe");

  const bgi::Rgb weiss = bgi::PaletteColor(bgi::White);
  testsupport::Picture liste, menue, hilfe;
  ASSERT_TRUE(testsupport::DecodePng((aus / "liste.png").string(), liste));
  ASSERT_TRUE(testsupport::DecodePng((aus / "menue.png").string(), menue));
  ASSERT_TRUE(testsupport::DecodePng((aus / "hilfe.png").string(), hilfe));
  // The third box under the fourth heading, highlighted: a white block.
  EXPECT_TRUE(liste.Is(560, 240, weiss));
  // The new menu's first box (400, 200)-(600, 300), highlighted.
  EXPECT_TRUE(menue.Is(300, 120, weiss));
  // The help page's first line at y 310.
  bool zeile = false;
  for (int x = 60; x < 400 && !zeile; ++x)
    for (int y = 148; y < 156 && !zeile; ++y) zeile = hilfe.Is(x, y, weiss);
  EXPECT_TRUE(zeile);
}

TEST(Zwoelf, StartsAtOnceWithItsPreset) {
  const fs::path aus = testsupport::FreshDirForTest("zwoelf");
  shell::zwoelf::gewaehlt = 0;
  ASSERT_EQ(app::RunScript("wait 100\nkey Space\nwait 100\n", aus.string(), 1,
                           {"--start", "16", "--auswahl", "drei"}),
            0);
  EXPECT_EQ(shell::zwoelf::gewaehlt, 4);
}

}  // namespace
