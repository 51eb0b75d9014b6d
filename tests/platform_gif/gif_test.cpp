// The GIF recorder: decoded with giflib, every frame composited over the ones
// before must equal the frame the screen showed, for as long as it showed it.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/gif/gif.h"

namespace fs = std::filesystem;

namespace {

using Frame = std::vector<uint8_t>;

struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<GifColorType> palette;
  bool loops = false;  // NETSCAPE2.0 with a loop count of 0
  std::vector<Frame> frames;  // composited
  std::vector<int> delays;    // 1/100 s
  std::vector<int> transparent;
  std::vector<GifImageDesc> rects;
};

Decoded Decode(const std::string& path) {
  Decoded d;
  int error = 0;
  GifFileType* g = DGifOpenFileName(path.c_str(), &error);
  if (g == nullptr) return d;
  if (DGifSlurp(g) == GIF_OK && g->SColorMap != nullptr) {
    d.ok = true;
    d.width = g->SWidth;
    d.height = g->SHeight;
    d.palette.assign(g->SColorMap->Colors, g->SColorMap->Colors + g->SColorMap->ColorCount);
    Frame canvas(static_cast<size_t>(d.width) * d.height, 0);
    for (int i = 0; i < g->ImageCount; ++i) {
      const SavedImage& im = g->SavedImages[i];
      for (int e = 0; e + 1 < im.ExtensionBlockCount; ++e) {
        const ExtensionBlock& b = im.ExtensionBlocks[e];
        const ExtensionBlock& next = im.ExtensionBlocks[e + 1];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
            next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
          d.loops = true;
      }
      GraphicsControlBlock gcb{};
      DGifSavedExtensionToGCB(g, i, &gcb);
      EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
      const GifImageDesc& r = im.ImageDesc;
      for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x) {
          const uint8_t p = im.RasterBits[y * r.Width + x];
          if (p != gcb.TransparentColor)
            canvas[static_cast<size_t>(r.Top + y) * d.width + r.Left + x] = p;
        }
      d.frames.push_back(canvas);
      d.delays.push_back(gcb.DelayTime);
      d.transparent.push_back(gcb.TransparentColor);
      d.rects.push_back(r);
    }
  }
  DGifCloseFile(g, &error);
  return d;
}

// Per process: other runs of the suite may share the temporary directory.
fs::path Root() {
  return fs::path(::testing::TempDir()) / ("netzlabor-gif-" + std::to_string(getpid()));
}

class RemoveRoot : public ::testing::Environment {
 public:
  void TearDown() override { fs::remove_all(Root()); }
};
const auto* const removeRoot = ::testing::AddGlobalTestEnvironment(new RemoveRoot);

