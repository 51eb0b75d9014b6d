// The projector palette (--farben beamer): every demo's pictures, strip
// included, in both palettes. The indices stay the same; only the colours
// change, and in the projector palette every text and line keeps a contrast
// of at least 3:1 against the area it stands on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_run.h"
#include "platform/bgi/graph.h"
#include "support/bild.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

// WCAG's relative luminance and contrast ratio.
double Kanal(uint8_t c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
double Leuchtdichte(bgi::Rgb c) {
  return 0.2126 * Kanal(c.r) + 0.7152 * Kanal(c.g) + 0.0722 * Kanal(c.b);
}
double Kontrast(bgi::Rgb a, bgi::Rgb b) {
  const double la = Leuchtdichte(a), lb = Leuchtdichte(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A picture as palette indices, by the palette it was saved with.
std::vector<uint8_t> Indizes(const testsupport::Picture& p, const bgi::Rgb* palette) {
  std::vector<uint8_t> idx(static_cast<size_t>(p.w) * p.h, 255);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      for (uint8_t i = 0; i < 16; ++i)
        if (p.Is(x, y, palette[i])) {
          idx[static_cast<size_t>(y) * p.w + x] = i;
          break;
        }
  return idx;
}

// The (ink, area) pairs a picture draws: an area is a pixel whose 5 x 5
// neighbourhood has its colour (the screen, a filled box, a bar, a thick
// stroke); a text or line pixel is one with no area of its own colour within
// 4 pixels (not the edge of a thick stroke), and it stands on the area
// colour most of the area within 3 pixels has. Where two areas meet (a token
// on the ring) neither is text on the other, and a line that ends at a box
// stands on the screen around it.
void Paare(const std::vector<uint8_t>& idx, int w, int h, std::set<std::pair<int, int>>& paare) {
  auto at = [&](int x, int y) { return idx[static_cast<size_t>(y) * w + x]; };
  std::vector<uint8_t> zeile(idx.size(), 0), flaeche(idx.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 2; x + 2 < w; ++x) {
      const uint8_t c = at(x, y);
      zeile[static_cast<size_t>(y) * w + x] =
          at(x - 2, y) == c && at(x - 1, y) == c && at(x + 1, y) == c && at(x + 2, y) == c;
    }
  for (int y = 2; y + 2 < h; ++y)
    for (int x = 2; x + 2 < w; ++x) {
      const uint8_t c = at(x, y);
      bool ja = true;
      for (int d = -2; d <= 2 && ja; ++d)
        ja = zeile[static_cast<size_t>(y + d) * w + x] && at(x, y + d) == c;
      flaeche[static_cast<size_t>(y) * w + x] = ja;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (flaeche[static_cast<size_t>(y) * w + x]) continue;
      const uint8_t tinte = at(x, y);
      int um[16] = {};
      bool duenn = true;
      for (int dy = -4; dy <= 4 && duenn; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          const size_t i = static_cast<size_t>(yy) * w + xx;
          if (!flaeche[i]) continue;
          if (idx[i] == tinte) {
            duenn = false;
            break;
          }
          if (std::abs(dx) <= 3 && std::abs(dy) <= 3) ++um[idx[i] & 15];
        }
      int meist = -1;
      for (int f = 0; f < 16; ++f)
        if (um[f] > 0 && (meist < 0 || um[f] > um[meist])) meist = f;
      if (duenn && meist >= 0) paare.insert({tinte, meist});
    }
}

std::string Lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream t;
  t << in.rdbuf();
  return t.str();
}

TEST(Farben, BeamerKeepsEveryIndexAndGivesEveryTextAndLineItsContrast) {
  const bgi::Rgb* standard = bgi::PaletteOf(bgi::Colours::Standard);
  const bgi::Rgb* beamer = bgi::PaletteOf(bgi::Colours::Beamer);
  std::set<std::pair<int, int>> paare;
  int bilder = 0;
  for (const std::string& demo : testsupport::DemoNames()) {
    SCOPED_TRACE(demo);
    const std::string skript = Lies(fs::path(NL_SOURCE_DIR) / "demos" / (demo + ".txt"));
    std::vector<std::string> args = {"--bildstreifen"};
    if (skript.find("\n# sprache: en\n") != std::string::npos) args = {"--bildstreifen", "--sprache", "en"};
    const fs::path a = testsupport::FreshDir("farben", demo + "_standard");
    const fs::path b = testsupport::FreshDir("farben", demo + "_beamer");
    ASSERT_EQ(app::RunScript(skript, a.string(), 1, args), 0);
    args.insert(args.end(), {"--farben", "beamer"});
    ASSERT_EQ(app::RunScript(skript, b.string(), 1, args), 0);
    for (const auto& f : fs::directory_iterator(a)) {
      if (f.path().extension() != ".png") continue;
      testsupport::Picture pa, pb;
      ASSERT_TRUE(testsupport::DecodePng(f.path().string(), pa));
      ASSERT_TRUE(testsupport::DecodePng((b / f.path().filename()).string(), pb));
      const std::vector<uint8_t> ia = Indizes(pa, standard), ib = Indizes(pb, beamer);
      ASSERT_EQ(ia, ib) << f.path().filename();  // the same indices, every pixel a palette colour
      Paare(ib, pb.w, pb.h, paare);
      ++bilder;
    }
  }
  EXPECT_GT(bilder, 40);
  // The screen's own black and the marked boxes' white are among the areas.
  EXPECT_TRUE(paare.count({15, 0}));
  EXPECT_TRUE(paare.count({0, 15}));
  for (const auto& [tinte, flaeche] : paare)
    EXPECT_GE(Kontrast(beamer[tinte], beamer[flaeche]), 3.0)
        << "colour " << tinte << " on " << flaeche << ": "
        << Kontrast(beamer[tinte], beamer[flaeche]) << ":1";
  // The background is light now, and the standard palette is the VGA one.
  EXPECT_GT(Leuchtdichte(beamer[0]), 0.9);
  EXPECT_EQ(standard[15].r, 0xFF);
  EXPECT_EQ(standard[1].b, 0xAA);
  EXPECT_EQ(standard[0].r + standard[0].g + standard[0].b, 0);
}

}  // namespace
