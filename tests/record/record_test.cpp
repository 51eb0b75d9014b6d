// Recording a scripted run: the GIF, decoded with giflib, shows at every
// frame's start exactly what a screenshot of the same run at that virtual
// time shows; and the presets of the command line.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "platform/headless/script.h"
#include "shell/options.h"
#include "support/bild.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

struct Frame {
  uint64_t startCs = 0;  // from the recording's start
  int delayCs = 0;
  std::vector<uint8_t> pixels;  // composited palette indices
};

struct Gif {
  std::vector<GifColorType> palette;
  std::vector<Frame> frames;
  int width = 0;
};

bool Decode(const fs::path& path, Gif& out) {
  int error = 0;
  GifFileType* g = DGifOpenFileName(path.string().c_str(), &error);
  if (g == nullptr) return false;
  bool ok = DGifSlurp(g) == GIF_OK && g->SColorMap != nullptr;
  if (ok) {
    out.width = g->SWidth;
    out.palette.assign(g->SColorMap->Colors, g->SColorMap->Colors + g->SColorMap->ColorCount);
    std::vector<uint8_t> canvas(static_cast<size_t>(g->SWidth) * g->SHeight, 0);
    uint64_t at = 0;
    for (int i = 0; i < g->ImageCount; ++i) {
      const SavedImage& im = g->SavedImages[i];
      GraphicsControlBlock gcb{};
      DGifSavedExtensionToGCB(g, i, &gcb);
      const GifImageDesc& r = im.ImageDesc;
      for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x) {
          const uint8_t p = im.RasterBits[y * r.Width + x];
          if (p != gcb.TransparentColor)
            canvas[static_cast<size_t>(r.Top + y) * g->SWidth + r.Left + x] = p;
        }
      out.frames.push_back({at, gcb.DelayTime, canvas});
      at += static_cast<uint64_t>(gcb.DelayTime);
    }
  }
  DGifCloseFile(g, &error);
  return ok;
}

bool SamePicture(const Gif& gif, const Frame& f, const testsupport::Picture& shot) {
  if (shot.w != gif.width || shot.rgb.size() != f.pixels.size() * 3) return false;
  for (size_t i = 0; i < f.pixels.size(); ++i) {
    const GifColorType& c = gif.palette[f.pixels[i]];
    if (shot.rgb[3 * i] != c.Red || shot.rgb[3 * i + 1] != c.Green || shot.rgb[3 * i + 2] != c.Blue)
      return false;
  }
  return true;
}

constexpr uint64_t kRecordAt = 3000, kStopAt = 9000;

// Token-Ring from the intro's end; between record and stop a few shots.
std::string Script(const std::string& between) {
  return "wait 3000\nkey Return\nrecord ring.gif\n" + between + "wait " +
         std::to_string(kStopAt - kRecordAt) + "\nstop\nwait 500\n";
}

TEST(Record, FramesEqualTheShotsAtTheirVirtualTimes) {
  const fs::path dir = testsupport::FreshDirForTest("record");
  ASSERT_EQ(app::RunScript(Script(""), dir.string(), 1, {"--start", "13"}), 0);
  Gif gif;
  ASSERT_TRUE(Decode(dir / "ring.gif", gif));
  ASSERT_GT(gif.frames.size(), 10u);
  uint64_t total = 0;
  for (const Frame& f : gif.frames) {
    EXPECT_GE(f.delayCs, 2);
    total += static_cast<uint64_t>(f.delayCs);
  }
  EXPECT_EQ(total * 10, kStopAt - kRecordAt) << "the delays add up to the recording's length";

  // The same run again, without recording, a shot 5 ms into every frame
  // (frame starts are rounded to 1/100 s) and one just before its end.
  std::string shots, script = "wait 3000\nkey Return\n";
  uint64_t now = kRecordAt;
  auto shotAt = [&](uint64_t t, const std::string& name) {
    script += "wait " + std::to_string(t - now) + "\nshot " + name + "\n";
    now = t;
  };
  for (size_t i = 0; i < gif.frames.size(); ++i) {
    const Frame& f = gif.frames[i];
    shotAt(kRecordAt + f.startCs * 10 + 5, "s" + std::to_string(i) + ".png");
    shotAt(kRecordAt + (f.startCs + static_cast<uint64_t>(f.delayCs)) * 10 - 6,
           "e" + std::to_string(i) + ".png");
  }
  script += "wait 100\n";
  const fs::path again = testsupport::FreshDir("record", "again");
  ASSERT_EQ(app::RunScript(script, again.string(), 1, {"--start", "13"}), 0);
  for (size_t i = 0; i < gif.frames.size(); ++i) {
    for (const char* edge : {"s", "e"}) {
      testsupport::Picture shot;
      const std::string name = edge + std::to_string(i) + ".png";
      ASSERT_TRUE(testsupport::DecodePng((again / name).string(), shot)) << name;
      EXPECT_TRUE(SamePicture(gif, gif.frames[i], shot)) << "frame " << i << ", shot " << name;
    }
  }
}