fs::path FreshDir(const std::string& name) {
  fs::path dir = Root() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Frame k: frame k-1 with a random rectangle repainted in random colours
// (some of them the colours that were there).
std::vector<Frame> Frames(int count, int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Frame> f;
  Frame cur(static_cast<size_t>(w) * h, 1);
  for (int k = 0; k < count; ++k) {
    if (k > 0) {
      const int x0 = static_cast<int>(rng() % w), y0 = static_cast<int>(rng() % h);
      const int x1 = x0 + static_cast<int>(rng() % (w - x0)), y1 = y0 + static_cast<int>(rng() % (h - y0));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cur[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(rng() % 16);
      cur[static_cast<size_t>(y1) * w + x1] ^= 1;  // at least one pixel changes
    }
    f.push_back(cur);
  }
  return f;
}

struct TimingCase {
  const char* name;
  std::vector<std::pair<int, uint64_t>> shown;  // (index into Frames, from ms)
  uint64_t stopMs;
  std::vector<std::pair<int, int>> expected;  // (frame shown, delay in 1/100 s)
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class Timing : public ::testing::TestWithParam<TimingCase> {};

TEST_P(Timing, DecodedFramesEqualWhatWasShown) {
  const TimingCase& c = GetParam();
  constexpr int W = 64, H = 48;
  const std::vector<Frame> f = Frames(5, W, H, 7);
  const fs::path path = FreshDir(c.name) / "a.gif";
  gif::Recorder rec;
  ASSERT_EQ(rec.Start(path.string(), W, H), gif::Error::None);
  for (auto [k, ms] : c.shown) ASSERT_EQ(rec.AddFrame(f[k].data(), ms), gif::Error::None);
  ASSERT_EQ(rec.Stop(c.stopMs), gif::Error::None);
  EXPECT_FALSE(rec.Recording());

  const Decoded d = Decode(path.string());
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, W);
  EXPECT_EQ(d.height, H);
  EXPECT_TRUE(d.loops);
  ASSERT_EQ(d.palette.size(), 32u);
  for (int i = 0; i < 16; ++i) {
    const bgi::Rgb p = bgi::PaletteColor(static_cast<uint8_t>(i));
    EXPECT_EQ(d.palette[i].Red, p.r);
    EXPECT_EQ(d.palette[i].Green, p.g);
    EXPECT_EQ(d.palette[i].Blue, p.b);
  }
  ASSERT_EQ(d.frames.size(), c.expected.size());
  for (size_t i = 0; i < c.expected.size(); ++i) {
    EXPECT_TRUE(d.frames[i] == f[c.expected[i].first]) << "frame " << i;
    EXPECT_EQ(d.delays[i], c.expected[i].second) << "frame " << i;
    EXPECT_EQ(d.transparent[i], i == 0 ? NO_TRANSPARENT_COLOR : gif::TransparentIndex);
  }
  EXPECT_EQ(fs::directory_iterator(path.parent_path())->path(), path);  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(
    Gif, Timing,
    ::testing::Values(
        // boundaries at the rounded times: 0, 3, 13, 100, 123 (the sum stays the run's length);
        // frame 1 shown again at 50 ms only lengthens it
        TimingCase{"rounding", {{0, 0}, {1, 33}, {1, 50}, {2, 127}, {3, 1000}}, 1234,
                   {{0, 3}, {1, 10}, {2, 87}, {3, 23}}},
        // the clock need not start at 0
        TimingCase{"origin", {{0, 5000}, {4, 5250}}, 6000, {{0, 25}, {4, 75}}},
        // frames shown under 1/50 s give way to their successor
        TimingCase{"too_short", {{0, 0}, {1, 5}, {2, 12}, {3, 60}}, 100, {{2, 6}, {3, 4}}},
        // a blink back to the picture before: an empty frame carries its time
        TimingCase{"blink", {{0, 0}, {1, 100}, {0, 105}, {3, 300}}, 400,
                   {{0, 10}, {0, 20}, {3, 10}}},
        // longer than the 16-bit delay field
        TimingCase{"long", {{0, 0}}, 700000, {{0, 65535}, {0, 4465}}},
        // a clock past 2^32 ms (49.7 days), and a recording across that point
        TimingCase{"past_2_32", {{0, 4294960000ULL}, {1, 4294967000ULL}, {2, 4294968000ULL}},
                   4294969296ULL, {{0, 700}, {1, 100}, {2, 130}}}),
    [](const ::testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

TEST(Gif, FrameStoresOnlyTheChangedRectangle) {
  constexpr int W = 640, H = 480;
  Frame a(static_cast<size_t>(W) * H, 0), b = a;
  b[static_cast<size_t>(100) * W + 200] = 5;  // corners of the change: (200,100) .. (203,140)
  b[static_cast<size_t>(140) * W + 203] = 6;
  b[static_cast<size_t>(120) * W + 201] = 0;  // unchanged
  const fs::path path = FreshDir("rect") / "r.gif";
  gif::Recorder rec;
  ASSERT_EQ(rec.Start(path.string(), W, H), gif::Error::None);
  ASSERT_EQ(rec.AddFrame(a.data(), 0), gif::Error::None);
  ASSERT_EQ(rec.AddFrame(b.data(), 40), gif::Error::None);
  ASSERT_EQ(rec.Stop(80), gif::Error::None);
  const Decoded d = Decode(path.string());
  ASSERT_EQ(d.rects.size(), 2u);
  EXPECT_EQ(d.rects[1].Left, 200);
  EXPECT_EQ(d.rects[1].Top, 100);
  EXPECT_EQ(d.rects[1].Width, 4);
  EXPECT_EQ(d.rects[1].Height, 41);
  EXPECT_TRUE(d.frames[1] == b);
}

// Capture takes the kernel's frame buffer, and only when something was drawn.
TEST(Gif, CaptureFollowsTheKernel) {
  int16_t driver = bgi::Detect, mode = 0;
  bgi::InitGraph(driver, mode, "");
  const int w = bgi::FrameWidth(), h = bgi::FrameHeight();
  const fs::path path = FreshDir("capture") / "k.gif";
  gif::Recorder rec;
  ASSERT_EQ(rec.Start(path.string(), w, h), gif::Error::None);
  bgi::SetColor(bgi::Yellow);
  bgi::Line(10, 10, 300, 200);
  ASSERT_EQ(rec.Capture(0), gif::Error::None);
  const Frame first(bgi::FrameBuffer(), bgi::FrameBuffer() + static_cast<size_t>(w) * h);
  ASSERT_EQ(rec.Capture(30), gif::Error::None);  // nothing drawn: no frame
  bgi::SetColor(bgi::LightRed);
  bgi::Circle(320, 240, 50);
  ASSERT_EQ(rec.Capture(50), gif::Error::None);
  const Frame second(bgi::FrameBuffer(), bgi::FrameBuffer() + static_cast<size_t>(w) * h);
  ASSERT_EQ(rec.Stop(100), gif::Error::None);
  bgi::CloseGraph();
  const Decoded d = Decode(path.string());
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_TRUE(d.frames[0] == first);
  EXPECT_TRUE(d.frames[1] == second);
  EXPECT_EQ(d.delays, (std::vector<int>{5, 5}));
}

// Every start the place refuses, with its reason; an earlier file of the
// name stays byte for byte, and nothing is left beside it.
TEST(Gif, ARefusedStartSaysWhyAndLeavesTheFolderAsItWas) {
  const fs::path dir = FreshDir("refused");
  std::ofstream(dir / "datei") << "x";
  std::ofstream(dir / "schreibgeschuetzt.gif") << "alt";
  fs::permissions(dir / "schreibgeschuetzt.gif", fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(dir / "ordner.gif");
  ASSERT_EQ(mkfifo((dir / "fifo.gif").c_str(), 0644), 0);
  struct Fall {
    fs::path path;
    gif::Error error;
  };
  std::vector<Fall> faelle = {
      {dir / "fehlt" / "a.gif", gif::Error::NotWritable},
      {dir / "datei" / "a.gif", gif::Error::NotWritable},
      {dir / "schreibgeschuetzt.gif", gif::Error::WriteProtected},
      {dir / "ordner.gif", gif::Error::NotRegular},
      {dir / "fifo.gif", gif::Error::NotRegular},
      {dir / (std::string(252, 'n') + ".gif"), gif::Error::NameTooLong},
  };
  if (geteuid() != 0) {  // permissions do not bind root
    fs::create_directories(dir / "gesperrt");
    fs::permissions(dir / "gesperrt", fs::perms::owner_read | fs::perms::owner_exec);
    faelle.push_back({dir / "gesperrt" / "a.gif", gif::Error::NotWritable});
  }
  const auto vorher = [&] {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(dir)) namen.push_back(e.path().filename());
    std::sort(namen.begin(), namen.end());
    return namen;
  }();
  for (const Fall& f : faelle) {
    gif::Recorder rec;
    EXPECT_EQ(rec.Start(f.path.string()), f.error) << f.path;
    EXPECT_FALSE(rec.Recording());
    EXPECT_FALSE(gif::Message(f.error).empty());
  }
  std::vector<std::string> nachher;
  for (const auto& e : fs::directory_iterator(dir)) nachher.push_back(e.path().filename());
  std::sort(nachher.begin(), nachher.end());
  EXPECT_EQ(nachher, vorher);
  std::ifstream in(dir / "schreibgeschuetzt.gif");
  std::string inhalt;
  in >> inhalt;
  EXPECT_EQ(inhalt, "alt");
  EXPECT_NE(gif::Message(gif::Error::NotWritable).find("nicht geschrieben"), std::string::npos);
  // The longest name the file system takes works: the temporary name is shortened.
  const fs::path lang = dir / (std::string(251, 'n') + ".gif");
  gif::Recorder rec;
  ASSERT_EQ(rec.Start(lang.string(), 8, 8), gif::Error::None);
  const Frame f(64, 2);
  ASSERT_EQ(rec.AddFrame(f.data(), 0), gif::Error::None);
  ASSERT_EQ(rec.Stop(100), gif::Error::None);
  EXPECT_TRUE(Decode(lang.string()).ok);
}

// A recording whose run was killed leaves its temporary file; the next
// recording in the folder removes it, but not the one a live recording of
// another process is writing, which still completes.
TEST(Gif, AKilledRecordingsTemporaryFileGoesALiveOneStays) {
  const fs::path dir = FreshDir("killed");
  std::ofstream(dir / "k.gif") << "alt";
  const Frame f(640 * 480, 3), g(640 * 480, 4);
  auto aufnehmen = [&](const char* name, bool beenden) {
    int bereit[2], weiter[2];
    EXPECT_EQ(pipe(bereit), 0);
    EXPECT_EQ(pipe(weiter), 0);
    const pid_t kind = fork();
    if (kind == 0) {
      gif::Recorder rec;
      if (rec.Start((dir / name).string()) != gif::Error::None ||
          rec.AddFrame(f.data(), 0) != gif::Error::None ||
          rec.AddFrame(g.data(), 100) != gif::Error::None)
        _exit(1);
      char b = 1;
      if (write(bereit[1], &b, 1) != 1 || read(weiter[0], &b, 1) != 1) _exit(2);
      _exit(rec.Stop(200) == gif::Error::None ? 0 : 3);
    }
    char b = 0;
    EXPECT_EQ(read(bereit[0], &b, 1), 1);
    if (beenden) kill(kind, SIGKILL);
    return std::make_pair(kind, weiter[1]);
  };
  auto temporaere = [&](const char* von) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir))
      n += e.path().filename().string().rfind(von, 0) == 0 &&
           e.path().filename().string().find(".gif.tmp-") != std::string::npos;
    return n;
  };
  const auto [tot, totWeiter] = aufnehmen("k.gif", true);
  waitpid(tot, nullptr, 0);
  EXPECT_EQ(temporaere("k"), 1u);
  // The next recording's start removes it.
  const auto [lebend, lebendWeiter] = aufnehmen("l.gif", false);
  EXPECT_EQ(temporaere("k"), 0u);
  EXPECT_EQ(temporaere("l"), 1u);

  gif::Recorder rec;
  ASSERT_EQ(rec.Start((dir / "neu.gif").string(), 8, 8), gif::Error::None);
  const Frame klein(64, 1);
  ASSERT_EQ(rec.AddFrame(klein.data(), 0), gif::Error::None);
  ASSERT_EQ(rec.Stop(50), gif::Error::None);
  // The live one finishes.
  char b = 1;
  EXPECT_EQ(write(lebendWeiter, &b, 1), 1);
  int status = 0;
  waitpid(lebend, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(totWeiter);
  close(lebendWeiter);
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(dir)) namen.push_back(e.path().filename());
  std::sort(namen.begin(), namen.end());
  EXPECT_EQ(namen, (std::vector<std::string>{"k.gif", "l.gif", "neu.gif"}));
  std::ifstream in(dir / "k.gif");
  std::string inhalt;
  in >> inhalt;
  EXPECT_EQ(inhalt, "alt");
  EXPECT_TRUE(Decode((dir / "l.gif").string()).ok);
}

// A full disk, made real with the file size limit: the write fails as it
// would on a full disk, the recording ends with the error, an earlier file
// under the name is untouched and no temporary file stays.
TEST(Gif, FullDiskEndsTheRecordingWithoutAFile) {
  const fs::path dir = FreshDir("full");
  const fs::path path = dir / "voll.gif";
  std::ofstream(path) << "alt";
  constexpr int W = 640, H = 480;
  std::mt19937 rng(3);
  Frame noise(static_cast<size_t>(W) * H);

  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  limit.rlim_cur = 20000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  gif::Recorder rec;
  gif::Error e = rec.Start(path.string(), W, H);
  for (uint32_t t = 0; e == gif::Error::None && t < 1000; t += 50) {
    for (uint8_t& p : noise) p = static_cast<uint8_t>(rng() % 16);
    e = rec.AddFrame(noise.data(), t);
  }
  if (e == gif::Error::None) e = rec.Stop(1000);
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_EQ(e, gif::Error::DiskFull);
  EXPECT_FALSE(rec.Recording());
  EXPECT_EQ(rec.Stop(2000), gif::Error::None);  // nothing left to stop
  std::ifstream in(path);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "alt");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_NE(gif::Message(e).find("voll"), std::string::npos);
}

TEST(Gif, StopWithoutFramesLeavesNoFile) {
  const fs::path dir = FreshDir("empty");
  gif::Recorder rec;
  ASSERT_EQ(rec.Start((dir / "leer.gif").string()), gif::Error::None);
  EXPECT_EQ(rec.Stop(100), gif::Error::NoFrames);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(Gif, DiscardedRecordingLeavesNoFile) {
  const fs::path dir = FreshDir("discard");
  const Frame f(640 * 480, 3);
  {
    gif::Recorder rec;
    ASSERT_EQ(rec.Start((dir / "a.gif").string()), gif::Error::None);
    ASSERT_EQ(rec.AddFrame(f.data(), 0), gif::Error::None);
    ASSERT_EQ(rec.Start((dir / "b.gif").string()), gif::Error::None);  // a.gif is dropped
    ASSERT_EQ(rec.AddFrame(f.data(), 0), gif::Error::None);
  }  // b.gif is dropped with the recorder
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(Gif, DefaultNameCarriesTheLocalTime) {
  const std::string n = gif::DefaultName(0);
  EXPECT_EQ(n.size(), std::string("netzlabor-19700101-000000.gif").size());
  EXPECT_EQ(n.rfind("netzlabor-19", 0), 0u);
  EXPECT_EQ(n.substr(n.size() - 4), ".gif");
}

}  // namespace
