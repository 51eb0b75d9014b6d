// The cost of reporting an event: nobody listening, the strip's sentence,
// and a line of the event file.
//   build/.../bench/bench_erklaerung
#include <benchmark/benchmark.h>

#include <string>

#include "erklaerung/erklaerung.h"

namespace {

// Times one and the same event, reported through Melde, in three setups: nobody registered, a
// strip callback registered, and the event file open. Every benchmark calls LaufBeginnen on both
// sides of its loop, and undoes its own callback or file before the second call.
constexpr Erklaerung::Art kArt{"zugestellt", "{ort} erhält {einheit} {nr} von Station {quelle}"};

void Melde() {
  using Erklaerung::Text;
  using Erklaerung::Zahl;
  Erklaerung::Melden(kArt, {Zahl("knoten", 4), Text("ort", "Station 4"), Text("einheit", "Paket"),
                            Zahl("nr", 3), Zahl("quelle", 1), Zahl("ziel", 4)});
}

// Outside a run with nobody listening: nothing is kept, nothing looked up.
void BM_MeldenOhneLauf(benchmark::State& state) {
  Erklaerung::LaufBeenden();
  for (auto _ : state) Melde();
}
BENCHMARK(BM_MeldenOhneLauf);

void BM_MeldenOhneZuhoerer(benchmark::State& state) {
  Erklaerung::LaufBeginnen();
  for (auto _ : state) Melde();
  Erklaerung::LaufBeginnen();
}
BENCHMARK(BM_MeldenOhneZuhoerer);

void BM_MeldenMitStreifen(benchmark::State& state) {
  Erklaerung::LaufBeginnen();
  Erklaerung::StreifenAnmelden();
  for (auto _ : state) Melde();
  Erklaerung::StreifenAbmelden();
  Erklaerung::LaufBeginnen();
}
BENCHMARK(BM_MeldenMitStreifen);

void BM_MeldenInDieDatei(benchmark::State& state) {
  Erklaerung::LaufBeginnen();
  std::string fehler;
  // Writes to /dev/null are discarded, so disk speed stays out of the figure. After SkipWithError
  // the loop below runs no iterations.
  if (!Erklaerung::OeffneJsonDatei("/dev/null", fehler)) state.SkipWithError(fehler.c_str());
  for (auto _ : state) Melde();
  Erklaerung::SchliesseJsonDatei();
  Erklaerung::LaufBeginnen();
}
BENCHMARK(BM_MeldenInDieDatei);

}  // namespace