TEST(Record, WholeRunAndFaults) {
  const fs::path dir = testsupport::FreshDirForTest("record");
  testsupport::WriteFile(dir / "run.txt", "wait 3000\nkey Return\nwait 2000\n");
  const std::string script = (dir / "run.txt").string();
  const std::string gif = (dir / "run.gif").string();
  ASSERT_EQ(app::Main({"--headless", "--script", script, "--start", "12", "--record", gif}, {}), 0);
  Gif decoded;
  ASSERT_TRUE(Decode(gif, decoded));
  uint64_t total = 0;
  for (const Frame& f : decoded.frames) total += static_cast<uint64_t>(f.delayCs);
  EXPECT_EQ(total, 500u) << "from the first picture to the script's end";

  // An unwritable place is refused before the run, and nothing is made.
  const std::string nowhere = (dir / "missing" / "x.gif").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Main({"--headless", "--script", script, "--record", nowhere}, {}), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("lässt sich nicht schreiben (Ordner nicht vorhanden)"), std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // Script lines are checked like shot names.
  for (const char* bad : {"record a.png\n", "record ../a.gif\n", "record a/b.gif\n",
                          "stop now\n", "record\n"}) {
    headless::Script parsed;
    headless::ScriptError error;
    EXPECT_FALSE(headless::ParseScript(bad, parsed, error)) << bad;
  }
}

// The delays of a GIF and where its pictures change, without compositing
// (a recording of days has thousands of frames).
struct Delays {
  std::vector<int> delays;
  std::vector<bool> picture;  // the frame holds more than the one pixel of a long frame's tail
};
bool ReadDelays(const fs::path& path, Delays& out) {
  int error = 0;
  GifFileType* g = DGifOpenFileName(path.string().c_str(), &error);
  if (g == nullptr) return false;
  const bool ok = DGifSlurp(g) == GIF_OK;
  for (int i = 0; ok && i < g->ImageCount; ++i) {
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(g, i, &gcb);
    out.delays.push_back(gcb.DelayTime);
    const GifImageDesc& r = g->SavedImages[i].ImageDesc;
    out.picture.push_back(r.Width * r.Height > 1);
  }
  DGifCloseFile(g, &error);
  return ok;
}

uint64_t Sum(const std::vector<int>& v, size_t to) {
  uint64_t s = 0;
  for (size_t i = 0; i < to && i < v.size(); ++i) s += static_cast<uint64_t>(v[i]);
  return s;
}

// Two recordings at once, --record for the whole run and the script's own
// from record to stop, each complete; a second record before a stop is a
// script error, before anything is written.
TEST(Record, TheWholeRunAndTheScriptsRecordingBothKept) {
  const fs::path dir = testsupport::FreshDirForTest("record");
  testsupport::WriteFile(dir / "s.txt", "wait 3000\nkey Return\nwait 1000\nrecord teil.gif\n"
                                        "wait 2000\nstop\nwait 1500\n");
  const std::string whole = (dir / "ganz.gif").string();
  ASSERT_EQ(app::Main({"--headless", "--script", (dir / "s.txt").string(), "--out", dir.string(),
                       "--start", "13", "--record", whole},
                      {}),
            0);
  Delays ganz, teil;
  ASSERT_TRUE(ReadDelays(whole, ganz));
  ASSERT_TRUE(ReadDelays(dir / "teil.gif", teil));
  EXPECT_EQ(Sum(teil.delays, teil.delays.size()), 200u);
  EXPECT_GT(Sum(ganz.delays, ganz.delays.size()), 450u) << "goes on after the script's stop";

  testsupport::WriteFile(dir / "zwei.txt",
                         "wait 3000\nrecord a.gif\nwait 100\nrecord b.gif\nwait 100\nstop\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Main({"--headless", "--script", (dir / "zwei.txt").string(), "--out",
                       dir.string()},
                      {}),
            2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(":4: record 'b.gif': die Aufnahme aus Zeile 2 läuft noch"), std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(fs::exists(dir / "a.gif"));
  EXPECT_FALSE(fs::exists(dir / "b.gif"));
}

