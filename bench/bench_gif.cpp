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
#include "pacing/dienste.h"
#include "platform/events/events.h"
#include "platform/gif/gif.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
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

int16_t HP(int16_t k) { return Menue::Hole_Param(k); }

void Vorgaben(int16_t k) {
  if (k == 0) return;
  Menue::Init_Auswahl(k);
  int16_t id = k;
  Menue::Auswahlmenue(id);
}

struct Visualisierung {
  int16_t menue;  // selection menu, 0 for none
  std::function<void()> lauf;
};

Visualisierung Fuer(int punkt) {
  switch (punkt) {
    case 5: return {0, [] { Rech_Syn::Synchron(); }};
    case 6: return {2, [] { Rech_Syn::Asynchron(HP(1), HP(2), HP(3), HP(4)); }};
    case 7: return {3, [] { Rech_Syn::Ohnesynchron(HP(1)); }};
    case 8: return {4, [] { Vermitt::Nach_Vermitt(HP(1)); }};
    case 9:
      return {5, [] {
                int16_t p[6];
                for (int16_t i = 0; i < 6; ++i) p[i] = HP(static_cast<int16_t>(i + 1));
                Vermitt::Paket_Vermitt(p[0], p[1], p[2], p[3], p[4], p[5]);
              }};
    case 10: return {6, [] { MULTIPLEXING::SteuerMulti(HP(1)); }};
    case 11: return {0, [] { Grafik::LoescheBildschirm(); Busverf::SteuerTokenBus(); }};
    case 12: return {0, [] { Grafik::LoescheBildschirm(); Busverf::SteuerCSMA_CD(); }};
    case 13: return {0, [] { Grafik::LoescheBildschirm(); Busverf::TokenRing(); }};
    case 14:
      return {7, [] {
                Grafik::LoescheBildschirm();
                dauadu::SteuerADU(static_cast<int16_t>((HP(1) - 1) * 5));
              }};
    default:
      return {0, [] { Grafik::LoescheBildschirm(); dauadu::SteuerDAU(0); }};
  }
}

struct Ergebnis {
  uintmax_t bytes = 0;
  double cpu = 0, laengste = 0, sekunden = 0;
  uint32_t bilder = 0;
};

Ergebnis EinLauf(int punkt, const std::string& datei) {
  constexpr uint64_t Minute = 60000;
  Visualisierung v = Fuer(punkt);
  headless::Script skript;
  headless::ScriptError fehler;
  headless::ParseScript(std::string(v.menue ? "key Return\n" : "") + "wait " +
                            std::to_string(Minute) + "\n",
                        skript, fehler);
  headless::HeadlessBackend hb(std::move(skript), ".", 1, "");
  Aufnahme aufnahme(hb);
  events::ResetState();
  events::SetBackend(&aufnahme);
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Menue::Init_Auswahl(1);
  events::InitEvents();
  Vorgaben(v.menue);
  if (aufnahme.rec.Start(datei) != gif::Error::None) throw std::runtime_error("cannot record");
  try {
    Dienste::HideMouse();
    v.lauf();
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

const char* Name(int punkt) {
  static const char* namen[] = {"05_Synchron",   "06_Asynchron",  "07_Ohnesynchron",
                                "08_Nachricht",  "09_Paket",      "10_Multiplexing",
                                "11_TokenBus",   "12_CSMA_CD",    "13_TokenRing",
                                "14_AnalogDigital", "15_DigitalAnalog"};
  return namen[punkt - 5];
}

void BM_Aufnahme(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const std::filesystem::path datei =
      std::filesystem::temp_directory_path() / (std::string("netzlabor-bench-") + Name(punkt) + ".gif");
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
  for (int p = 5; p <= 15; ++p)
    benchmark::RegisterBenchmark((std::string("BM_Aufnahme/") + Name(p)).c_str(), BM_Aufnahme)
        ->Arg(p)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace
