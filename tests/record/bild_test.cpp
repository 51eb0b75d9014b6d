// Pictures for slides: --bildgroesse N makes every shot and recording N
// times as large, each frame pixel a block; --bildstreifen adds the strip
// below the picture. Without them a shot stays the frame, pixel for pixel.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/headless_run.h"
#include "support/bild.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

// CSMA/CD after a few seconds and in its pause, shot and recorded.
const std::string kSkript =
    "wait 500\nkey Return\nrecord lauf.gif\nwait 8000\nshot lauf.png\nkey F3\nwait 1000\n"
    "shot pause.png\nstop\n";

TEST(Bild, LargerPicturesAreBlocksOfTheFrameAndTheStripComesBelow) {
  const fs::path eins = testsupport::FreshDir("bild", "eins");
  const fs::path zwei = testsupport::FreshDir("bild", "zwei");
  const fs::path streifen = testsupport::FreshDir("bild", "streifen");
  ASSERT_EQ(app::RunScript(kSkript, eins.string(), 1, {"--start", "12"}), 0);
  ASSERT_EQ(app::RunScript(kSkript, zwei.string(), 1, {"--start", "12", "--bildgroesse", "2"}), 0);
  ASSERT_EQ(app::RunScript(kSkript, streifen.string(), 1,
                           {"--start", "12", "--bildgroesse", "3", "--bildstreifen"}),
            0);
  for (const char* name : {"lauf.png", "pause.png"}) {
    SCOPED_TRACE(name);
    testsupport::Picture a, b, c;
    ASSERT_TRUE(testsupport::DecodePng((eins / name).string(), a));
    ASSERT_TRUE(testsupport::DecodePng((zwei / name).string(), b));
    ASSERT_TRUE(testsupport::DecodePng((streifen / name).string(), c));
    ASSERT_EQ(a.w, 640);
    ASSERT_EQ(a.h, 480);
    ASSERT_EQ(b.w, 1280);
    ASSERT_EQ(b.h, 960);
    ASSERT_EQ(c.w, 1920);
    ASSERT_EQ(c.h, 3 * (480 + 40));
    auto px = [](const testsupport::Picture& p, int x, int y) {
      const size_t i = (static_cast<size_t>(y) * p.w + x) * 3;
      return (p.rgb[i] << 16) | (p.rgb[i + 1] << 8) | p.rgb[i + 2];
    };
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int soll = px(a, x, y);
        ASSERT_EQ(px(b, 2 * x, 2 * y), soll);
        ASSERT_EQ(px(b, 2 * x + 1, 2 * y + 1), soll);
        ASSERT_EQ(px(c, 3 * x + 2, 3 * y + 1), soll);
      }
    // The strip: the rule, then text on black.
    const int rule = px(c, 0, 3 * 480);
    EXPECT_NE(rule, 0);
    int schrift = 0;
    for (int y = 3 * 481; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (px(c, x, y) != 0) ++schrift;
    EXPECT_GT(schrift, 500);
  }
  // The recording has the picture's size.
  for (const auto& [dir, w, h] : {std::tuple{eins, 640, 480}, std::tuple{zwei, 1280, 960},
                                  std::tuple{streifen, 1920, 1560}}) {
    int error = 0;
    GifFileType* g = DGifOpenFileName((dir / "lauf.gif").string().c_str(), &error);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->SWidth, w);
    EXPECT_EQ(g->SHeight, h);
    DGifCloseFile(g, &error);
  }
}

TEST(Bild, OptionsAreChecked) {
  for (const char* falsch : {"0", "5", "x"}) {
    shell::Options opt;
    std::string fehler;
    EXPECT_FALSE(shell::ParseArgs({"--bildgroesse", falsch}, opt, fehler)) << falsch;
  }
  shell::Options opt;
  std::string fehler;
  ASSERT_TRUE(shell::ParseArgs({"--bildgroesse", "4", "--bildstreifen"}, opt, fehler)) << fehler;
  EXPECT_EQ(opt.bildgroesse, 4);
  EXPECT_TRUE(opt.bildstreifen);
}

}  // namespace
