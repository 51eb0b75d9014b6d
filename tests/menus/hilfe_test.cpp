// Help pages: frame, heading, the number and place of the lines, and the
// key or click that ends a page. The page is read back from a screenshot
// taken while it is shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "menus/menue.h"
#include "platform/fonts/fonts.h"
#include "sprache/sprache.h"
#include "support/bild.h"
#include "support/support.h"
#include "support/menuewerkzeug.h"

namespace {

using namespace menutest;

using Png = testsupport::Picture;

class Hilfe : public MenueTest {
 public:
  // Shows page n; the shot is taken while the page waits.
  Png Zeige(int16_t n, const std::string& ende = "key a") {
    // In the build tree, one directory per test case: cases and other builds
    // may run side by side.
    const std::string dir = testsupport::FreshDirForTest("menus_hilfe").string();
    const std::string name = "seite_" + std::to_string(n) + ".png";
    Starte("wait 20\nshot " + name + "\nwait 20\n" + ende + "\nwait 50\n", dir);
    Menue::Zeige_Hilfe(n);
    Png bild;
    EXPECT_TRUE(testsupport::DecodePng(dir + "/" + name, bild)) << name;
    std::filesystem::remove(dir + "/" + name);
    return bild;
  }
};

// First rows of the bands of rows that hold white inside the lower frame.
std::vector<int> Textzeilen(const Png& b) {
  std::vector<int> zeilen;
  bgi::Rgb weiss = bgi::PaletteColor(static_cast<uint8_t>(Weiss()));
  bool vorher = false;
  for (int y = Grafik::SkaliereY(200) + 2; y < Grafik::SkaliereY(960) - 1; ++y) {
    bool hier = false;
    for (int x = Grafik::SkaliereX(40) + 2; x < Grafik::SkaliereX(960) - 1 && !hier; ++x) {
      hier = b.Is(x, y, weiss);
    }
    if (hier && !vorher) zeilen.push_back(y);
    vorher = hier;
  }
  return zeilen;
}

int Gelbe_Pixel(const Png& b) {
  bgi::Rgb gelb = bgi::PaletteColor(static_cast<uint8_t>(Grafik::Geraetefarbe(Grafik::gelb)));
  int n = 0;
  for (int y = 0; y < Grafik::SkaliereY(200); ++y) {
    for (int x = 0; x < b.w; ++x) n += b.Is(x, y, gelb);
  }
  return n;
}

void PruefeRahmen(const Png& b) {
  ASSERT_EQ(b.w, 640);
  bgi::Rgb weiss = bgi::PaletteColor(static_cast<uint8_t>(Weiss()));
  int x1 = Grafik::SkaliereX(40), x2 = Grafik::SkaliereX(960);
  for (int v : {40, 200, 960}) {
    EXPECT_TRUE(b.Is(Grafik::SkaliereX(500), Grafik::SkaliereY(v), weiss)) << v;
  }
  EXPECT_TRUE(b.Is(x1, Grafik::SkaliereY(120), weiss));
  EXPECT_TRUE(b.Is(x2, Grafik::SkaliereY(600), weiss));
  EXPECT_GT(Gelbe_Pixel(b), 0);
}

TEST_F(Hilfe, PagesShowTheirLinesInTheFrame) {
  struct Fall {
    int16_t seite;
    size_t zeilen;
    int letzte;  // virtual y of the last line
  } faelle[] = {{1, 7, 550},  {2, 12, 750}, {3, 8, 590}, {4, 7, 550},  {5, 7, 550},
                {6, 8, 590},  {7, 9, 630},  {8, 12, 740}, {9, 10, 670}, {10, 9, 630}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE("page " + std::to_string(f.seite));
    Png b = Zeige(f.seite);
    PruefeRahmen(b);
    std::vector<int> z = Textzeilen(b);
    ASSERT_EQ(z.size(), f.zeilen);
    // Lines stand at their y, the first at 310; text may be shifted down by
    // its own offset, the same for every line.
    int versatz = z[0] - Grafik::SkaliereY(310);
    EXPECT_GE(versatz, 0);
    EXPECT_LE(versatz, 8);
    EXPECT_EQ(z.back() - versatz, Grafik::SkaliereY(f.letzte));
  }
}

TEST_F(Hilfe, AnUnknownPageShowsOnlyTheFrame) {
  for (int16_t n : {0, 11}) {
    Png b = Zeige(n);
    PruefeRahmen(b);
    EXPECT_TRUE(Textzeilen(b).empty()) << n;
  }
}

TEST_F(Hilfe, AnyKeyOrClickEndsThePageOnACleanScreen) {
  for (std::string ende : {"key F3", "key Down", "key Esc", "click 300 300"}) {
    SCOPED_TRACE(ende);
    Zeige(4, ende);
    EXPECT_EQ(events::KeysWaiting(), 0u);
    EXPECT_TRUE(events::PointerShown());
    const uint8_t* f = bgi::FrameBuffer();
    int gesetzt = 0;
    for (int i = 0; i < bgi::FrameWidth() * bgi::FrameHeight(); ++i) gesetzt += f[i] != 0;
    EXPECT_EQ(gesetzt, 0);
  }
}

// In English each paragraph is set anew in the rows of its German
// paragraph: every line in a German row, in order, within the room of a line,
// and a paragraph never runs into the next one's rows.
TEST(Hilfeseiten, EnglishParagraphsFillTheGermanRows) {
  for (int16_t n = 1; n <= 10; ++n) {
    SCOPED_TRACE("page " + std::to_string(n));
    Sprache::Zuruecksetzen();
    const std::vector<Menue::Hilfezeile> de = Menue::Hilfeseite(n);
    Sprache::Setze(Sprache::Kennung::En);
    const std::vector<Menue::Hilfezeile> en = Menue::Hilfeseite(n);
    Sprache::Zuruecksetzen();
    ASSERT_FALSE(de.empty());
    ASSERT_EQ(en.size(), de.size());
    for (size_t i = 0; i < en.size(); ++i) {
      EXPECT_EQ(en[i].y, de[i].y) << en[i].text;
      EXPECT_LE(fonts::CharCount(en[i].text), Menue::Hilfebreite) << en[i].text;
      EXPECT_TRUE(en[i].text.empty() || (en[i].text.front() != ' ' && en[i].text.back() != ' '));
      EXPECT_EQ(en[i].text.find('|'), std::string::npos) << en[i].text;
      EXPECT_EQ(de[i].text.find('|'), std::string::npos) << de[i].text;
    }
    // No German line is wasted: a paragraph's first row has English.
    EXPECT_FALSE(en.front().text.empty());
  }
}

}  // namespace
