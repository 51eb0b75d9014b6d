// Switching: the step engine alone, and whole headless runs up to the step
// limit of 1,000,000. Built with the sanitizers, the long runs are the leak
// check for the unit records: every run must end with none left.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "graphics/grafik.h"
#include "pacing/vgeschw.h"
#include "platform/headless/headless.h"
#include "visual/switching/netz.h"
#include "visual/switching/vermitt.h"

namespace {

using namespace Vermitt;

void Pruefen(benchmark::State& state, int32_t schritte) {
  if (!zustand.einheiten.empty() || zustand.Unterwegs != nullptr) {
    state.SkipWithError("unit records left after the run");
    return;
  }
  if (zustand.schritt != schritte) state.SkipWithError("run ended before its last step");
  state.counters["steps"] = zustand.schritt;
  state.counters["delivered"] = static_cast<double>(zustand.geliefert.size());
}

// The engine without the screen; streams 3 to 2 and 4 to 1, whose last
// packets are refused for ever.
void BM_Modellschritte(benchmark::State& state) {
  const int32_t schritte = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    zustand.Paketmodus = true;
    zustand.Sender1 = 3;
    zustand.Sender2 = 4;
    Lauf_Aufbauen(false, 0, 3, 2, 5, 4, 1, 5);
    for (int32_t i = 0; i < schritte; ++i) Modellschritt();
    benchmark::DoNotOptimize(zustand.Unterwegs);
  }
  state.SetItemsProcessed(state.iterations() * schritte);
  Lauf_Beginnen();
}
BENCHMARK(BM_Modellschritte)->Arg(10000)->Arg(Hoechstschritte)->Unit(benchmark::kMillisecond);

// A whole run at the top speed until the step limit ends it.
template <typename F>
void Ganzer_Lauf(benchmark::State& state, F lauf) {
  for (auto _ : state) {
    headless::Session s("wait 100000000\n", ".");
    Grafik::Graf_Auf();
    Vgeschw::zustand.stufe = 11;
    lauf();
    Grafik::Graf_Zu();
    Vgeschw::Init_Zeit();
  }
  Pruefen(state, Hoechstschritte);
}

void BM_Paketvermittlung_Lauf(benchmark::State& state) {
  // 3 to 2 and 4 to 1, five packets each: refusals for the whole run.
  Ganzer_Lauf(state, [] { Paket_Vermitt(10, 13, 20, 24, 26, 34); });
}
BENCHMARK(BM_Paketvermittlung_Lauf)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Nachrichtenvermittlung_Lauf(benchmark::State& state) {
  Ganzer_Lauf(state, [] { Nach_Vermitt(5); });
}
BENCHMARK(BM_Nachrichtenvermittlung_Lauf)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
