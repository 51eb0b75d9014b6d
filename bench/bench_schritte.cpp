// Stepping back: the time from a step back at step N (a re-run of the set-up,
// then from the nearest checkpoint with the input tape, no delays, no
// frames) until step N - 1 shows again, for every visualisation at the top
// speed level, with what the checkpoints and the tape hold at step N; and
// what the step control (tape and checkpoints) costs a run that is never
// paused.
//   build/.../bench/bench_schritte [--benchmark_filter=Zurueck]
// Targets: one step back from step 500, 10,000, 100,000 and 1,000,000 at most
// 50 ms each (A/D and D/A: from their last step); checkpoints of a run of
// 1,000,000 steps at most 64 MB; the step control at most 1 % of a step.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "platform/headless/headless.h"
#include "shell/schritte.h"
#include "shell/stand.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"

namespace {

double CpuSekunden() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Messung {
  uint64_t von = 0;      // step back at this step (0: never)
  uint64_t grenze = 0;   // without a step back: the run ends after this step
  double start = 0;      // CPU time when the step back was asked for
  double dauer = -1;     // until the step before showed, -1 when it never did
  uint64_t erreicht = 0;  // the highest step the run made
  size_t eintraege = 0;   // bytes on the tape at the last step
  uint64_t gemacht = 0;   // steps made, replayed ones included
  shell::Checkpoints punkte;  // at the step back
};
Messung messung;

void Haken() {
  Vgeschw::Zustand& z = Vgeschw::zustand;
  if (z.schritte > messung.erreicht) messung.erreicht = z.schritte;
  messung.eintraege = events::TapeBytes();
  ++messung.gemacht;
  if (z.ziel != 0 && z.schritte >= z.ziel) {
    messung.dauer = CpuSekunden() - messung.start;
    throw events::ProgramClosed{};
  }
  if (messung.von != 0 && z.schritte == messung.von && z.ziel == 0) {
    messung.punkte = shell::CheckpointInfo();
    messung.start = CpuSekunden();
    throw Vgeschw::Zurueck{messung.von - 1};
  }
  if (messung.grenze != 0 && messung.gemacht >= messung.grenze) throw events::ProgramClosed{};
}

void (*extra)() = nullptr;
void HakenMitExtra() {
  if (extra != nullptr) extra();
  Haken();
}

void Vorgaben(int16_t k) {
  if (k == 0) return;
  Menue::Init_Auswahl(k);
  int16_t id = k;
  Menue::Auswahlmenue(id);
}

// One run at the top speed level, through the shell's stepping (mitBand) or
// the visualisation alone.
void EinLauf(int punkt, bool mitBand) {
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  std::string menue =
      v.menu == Menue::Lademenue ? "key Right\nkey Return\n" : v.menu ? "key Return\n" : "";
  headless::Session s(menue + "wait 36000000\n", ".", 1);
  shell::BeginModules();
  for (int i = 0; i < 5; ++i) Menue::Tempo_Taste('+');
  Vorgaben(v.menu);
  Vgeschw::zustand.haken = HakenMitExtra;
  try {
    events::HideMouse();
    if (v.clearScreen) Grafik::LoescheBildschirm();
    if (mitBand)
      shell::RunStepped(v);
    else
      v.run();
  } catch (const events::ProgramClosed&) {
  }
  Vgeschw::zustand.haken = nullptr;
  shell::EndModules();
}

// The same with a hook of its own before the measuring one.
void EinLaufMit(int punkt, void (*f)()) {
  extra = f;
  EinLauf(punkt, true);
  extra = nullptr;
}

void BM_Zurueck(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const uint64_t von = static_cast<uint64_t>(state.range(1));
  double summe = 0, laengste = 0;
  int laeufe = 0;
  for (auto _ : state) {
    messung = Messung{};
    messung.von = von;
    EinLauf(punkt, true);
    if (messung.dauer < 0) {
      state.SkipWithError(("runs only " + std::to_string(messung.erreicht) + " steps").c_str());
      return;
    }
    summe += messung.dauer;
    laengste = std::max(laengste, messung.dauer);
    ++laeufe;
  }
  state.counters["back_ms"] = benchmark::Counter(summe / laeufe * 1000.0);
  state.counters["back_max_ms"] = benchmark::Counter(laengste * 1000.0);
  state.counters["checkpoints"] = benchmark::Counter(static_cast<double>(messung.punkte.anzahl));
  state.counters["ckpt_MB"] =
      benchmark::Counter(static_cast<double>(messung.punkte.bytes) / (1 << 20));
  state.counters["tape_MB"] =
      benchmark::Counter(static_cast<double>(messung.punkte.band) / (1 << 20));
}

// The same 20000 steps with and without the tape.
void BM_Band(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const bool mitBand = state.range(1) != 0;
  double cpu = 0;
  uint64_t schritte = 0;
  for (auto _ : state) {
    messung = Messung{};
    messung.grenze = 20000;
    const double t0 = CpuSekunden();
    EinLauf(punkt, mitBand);
    cpu += CpuSekunden() - t0;
    schritte += messung.gemacht;
  }
  state.counters["us_per_step"] =
      benchmark::Counter(cpu * 1e6 / static_cast<double>(schritte));
  state.counters["tape_bytes"] = benchmark::Counter(static_cast<double>(messung.eintraege));
}

// One input read with and without recording it (no backend: the read
// itself costs next to nothing, so this is the tape's own price per read).
void BM_Lesen(benchmark::State& state) {
  events::ResetState();
  if (state.range(0) != 0) events::TapeStart();
  uint64_t n = 0;
  for (auto _ : state) {
    // the reads of one bar poll: buttons, then a key
    benchmark::DoNotOptimize(events::MouseButtons());
    benchmark::DoNotOptimize(events::KeyPressed());
    ++n;
  }
  state.counters["ns_per_read"] =
      benchmark::Counter(static_cast<double>(n) * 2, benchmark::Counter::kIsRate |
                                                         benchmark::Counter::kInvert);
  state.counters["tape_bytes"] = benchmark::Counter(static_cast<double>(events::TapeBytes()));
  events::TapeStop();
}
BENCHMARK(BM_Lesen)->Arg(0)->Arg(1);

// What taking a checkpoint costs at step 1000: with an empty template (every
// row coded anew, as the first checkpoint of a run does) and with the
// template of its own frame (no row changed, every row compared).
void BM_Checkpoint(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  static double neu = 0, gleich = 0;
  static int n = 0;
  neu = gleich = 0;
  n = 0;
  static const shell::Visualisation* sv = nullptr;
  sv = &v;
  messung = Messung{};
  Vgeschw::zustand.haken = nullptr;
  for (auto _ : state) {
    messung = Messung{};
    messung.grenze = 1000;
    EinLaufMit(punkt, [] {
      if (Vgeschw::zustand.schritte != 1000) return;
      shell::Vorlage eigen;
      benchmark::DoNotOptimize(shell::Nehmen(*sv, eigen));
      for (int i = 0; i < 50; ++i) {
        shell::Vorlage leer;
        const double t0 = CpuSekunden();
        benchmark::DoNotOptimize(shell::Nehmen(*sv, leer));
        const double t1 = CpuSekunden();
        benchmark::DoNotOptimize(shell::Nehmen(*sv, eigen));
        const double t2 = CpuSekunden();
        neu += t1 - t0;
        gleich += t2 - t1;
        ++n;
      }
    });
  }
  state.counters["fresh_us"] = benchmark::Counter(neu / n * 1e6);
  state.counters["unchanged_us"] = benchmark::Counter(gleich / n * 1e6);
}

std::string Name(const shell::Visualisation& v) {
  std::string demo = v.demo;
  size_t slash = demo.rfind('/'), dot = demo.rfind('.');
  return demo.substr(slash + 1, dot - slash - 1);
}

const bool registriert = [] {
  for (const shell::Visualisation& v : shell::Visualisations()) {
    // A/D and D/A end after their last step at the top speed level.
    // Switching makes 900,000 pauses in its 1,000,000 model steps.
    const std::vector<int> von = v.item == 14   ? std::vector<int>{21}
                                 : v.item == 15 ? std::vector<int>{18}
                                 : v.item == 8 || v.item == 9
                                     ? std::vector<int>{500, 10000, 100000, 900000}
                                     : std::vector<int>{500, 10000, 100000, 1000000};
    for (int n : von)
      benchmark::RegisterBenchmark(("BM_Zurueck/" + Name(v) + "/" + std::to_string(n)).c_str(),
                                   BM_Zurueck)
          ->Args({v.item, n})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(n > 1000 ? 1 : 3);
  }
  for (const shell::Visualisation& v : shell::Visualisations())
    if (shell::HatStand(v))
      benchmark::RegisterBenchmark(("BM_Checkpoint/" + Name(v)).c_str(), BM_Checkpoint)
          ->Arg(v.item)
          ->Iterations(1);
  for (const shell::Visualisation& v : shell::Visualisations())
    for (int band : {0, 1})
      benchmark::RegisterBenchmark(
          ("BM_Band/" + Name(v) + (band ? "/tape" : "/none")).c_str(), BM_Band)
          ->Args({v.item, band})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5);
  return true;
}();

}  // namespace
