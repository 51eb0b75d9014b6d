// Headless animation speed of every visualisation at the top speed level,
// with the parameters its selection menu offers first. Reported per
// visualisation: animation steps per second of CPU time, and the longest CPU
// time between two steps (the work of one step: model, drawing, bar poll;
// the fixed pauses a visualisation makes cost nothing headless).
// The ..._streifen runs have the explanation strip listening, as the window
// has: the strip's cost per step is the difference.
//   build/.../bench/bench_visual [--benchmark_filter=Token]
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "visual/conversion/dauadu.h"
#include "tables/tabellen.h"

namespace {

double CpuSekunden() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// What the step hook sees during one run.
struct Messung {
  uint64_t grenze = 0;  // steps after which the run is closed
  uint64_t schritte = 0;
  double letzter = 0;   // CPU time at the previous step, 0 before the first
  double laengster = 0;  // longest CPU time between two steps
  uint64_t ereignisse = 0;  // events reported, nobody listening
};
Messung messung;

void Haken() {
  const double jetzt = CpuSekunden();
  if (messung.letzter > 0) messung.laengster = std::max(messung.laengster, jetzt - messung.letzter);
  messung.letzter = jetzt;
  if (++messung.schritte >= messung.grenze) throw events::ProgramClosed{};
}

// Selection menu k confirmed with its first offer: the script's Return.
void Vorgaben(int16_t k) {
  if (k == 0) return;
  Menue::Init_Auswahl(k);
  int16_t id = k;
  Menue::Auswahlmenue(id);
}

// One run of the visualisation until it has made `grenze` steps or the
// script (a long wait, no input) is used up.
void EinLauf(int punkt, uint64_t grenze, uint64_t virtuelleMs, bool streifen) {
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  // The D/A's first offer is a sample file, which a fresh run has not saved
  // yet; the offer beside it needs none.
  const std::string wahl =
      v.menu == Menue::Lademenue ? "key Right\nkey Return\n" : "key Return\n";
  headless::Session s(std::string(v.menu ? wahl : "") + "wait " +
                          std::to_string(virtuelleMs) + "\n",
                      ".", 1);
  shell::BeginModules();
  for (int i = 0; i < 5; ++i) Menue::Tempo_Taste('+');
  Vorgaben(v.menu);
  messung.grenze = grenze;
  Vgeschw::zustand.haken = Haken;
  if (streifen) Erklaerung::StreifenAnmelden();
  Erklaerung::LaufBeginnen();
  try {
    events::HideMouse();
    if (v.clearScreen) Grafik::LoescheBildschirm();
    v.run();
  } catch (const events::ProgramClosed&) {
  }
  Vgeschw::zustand.haken = nullptr;
  if (streifen) Erklaerung::StreifenAbmelden();
  messung.ereignisse = Erklaerung::Anzahl();
  shell::EndModules();
}

void BM_Visualisierung(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const bool streifen = state.range(1) != 0;
  // The conversions run to their own end (their fixed pauses are long);
  // the others are closed after a fixed number of steps.
  const bool wandlung =
      shell::FindVisualisation(punkt)->eintrag.rubrik == Menue::Signalumwandlung;
  uint64_t schritte = 0, ereignisse = 0;
  double cpu = 0, laengster = 0;
  for (auto _ : state) {
    messung = Messung{};
    const double t0 = CpuSekunden();
    EinLauf(punkt, wandlung ? UINT64_MAX : 5000, wandlung ? 70000 : 3600000, streifen);
    cpu += CpuSekunden() - t0;
    schritte += messung.schritte;
    ereignisse += messung.ereignisse;
    laengster = std::max(laengster, messung.laengster);
  }
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(schritte) / cpu);
  state.counters["max_step_ms"] = benchmark::Counter(laengster * 1000.0);
  state.counters["steps"] = benchmark::Counter(static_cast<double>(schritte));
  state.counters["events_per_step"] =
      benchmark::Counter(static_cast<double>(ereignisse) / static_cast<double>(schritte));
}

// "09_paket" from demos/09_paket.txt.
std::string Name(const shell::Visualisation& v) {
  std::string demo = v.demo;
  size_t slash = demo.rfind('/'), dot = demo.rfind('.');
  return demo.substr(slash + 1, dot - slash - 1);
}

const bool registriert = [] {
  for (const shell::Visualisation& v : shell::Visualisations())
    for (int streifen : {0, 1})
      benchmark::RegisterBenchmark(
          ("BM_Visualisierung/" + Name(v) + (streifen ? "_streifen" : "")).c_str(),
          BM_Visualisierung)
          ->Args({v.item, streifen})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
  return true;
}();

}  // namespace