// A recording across more than 2^32 virtual ms (49.7 days): the frame
// delays still add up, and the picture changes where the key came.
TEST(Record, DelaysHoldPastFortyNineDays) {
  const fs::path dir = testsupport::FreshDirForTest("record");
  std::string script = "wait 200\nkey a\nwait 500\nrecord lang.gif\n";
  for (int i = 0; i < 5; ++i) script += "wait 1000000000\n";
  script += "key Right\nwait 1000\nstop\n";
  ASSERT_EQ(app::RunScript(script, dir.string()), 0);
  Delays d;
  ASSERT_TRUE(ReadDelays(dir / "lang.gif", d));
  EXPECT_EQ(Sum(d.delays, d.delays.size()), 500000100u);
  size_t change = 1;
  while (change < d.picture.size() && !d.picture[change]) ++change;
  ASSERT_LT(change, d.picture.size());
  EXPECT_EQ(Sum(d.delays, change), 500000000u) << "the menu moved after 5 * 10^9 ms";
}

struct ArgsCase {
  std::vector<std::string> args;
  const char* error;  // a part of the message, nullptr when accepted
};

TEST(Record, PresetOptionsAreCheckedNotClamped) {
  const ArgsCase cases[] = {
      {{"--tempo", "2"}, nullptr},
      {{"--tempo", "11"}, nullptr},
      {{"--tempo", "1"}, "von 2 (10 %) bis 11"},
      {{"--tempo", "12"}, "von 2 (10 %) bis 11"},
      {{"--start", "9", "--auswahl", "2,1,3,keiner,4,5"}, nullptr},
      {{"--start", "9", "--auswahl", "2"}, nullptr},
      {{"--start", "6", "--auswahl", "9600,ODD,7,2"}, nullptr},
      {{"--start", "9", "--auswahl", "2,1,3,keiner,4,5,1"}, "höchstens 6 Werte"},
      {{"--start", "9", "--auswahl", "5"}, "Sender 1 erwartet einen der Werte 1|2|3|4, nicht '5'"},
      {{"--start", "6", "--auswahl", "9601"}, "Geschwindigkeit erwartet"},
      {{"--start", "9", "--auswahl", "1,,2"}, "Empfänger 1 erwartet"},
      {{"--start", "13", "--auswahl", "1"}, "Punkt mit Auswahlmenü"},
      {{"--auswahl", "1"}, "Punkt mit Auswahlmenü"},
      {{"--record", "a.gif"}, "nur zusammen mit --headless"},
      {{"--headless", "--script", "s", "--record", "a.png"}, "Dateinamen auf .gif"},
  };
  for (const ArgsCase& c : cases) {
    shell::Options opt;
    std::string error;
    const bool ok = shell::ParseArgs(c.args, opt, error);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(ok, c.error == nullptr) << line << error;
    if (c.error != nullptr) {
      EXPECT_NE(error.find(c.error), std::string::npos) << line << error;
    }
  }
}

// A preset confirms the first pass at once: the run is the one the menu gives
// after Return, half a second later (the asynchronous run takes no chance).
TEST(Record, PresetRunsWhatTheMenuRuns) {
  const fs::path menu = testsupport::FreshDir("record", "menu");
  const fs::path preset = testsupport::FreshDir("record", "preset");
  // Menu: the parity column (Right), one down from "Odd" to "No".
  ASSERT_EQ(app::RunScript("wait 3000\nkey Return\nwait 300\nkey Right\nkey Down\nkey Return\n"
                           "wait 2000\nshot a.png\nkey Esc\nwait 500\nshot menu.png\n",
                           menu.string(), 1, {"--start", "6"}),
            0);
  ASSERT_EQ(app::RunScript("wait 3000\nkey Return\nwait 2000\nshot a.png\nkey Esc\n"
                           "wait 500\nshot menu.png\n",
                           preset.string(), 1, {"--start", "6", "--auswahl", "1200,no"}),
            0);
  for (const char* name : {"a.png", "menu.png"})
    EXPECT_TRUE(testsupport::ReadFile(menu / name) == testsupport::ReadFile(preset / name)) << name;
}

}  // namespace
