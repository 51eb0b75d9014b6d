// The prediction mode: how long finding a question's answer takes (a look
// ahead from the current step and back, the pause it makes before the
// question), the longest over whole runs of every item at the top speed
// level, where runs get deepest (a question every Abstand steps, answered at
// once). Counters: questions asked, the deepest step, the longest look
// ahead in ms.
//   build/.../bench/bench_vorhersage
// Target: at most 50 ms at any step of any run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "erklaerung/erklaerung.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "vorhersage/vorhersage.h"

namespace {

// Answers every question with its first answer, at once.
class Antworter : public Erklaerung::Zuhoerer {
 public:
  int fragen = 0;
  uint64_t tiefste = 0;
  void Gemeldet(const Erklaerung::Ereignis& e) override {
    if (e.wiederholt) return;
    tiefste = std::max(tiefste, e.schritt);
    if (std::string(e.art->name) != "frage") return;
    ++fragen;
    events::PushKey('1');
  }
};

struct Fall {
  int item;
  const char* auswahl;
  const char* skript;  // after the intro's key
  int sekunden;        // of virtual time
};

void BM_Antwort(benchmark::State& state, Fall f) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "netzlabor_bench_vorhersage";
  fs::create_directories(dir);
  std::string skript = "wait 500\nkey Return\n" + std::string(f.skript) + "wait " +
                       std::to_string(f.sekunden * 1000) + "\n";
  std::vector<std::string> args{"--start", std::to_string(f.item), "--tempo", "11", "--vorhersage",
                                "--data-dir", (dir / "rechtdat").string()};
  if (*f.auswahl) args.insert(args.end(), {"--auswahl", f.auswahl});
  Antworter a;
  for (auto _ : state) {
    Vorhersage::zustand.laengsteSuche = 0;
    a = Antworter{};
    Erklaerung::Anmelden(&a);
    app::RunScript(skript, dir.string(), 1, args);
    Erklaerung::Abmelden(&a);
  }
  state.counters["fragen"] = a.fragen;
  state.counters["schritt"] = static_cast<double>(a.tiefste);
  state.counters["laengste_ms"] = static_cast<double>(Vorhersage::zustand.laengsteSuche) / 1e6;
  fs::remove_all(dir);
}

const Fall kFaelle[] = {
    {5, "", "wait 2000\nkey F2\n", 100},
    {6, "9600,odd,8,2", "wait 2000\nkey F2\n", 100},
    {7, "5", "", 100},
    {8, "4", "", 100},
    {9, "1,4,5,2,3,5", "", 100},
    {10, "hoch", "", 100},
    {11, "", "", 100},
    {12, "", "", 100},
    {13, "", "", 100},
    {14, "60", "", 100},
    {15, "nein", "", 100},
};

int Anmelden() {
  for (const Fall& f : kFaelle)
    benchmark::RegisterBenchmark(("BM_Antwort/" + std::to_string(f.item)).c_str(), BM_Antwort, f)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return 0;
}
const int angemeldet = Anmelden();

}  // namespace
