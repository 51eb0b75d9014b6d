/*
 * Saves the BGI frame buffer as PNG files and checks them by decoding them again or by comparing
 * their bytes. Each test draws into a graphics mode opened by the fixture and writes into the
 * fixture's directory. Beside colours and size, the tests look at what a shot leaves in that
 * directory, also when several processes write the same name at once.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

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
  // The last pixel of the 640x480 frame, so a picture cut short or shifted shows up.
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
    // Three bytes per pixel, row by row: (10, 20) starts at (20 * 640 + 10) * 3 = 38430.
    size_t i = (static_cast<size_t>(y) * bild.w + x) * 3;
    return std::vector<int>{bild.rgb[i], bild.rgb[i + 1], bild.rgb[i + 2]};
  };
  bgi::Rgb rot = bgi::PaletteColor(bgi::Red), gelb = bgi::PaletteColor(bgi::Yellow),
           schwarz = bgi::PaletteColor(bgi::Black);
  EXPECT_EQ(pixel(10, 20), (std::vector<int>{rot.r, rot.g, rot.b}));
  EXPECT_EQ(pixel(639, 479), (std::vector<int>{gelb.r, gelb.g, gelb.b}));
  EXPECT_EQ(pixel(11, 20), (std::vector<int>{schwarz.r, schwarz.g, schwarz.b}));
  // Guards the checks above: were red and black alike, they would pass without any pixel drawn.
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
  // The folders are missing, and saving does not create them but returns false.
  EXPECT_FALSE(png::SaveFrame(Datei("nicht/da/x.png")));
}

// The temporary file is the files service's: a link planted where the old
// fixed temporary name was is not followed, and a failure says why.
TEST_F(PngTest, ALinkPlantedBesideTheShotIsNotFollowed) {
  { std::ofstream(Datei("opfer.txt")) << "bleibt"; }
  // The relative target is resolved from the link's own folder, so writing through the link would
  // overwrite opfer.txt.
  fs::create_symlink("opfer.txt", Datei("x.png.tmp"));
  ASSERT_TRUE(png::SaveFrame(Datei("x.png")));
  EXPECT_EQ(testsupport::ReadFile(Datei("opfer.txt")), "bleibt");
  Picture bild;
  EXPECT_TRUE(testsupport::DecodePng(Datei("x.png"), bild));
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(dir_)) namen.insert(e.path().filename());
  // The link itself must still be there, and no other temporary file may be left.
  EXPECT_EQ(namen, (std::set<std::string>{"opfer.txt", "x.png", "x.png.tmp"}));
  int fehler = 0;
  EXPECT_FALSE(png::SaveFrame(Datei("fehlt/x.png"), &fehler));
  EXPECT_EQ(fehler, ENOENT);
}

// Four processes shoot x.png into one folder at once, each its own picture:
// every shot succeeds, and whenever the file is read it is one whole picture.
TEST_F(PngTest, FourInstancesShootingOneNameLeaveOnlyWholePictures) {
  constexpr int kInstanzen = 4, kBilder = 60;
  std::vector<pid_t> kinder;
  for (int i = 0; i < kInstanzen; ++i) {
    const pid_t kind = ::fork();
    if (kind == 0) {
      // After the fork each child has its own copy of the frame buffer, so the four background
      // colours 1 to 4 do not mix.
      bgi::SetBkColor(static_cast<uint16_t>(1 + i));
      bgi::ClearDevice();
      int fehlgeschlagen = 0;
      for (int n = 0; n < kBilder; ++n) fehlgeschlagen += png::SaveFrame(Datei("x.png")) ? 0 : 1;
      ::_exit(std::min(fehlgeschlagen, 99));
    }
    kinder.push_back(kind);
  }
  // -1 marks a child not yet reaped; waitpid with WNOHANG returns 0 while it runs, so the loop
  // keeps reading the file meanwhile.
  std::vector<int> status(kinder.size(), -1);
  int offen = kInstanzen, gelesen = 0, halb = 0;
  while (offen > 0) {
    for (size_t k = 0; k < kinder.size(); ++k)
      if (status[k] == -1 && ::waitpid(kinder[k], &status[k], WNOHANG) == kinder[k]) --offen;
    // Until the first shot is in place there is no file, which does not count as a broken picture.
    if (!fs::exists(Datei("x.png"))) continue;
    Picture bild;
    // The pass that reaps the last child still gets here, so even very quick children leave at
    // least one read.
    ++gelesen;
    if (!testsupport::DecodePng(Datei("x.png"), bild) || bild.w != 640) ++halb;
  }
  for (int st : status) EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << WEXITSTATUS(st);
  EXPECT_GT(gelesen, 0);
  EXPECT_EQ(halb, 0);
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(dir_)) namen.insert(e.path().filename());
  EXPECT_EQ(namen, std::set<std::string>{"x.png"});
}

TEST_F(PngTest, FollowsTheAdapterSize) {
  bgi::CloseGraph();
  bgi::SetAdapter(bgi::EGA, bgi::EGAHi);
  int16_t d = bgi::Detect, m = 0;
  bgi::InitGraph(d, m, "");
  // Put back at once for later InitGraph calls; the open mode keeps its size, as the 350 rows
  // below show.
  bgi::SetAdapter(bgi::Detect, 0);
  ASSERT_TRUE(png::SaveFrame(Datei("ega.png")));
  Picture bild;
  ASSERT_TRUE(testsupport::DecodePng(Datei("ega.png"), bild));
  EXPECT_EQ(bild.w, 640);
  EXPECT_EQ(bild.h, 350);
}

}  // namespace
