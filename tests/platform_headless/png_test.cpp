#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/headless/headless.h"
#include "platform/png/png_file.h"
#include "support/bild.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Picture;

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::FreshDirForTest("png");
    int16_t d = bgi::Detect, m = 0;
    bgi::InitGraph(d, m, "");
  }
  void TearDown() override { bgi::CloseGraph(); }
  std::string Datei(const char* n) { return (dir_ / n).string(); }
  fs::path dir_;
};

TEST_F(PngTest, SameFrameSameBytesAndTrueColours) {
  bgi::PutPixel(10, 20, bgi::Red);
  bgi::PutPixel(639, 479, bgi::Yellow);
  ASSERT_TRUE(png::SaveFrame(Datei("a.png")));
  ASSERT_TRUE(png::SaveFrame(Datei("b.png")));
  std::string a = testsupport::ReadFile(Datei("a.png"));
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, testsupport::ReadFile(Datei("b.png")));
  EXPECT_FALSE(fs::exists(Datei("a.png.tmp")));

  Picture bild;
  ASSERT_TRUE(testsupport::DecodePng(Datei("a.png"), bild));
  ASSERT_EQ(bild.w, 640);
  ASSERT_EQ(bild.h, 480);
  auto pixel = [&](int x, int y) {
    size_t i = (static_cast<size_t>(y) * bild.w + x) * 3;
    return std::vector<int>{bild.rgb[i], bild.rgb[i + 1], bild.rgb[i + 2]};
  };
  bgi::Rgb rot = bgi::PaletteColor(bgi::Red), gelb = bgi::PaletteColor(bgi::Yellow),
           schwarz = bgi::PaletteColor(bgi::Black);
  EXPECT_EQ(pixel(10, 20), (std::vector<int>{rot.r, rot.g, rot.b}));
  EXPECT_EQ(pixel(639, 479), (std::vector<int>{gelb.r, gelb.g, gelb.b}));
  EXPECT_EQ(pixel(11, 20), (std::vector<int>{schwarz.r, schwarz.g, schwarz.b}));
  EXPECT_NE(rot.r, schwarz.r);

  // a changed frame gives a different file
  bgi::PutPixel(11, 20, bgi::Red);
  ASSERT_TRUE(png::SaveFrame(Datei("c.png")));
  EXPECT_NE(a, testsupport::ReadFile(Datei("c.png")));
}

TEST_F(PngTest, ReplacesAnOldFileAndFailsCleanly) {
  { std::ofstream(Datei("x.png")) << "old"; }
  ASSERT_TRUE(png::SaveFrame(Datei("x.png")));
  Picture bild;
  EXPECT_TRUE(testsupport::DecodePng(Datei("x.png"), bild));
  EXPECT_FALSE(png::SaveFrame(Datei("nicht/da/x.png")));
}

TEST_F(PngTest, FollowsTheAdapterSize) {
  bgi::CloseGraph();
  bgi::SetAdapter(bgi::EGA, bgi::EGAHi);
  int16_t d = bgi::Detect, m = 0;
  bgi::InitGraph(d, m, "");
  bgi::SetAdapter(bgi::Detect, 0);
  ASSERT_TRUE(png::SaveFrame(Datei("ega.png")));
  Picture bild;
  ASSERT_TRUE(testsupport::DecodePng(Datei("ega.png"), bild));
  EXPECT_EQ(bild.w, 640);
  EXPECT_EQ(bild.h, 350);
}

}  // namespace
