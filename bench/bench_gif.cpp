// A minute of every visualisation recorded to GIF, headless at the normal
// speed level, with the parameters its selection menu offers first. Frames are
// taken whenever the virtual clock moves (a Delay, or an input poll finding
// nothing), as the window takes them when it presents. Reported per
// visualisation: the file size, the CPU time the recording cost (frame
// comparison and encoding) for the minute, the longest for one frame, and
// that cost as a share of the run's time (how much a step's time grows).
//   build/.../bench/bench_gif [--benchmark_filter=Token]
// Limits: Token Ring at most 1.5 MB; at most 2 s of CPU per minute for each.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "platform/gif/gif.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/vermitt.h"
#include "visual/sync/rech_syn.h"

namespace {

double CpuSekunden() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The headless backend with a recorder that takes a frame before the clock moves.
class Aufnahme : public events::Backend {
 public:
  explicit Aufnahme(headless::HeadlessBackend& b) : b_(b) {}
  void Pump() override { b_.Pump(); }
  void Idle() override {
    Nimm();
    b_.Idle();
  }
  void Sleep(uint32_t ms) override {
    if (ms > 0) Nimm();
    b_.Sleep(ms);
  }
  void StartTone(uint16_t hz) override { b_.StartTone(hz); }
  void StopTone() override { b_.StopTone(); }
  void SetPointerVisible(bool visible) override { b_.SetPointerVisible(visible); }
  uint32_t TimeOfDayMs() override { return b_.TimeOfDayMs(); }

  gif::Recorder rec;
  double cpu = 0, laengste = 0;

 private:
  void Nimm() {
    const double t0 = CpuSekunden();
    if (rec.Capture(static_cast<uint32_t>(b_.Now())) != gif::Error::None)
      throw std::runtime_error("recording failed");
    const double d = CpuSekunden() - t0;
    cpu += d;
    laengste = std::max(laengste, d);
  }
  headless::HeadlessBackend& b_;
};

// Selection menu k confirmed with its first offer (the script's Return).
void Vorgaben(int16_t k) {
  if (k == 0) return;
  Menue::Init_Auswahl(k);
  int16_t id = k;
  Menue::Auswahlmenue(id);
}

struct Ergebnis {
  uintmax_t bytes = 0;
  double cpu = 0, laengste = 0, sekunden = 0;
  uint32_t bilder = 0;
};

Ergebnis EinLauf(int punkt, const std::string& datei) {
  constexpr uint64_t Minute = 60000;
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  // The D/A's first offer is a sample file, which a fresh run has not saved
  // yet; the offer beside it needs none.
  const std::string wahl =
      v.menu == Menue::Lademenue ? "key Right\nkey Return\n" : v.menu ? "key Return\n" : "";
  headless::Script skript;
  headless::ScriptError fehler;
  headless::ParseScript(wahl + "wait " + std::to_string(Minute) + "\n", skript, fehler);
  headless::HeadlessBackend hb(std::move(skript), ".", 1, "");
  Aufnahme aufnahme(hb);
  events::ResetState();
  events::SetBackend(&aufnahme);
  shell::BeginModules();
  Vorgaben(v.menu);
  if (aufnahme.rec.Start(datei) != gif::Error::None) throw std::runtime_error("cannot record");
  try {
    events::HideMouse();
    if (v.clearScreen) Grafik::LoescheBildschirm();
    v.run();
  } catch (const events::ProgramClosed&) {
  }
  Ergebnis e;
  const double t0 = CpuSekunden();
  const gif::Error stop = aufnahme.rec.Stop(static_cast<uint32_t>(hb.Now()));
  aufnahme.cpu += CpuSekunden() - t0;
  if (stop != gif::Error::None) throw std::runtime_error(gif::Message(stop));
  e.bilder = aufnahme.rec.FramesWritten();
  e.cpu = aufnahme.cpu;
  e.laengste = aufnahme.laengste;
  e.sekunden = static_cast<double>(hb.Now()) / 1000.0;
  e.bytes = std::filesystem::file_size(datei);
  shell::EndModules();
  events::SetBackend(nullptr);
  return e;
}

// "09_paket" from demos/09_paket.txt.
std::string Name(const shell::Visualisation& v) {
  std::string demo = v.demo;
  size_t slash = demo.rfind('/'), dot = demo.rfind('.');
  return demo.substr(slash + 1, dot - slash - 1);
}

void BM_Aufnahme(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const std::filesystem::path datei =
      std::filesystem::temp_directory_path() /
      ("netzlabor-bench-" + Name(*shell::FindVisualisation(punkt)) + ".gif");
  Ergebnis e;
  for (auto _ : state) e = EinLauf(punkt, datei.string());
  std::filesystem::remove(datei);
  state.counters["file_kB"] = benchmark::Counter(static_cast<double>(e.bytes) / 1000.0);
  state.counters["frames"] = benchmark::Counter(e.bilder);
  state.counters["recorded_s"] = benchmark::Counter(e.sekunden);
  state.counters["encode_cpu_s"] = benchmark::Counter(e.cpu);
  state.counters["max_frame_ms"] = benchmark::Counter(e.laengste * 1000.0);
  state.counters["step_growth_pct"] =
      benchmark::Counter(e.sekunden > 0 ? 100.0 * e.cpu / e.sekunden : 0);
}

const bool registriert = [] {
  for (const shell::Visualisation& v : shell::Visualisations())
    benchmark::RegisterBenchmark(("BM_Aufnahme/" + Name(v)).c_str(), BM_Aufnahme)
        ->Arg(v.item)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace
