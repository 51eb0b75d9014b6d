// Speed of the kernel's primitives on the VGA frame buffer; items/s is the
// number of primitive calls per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bgi/graph.h"

using namespace bgi;

namespace {

// Puts the library into graphics mode with white as the drawing colour, the state from which every
// drawing benchmark starts before it sets its own style or viewport. One loop pass makes one call
// of the measured primitive, so the iteration count serves as the item count. Where a loop varies
// coordinates or colours, it derives them from a counter.
void Open() {
  int16_t d = Detect, m = 0;
  InitGraph(d, m, "");
  SetColor(White);
}

void BM_ClearDevice(benchmark::State& state) {
  Open();
  for (auto _ : state) {
    ClearDevice();
    // Makes the compiler treat the frame as read, so a clear can't be dropped because the next one
    // overwrites it.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClearDevice);

// The reference for clearing: a memset of a frame of the same size.
void BM_MemsetFrame(benchmark::State& state) {
  std::vector<uint8_t> frame(640 * 480);
  int i = 0;
  for (auto _ : state) {
    std::memset(frame.data(), i++ & 15, frame.size());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemsetFrame);

void BM_Line(benchmark::State& state) {
  Open();
  SetLineStyle(SolidLn, 0, static_cast<uint16_t>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    // Varies the slope: k = 0 falls from corner to corner, k = 240 is almost level (240 to 239), k
    // = 479 rises to the top right.
    const int16_t k = static_cast<int16_t>(i++ % 480);
    Line(0, k, 639, static_cast<int16_t>(479 - k));  // diagonal-ish, full width
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Line)->Arg(NormWidth)->Arg(ThickWidth);

void BM_LineClipped(benchmark::State& state) {
  Open();
  // Coordinates count from the viewport's corner, so both ends of the line lie outside, but it
  // crosses the 240 x 180 area from about (0, 20) to (239, 163).
  SetViewPort(200, 150, 439, 329, true);
  for (auto _ : state) Line(-200, -100, 800, 500);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineClipped);

void BM_Rectangle(benchmark::State& state) {
  Open();
  int i = 0;
  for (auto _ : state) {
    const int16_t k = static_cast<int16_t>(i++ % 200);
    Rectangle(k, k, static_cast<int16_t>(639 - k), static_cast<int16_t>(479 - k));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rectangle);

// A fill of the whole screen inside a frame, solid or patterned.
void BM_FloodFillScreen(benchmark::State& state) {
  Open();
  const uint16_t pattern = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) {
    // The previous fill has changed the inside, so the start picture is rebuilt untimed. The frame
    // must be drawn in the border colour passed to FloodFill.
    state.PauseTiming();
    ClearDevice();
    Rectangle(0, 0, 639, 479);
    state.ResumeTiming();
    SetFillStyle(pattern, Red);
    FloodFill(320, 240, White);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloodFillScreen)->Arg(SolidFill)->Arg(HatchFill)->Arg(EmptyFill);

// The graphics layer's filled rectangles: a box of 200 x 100 pixels.
void BM_FloodFillBox(benchmark::State& state) {
  Open();
  Rectangle(100, 100, 300, 200);
  int i = 0;
  for (auto _ : state) {
    // Colours run 1 to 14 and then start again at 1, so the fill never takes the border's white
    // (15). A white inside would stop the next fill at its seed point.
    SetFillStyle(SolidFill, static_cast<uint16_t>(1 + (i++ % 14)));
    FloodFill(101, 101, White);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloodFillBox);

void BM_Circle(benchmark::State& state) {
  Open();
  const uint16_t r = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) Circle(320, 240, r);
  state.SetItemsProcessed(state.iterations());
}
// Radius 400 equals the distance from the centre to the corner (0, 0), so nearly the whole circle
// lies off the screen.
BENCHMARK(BM_Circle)->Arg(10)->Arg(100)->Arg(400);

void BM_ThickArc(benchmark::State& state) {
  Open();
  SetLineStyle(SolidLn, 0, ThickWidth);
  for (auto _ : state) Ellipse(320, 240, -30, 210, 200, 120);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThickArc);

void BM_Text(benchmark::State& state) {
  Open();
  const uint16_t font = static_cast<uint16_t>(state.range(0));
  SetTextStyle(font, HorizDir, font == DefaultFont ? 1 : 4);
  const std::string line = "Übertragungsfehler ungleicher Uhren";
  for (auto _ : state) OutTextXY(10, 200, line);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Text)
    ->Arg(DefaultFont)
    ->Arg(TriplexFont)
    ->Arg(SmallFont)
    ->Arg(SansSerifFont)
    ->Arg(GothicFont);

void BM_TextWidth(benchmark::State& state) {
  Open();
  SetTextStyle(DefaultFont, HorizDir, 0);
  const std::string line = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";
  for (auto _ : state) benchmark::DoNotOptimize(TextWidth(line));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextWidth);

}  // namespace
