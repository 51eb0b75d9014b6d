// The whole program, headless: the shell starts the asynchronous
// transmission after its selection menu, and the shot shows its picture.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/grafik.h"
#include "platform/bgi/graph.h"
#include "app/headless_run.h"
#include "shell/shell.h"
#include "support/bild.h"
#include "support/support.h"

namespace {

struct Bild : testsupport::Picture {
  bool Ist(int x, int y, Grafik::Farbtyp f) const {
    return Is(x, y, bgi::PaletteColor(static_cast<uint8_t>(Grafik::Geraetefarbe(f))));
  }
  // Pixels of a colour in a virtual rectangle (640 x 480 screen).
  int Anzahl(int x1, int y1, int x2, int y2, Grafik::Farbtyp f) const {
    int n = 0;
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; ++y)
      for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; ++x) n += Ist(x, y, f);
    return n;
  }
};

bool Lade(const std::string& pfad, Bild& b) { return testsupport::DecodePng(pfad, b); }

TEST(Programm, AsynchronFromItsSelectionMenuWithTheDefaults) {
  std::string d = std::string(NL_BINARY_DIR) + "/visual_sync_shots";
  std::filesystem::create_directories(d);
  std::filesystem::remove(d + "/programm_asynchron.png");
  // Intro, the selection menu confirmed as it stands, the top speed, one
  // frame; then Esc back to the menu and the script runs out.
  std::string skript = "wait 500\nkey Space\nwait 500\nkey Return\nwait 300\n";
  for (int i = 0; i < 5; ++i) skript += "key +\nwait 300\n";
  skript += "key F2\nwait 2500\nshot programm_asynchron.png\nkey Esc\nwait 500\n";
  EXPECT_EQ(app::RunScript(skript, d, 5, {"--start", "6"}), 0);
  Bild b;
  ASSERT_TRUE(Lade(d + "/programm_asynchron.png", b));
  ASSERT_EQ(b.w, 640);
  EXPECT_TRUE(b.Ist(350 * 639 / 1000, 250 * 479 / 1000, Grafik::rot));  // sender
  EXPECT_GT(b.Anzahl(150, 0, 600, 30, Grafik::gelb), 50);                // title
  EXPECT_GT(b.Anzahl(40, 640, 190, 710, Grafik::tuerkis), 50);           // protocol
  EXPECT_GT(b.Anzahl(15, 165, 275, 205, Grafik::gelb), 20);              // the frame
  EXPECT_GT(b.Anzahl(795, 755, 975, 795, Grafik::gelb), 20);             // bits received
}

}  // namespace
