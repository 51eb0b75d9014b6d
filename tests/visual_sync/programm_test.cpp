// The whole program, headless: the shell starts the asynchronous
// transmission after its selection menu, and the shot shows its picture.
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/grafik.h"
#include "platform/bgi/graph.h"
#include "app/headless_run.h"
#include "shell/shell.h"

namespace {

struct Bild {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  bool Ist(int x, int y, Grafik::Farbtyp f) const {
    bgi::Rgb c = bgi::PaletteColor(static_cast<uint8_t>(Grafik::Geraetefarbe(f)));
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return p[0] == c.r && p[1] == c.g && p[2] == c.b;
  }
  // Pixels of a colour in a virtual rectangle (640 x 480 screen).
  int Anzahl(int x1, int y1, int x2, int y2, Grafik::Farbtyp f) const {
    int n = 0;
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; ++y)
      for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; ++x) n += Ist(x, y, f);
    return n;
  }
};

bool Lade(const std::string& pfad, Bild& b) {
  png_image bild{};
  bild.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&bild, pfad.c_str())) return false;
  bild.format = PNG_FORMAT_RGB;
  b.w = static_cast<int>(bild.width);
  b.h = static_cast<int>(bild.height);
  b.rgb.resize(PNG_IMAGE_SIZE(bild));
  bool ok = png_image_finish_read(&bild, nullptr, b.rgb.data(), 0, nullptr) != 0;
  png_image_free(&bild);
  return ok;
}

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
