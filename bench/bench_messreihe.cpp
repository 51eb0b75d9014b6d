// Measured series: the CPU time of a whole series, its own process and the
// children of its runs together, and the memory of the series' process over
// many runs (it keeps only the numbers each run sends back).
//   build/.../bench/bench_messreihe [--benchmark_filter=Ohnesynchron]
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "messreihe/messreihe.h"

namespace {

double Cpu(int wer) {
  rusage u{};
  getrusage(wer, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double CpuAlle() { return Cpu(RUSAGE_SELF) + Cpu(RUSAGE_CHILDREN); }

// Resident memory of this process now, in kB.
long RssKb() {
  long seiten = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &seiten, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long KindMaxRssKb() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_maxrss;
}

// The series of unequal clocks over its 16 clock differences, 10 seeds each
// (160 runs, each to its fifth slip), on every core.
void BM_Ohnesynchron(benchmark::State& state) {
  Messreihe::Auftrag a;
  a.item = 7;
  a.variiere = 1;
  a.laeufe = 10;
  const int jobs = static_cast<int>(state.range(0));
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = CpuAlle();
    const Messreihe::Reihe r = Messreihe::Ausfuehren(a, jobs, nullptr);
    benchmark::DoNotOptimize(r.ergebnisse.data());
    cpu += CpuAlle() - t0;
  }
  state.counters["cpu_s_per_series"] =
      benchmark::Counter(cpu / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Ohnesynchron)
    ->Arg(1)
    ->Arg(Messreihe::Kerne())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// 1,000 runs of the A/D conversion (12 sample counts, 84 seeds each): the
// series' own memory after 10, 100 and 1,000 runs.
void BM_TausendLaeufe(benchmark::State& state) {
  Messreihe::Auftrag a;
  a.item = 14;
  a.variiere = 1;
  a.laeufe = 84;
  long bei10 = 0, bei100 = 0, bei1000 = 0;
  for (auto _ : state) {
    Messreihe::Reihe r = Messreihe::Ausfuehren(a, Messreihe::Kerne(), [&](size_t fertig, size_t) {
      if (fertig == 10) bei10 = RssKb();
      if (fertig == 100) bei100 = RssKb();
      if (fertig == 1000) bei1000 = RssKb();
    });
    benchmark::DoNotOptimize(r.ergebnisse.data());
  }
  state.counters["rss_kb_at_10"] = benchmark::Counter(static_cast<double>(bei10));
  state.counters["rss_kb_at_100"] = benchmark::Counter(static_cast<double>(bei100));
  state.counters["rss_kb_at_1000"] = benchmark::Counter(static_cast<double>(bei1000));
  state.counters["run_max_rss_kb"] = benchmark::Counter(static_cast<double>(KindMaxRssKb()));
}
BENCHMARK(BM_TausendLaeufe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
