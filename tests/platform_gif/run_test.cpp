// A recording of a real run: Token Ring headless at the normal speed level,
// frames taken whenever the virtual clock moves, as a backend takes them.
// Decoded, the GIF must show every picture the screen showed, each for its
// time (rounded to 1/100 s).
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "platform/bgi/graph.h"
#include "platform/gif/gif.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"
#include "visual/netarch/busverf.h"

namespace fs = std::filesystem;

namespace {

using Frame = std::vector<uint8_t>;

// One picture and the virtual time at which it was first seen; it counts as shown until the next
// entry's time, or until the end of the run for the last one.
struct Shown {
  uint64_t ms;
  Frame pixels;
};

// The headless backend, recording; beside the recorder it keeps every
// picture that was on the screen when the clock moved.
class Recording : public events::Backend {
 public:
  explicit Recording(headless::HeadlessBackend& b) : b_(b) {}
  void Pump() override { b_.Pump(); }
  void Idle() override {
    // Taken before the wait is passed on: the wait moves the clock, and the picture belongs to the
    // time before it.
    Take();
    b_.Idle();
  }
  void Sleep(uint32_t ms) override {
    if (ms > 0) Take();
    b_.Sleep(ms);
  }
  void StartTone(uint16_t hz) override { b_.StartTone(hz); }
  void StopTone() override { b_.StopTone(); }
  void SetPointerVisible(bool visible) override { b_.SetPointerVisible(visible); }
  uint32_t TimeOfDayMs() override { return b_.TimeOfDayMs(); }

  gif::Recorder rec;
  std::vector<Shown> shown;

 private:
  void Take() {
    // A failed ASSERT only leaves Take, so the run goes on and the test is reported as failed at
    // its end.
    ASSERT_EQ(rec.Capture(static_cast<uint32_t>(b_.Now())), gif::Error::None);
    const uint8_t* fb = bgi::FrameBuffer();
    const size_t n = static_cast<size_t>(bgi::FrameWidth()) * bgi::FrameHeight();
    // An unchanged picture adds no entry, so a long still stretch is one entry with one long
    // delay.
    if (shown.empty() || std::memcmp(shown.back().pixels.data(), fb, n) != 0)
      shown.push_back({b_.Now(), Frame(fb, fb + n)});
  }
  headless::HeadlessBackend& b_;
};

TEST(GifRun, TokenRingFramesAndDelaysAreWhatTheScreenShowed) {
  const fs::path path =
      fs::path(::testing::TempDir()) / ("netzlabor-gif-ring-" + std::to_string(getpid()) + ".gif");
  headless::Script skript;
  headless::ScriptError fehler;
  ASSERT_TRUE(headless::ParseScript("wait 6000\n", skript, fehler));
  headless::HeadlessBackend hb(std::move(skript), ".", 1, "");
  Recording r(hb);
  events::ResetState();
  events::SetBackend(&r);
  shell::BeginModules();
  ASSERT_EQ(r.rec.Start(path.string()), gif::Error::None);
  // The run may end by ProgramClosed; it is caught here so that the recording is still stopped and
  // then compared.
  try {
    events::HideMouse();
    Grafik::LoescheBildschirm();
    Busverf::TokenRing();
  } catch (const events::ProgramClosed&) {
  }
  // Read once, so that the recorder and the expected delays end the last picture at the same
  // moment.
  const uint64_t end = hb.Now();
  ASSERT_EQ(r.rec.Stop(static_cast<uint32_t>(end)), gif::Error::None);
  shell::EndModules();
  events::SetBackend(nullptr);

  // What the screen showed, on the 1/100 s grid from the first picture.
  ASSERT_GT(r.shown.size(), 5u);
  std::vector<int> expectedDelays;
  const uint64_t t0 = r.shown[0].ms;
  // Delays are differences of rounded grid positions, so rounding errors do not add up: pictures
  // at 0, 55 and 110 ms after t0 lie at 0, 6 and 11, which gives delays of 6 and 5.
  auto centis = [&](uint64_t ms) { return static_cast<int>((ms - t0 + 5) / 10); };
  for (size_t i = 0; i < r.shown.size(); ++i) {
    const uint64_t next = i + 1 < r.shown.size() ? r.shown[i + 1].ms : end;
    expectedDelays.push_back(centis(next) - centis(r.shown[i].ms));
    ASSERT_GE(expectedDelays.back(), static_cast<int>(gif::MinDelayCs))
        << "pictures this short give way to the next; this run has none";
  }

  int error = 0;
  GifFileType* g = DGifOpenFileName(path.string().c_str(), &error);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(DGifSlurp(g), GIF_OK);
  ASSERT_EQ(static_cast<size_t>(g->ImageCount), r.shown.size());
  // The canvas is kept from frame to frame, since an image may cover only part of the screen or
  // leave pixels transparent.
  Frame canvas(static_cast<size_t>(g->SWidth) * g->SHeight, 0);
  for (int i = 0; i < g->ImageCount; ++i) {
    const SavedImage& im = g->SavedImages[i];
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(g, i, &gcb);
    for (int y = 0; y < im.ImageDesc.Height; ++y)
      for (int x = 0; x < im.ImageDesc.Width; ++x) {
        // The raster is indexed by the image's own width, the canvas by the screen's, with Left
        // and Top as offset.
        const uint8_t p = im.RasterBits[y * im.ImageDesc.Width + x];
        // Without transparency giflib gives -1 here, which no pixel equals, so the whole image is
        // painted.
        if (p != gcb.TransparentColor)
          canvas[static_cast<size_t>(im.ImageDesc.Top + y) * g->SWidth + im.ImageDesc.Left + x] = p;
      }
    EXPECT_TRUE(canvas == r.shown[i].pixels) << "frame " << i << " at " << r.shown[i].ms << " ms";
    EXPECT_EQ(gcb.DelayTime, expectedDelays[i]) << "frame " << i;
  }
  DGifCloseFile(g, &error);
  fs::remove(path);
}

}  // namespace
