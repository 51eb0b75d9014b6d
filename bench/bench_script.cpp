// Headless scripts: parsing a script of the largest size, and a run whose
// virtual time is far longer than its work.
//   build/.../bench/bench_script
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "platform/events/events.h"
#include "platform/headless/headless.h"

namespace {

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// A script of "key a" lines just under the size limit: the parsed list
// should stay a small multiple of the text.
void BM_ParseLargestScript(benchmark::State& state) {
  std::string text;
  while (text.size() + 6 <= headless::MaxScriptBytes) text += "key a\n";
  size_t commands = 0;
  for (auto _ : state) {
    headless::Script script;
    headless::ScriptError error;
    benchmark::DoNotOptimize(headless::ParseScript(text, script, error));
    commands = script.commands.size();
  }
  state.counters["commands"] = benchmark::Counter(static_cast<double>(commands));
  state.counters["bytes_per_command"] =
      benchmark::Counter(static_cast<double>(sizeof(headless::Command)));
  state.counters["peak_rss_mb"] = benchmark::Counter(static_cast<double>(PeakKb()) / 1024.0);
}
BENCHMARK(BM_ParseLargestScript)->Unit(benchmark::kMillisecond)->Iterations(3);

// A blocking key read across ten waits of 10^9 ms each: the clock jumps, so
// this costs microseconds, not minutes.
void BM_LongWaits(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "wait 1000000000\nkey a\n";
  for (auto _ : state) {
    headless::Session s(text);
    events::InitEvents();
    try {
      for (;;) events::ReadKey();
    } catch (const events::ProgramClosed&) {
    }
    events::DoneEvents();
  }
}
BENCHMARK(BM_LongWaits)->Unit(benchmark::kMicrosecond);

}  // namespace
