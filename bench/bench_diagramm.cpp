// What building the diagram costs: every visualisation headless at the top
// speed level, with the parameters its selection menu offers first. A run
// without any listener gives the CPU time of a step; the same run's events,
// kept, are then built into the figure again and again, which gives the
// figure's CPU time per step, also as a share of a step (on a machine
// shared with other work the two runs' difference alone is mostly noise).
// BM_Lang: the memory of a long run with the figure built as the panel
// builds it (listening, live), each item at the top speed level for a
// million steps (Multiplexing "hoch", also without the figure; A/D and D/A
// whole runs): every 100,000 steps the resident memory, the figure's
// elements (whole, merged, kept open, of all it numbered) and the time of
// one panel redraw.
// BM_Feld: one redraw of the window's panel (320 x 480, following the
// newest steps) of the figure at the run's end, which the window makes at
// most once per presented frame, also as a share of a frame of 60 Hz.
//   build/.../bench/bench_diagramm [--benchmark_filter=Multi]
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "diagramme/diagramm.h"
#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/events/panel.h"
#include "platform/headless/headless.h"
#include "shell/diagrammfeld.h"
#include "shell/shell.h"
#include "shell/visualisations.h"

namespace {

double CpuSekunden() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Messung {
  uint64_t grenze = 0;
  uint64_t schritte = 0;
};
Messung messung;

// The curve of BM_Lang, when asked for.
bool kurve = false;

double ResidentMb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char zeile[256];
  long kb = 0;
  while (std::fgets(zeile, sizeof zeile, f) != nullptr)
    if (std::sscanf(zeile, "VmRSS: %ld", &kb) == 1) break;
  std::fclose(f);
  return static_cast<double>(kb) / 1024.0;
}

void Haken() {
  if (++messung.schritte >= messung.grenze) throw events::ProgramClosed{};
  if (kurve && messung.schritte % 100000 == 0) {
    std::size_t whole = 0, merged = 0, open = 0, numbered = 0;
    double redraw = 0;
    if (Diagramme::Aktiv()) {
      const Diagramme::Figur& f = Diagramme::Aktuell();
      whole = f.elemente.size();
      numbered = f.Zahl();
      merged = f.verdichtet.size();
      open = f.gehalten.size();
      // One redraw of the panel as the window makes it.
      const Diagramme::Ansicht a = shell::FeldAnsicht(events::PanelW, events::PanelH);
      const double t0 = CpuSekunden();
      Diagramme::Raster r;
      Diagramme::Zeichnen(f, Diagramme::Auslegen(f, a), r);
      redraw = (CpuSekunden() - t0) * 1e6;
    }
    std::printf(
        "  step %8llu  resident %7.1f MB  elements whole %6zu merged %6zu kept %4zu"
        " of %zu, panel redraw %.0f us\n",
        static_cast<unsigned long long>(messung.schritte), ResidentMb(), whole, merged, open,
        numbered, redraw);
    std::fflush(stdout);
  }
}

// The selection menu's first offer, or the values given (as --auswahl).
std::string auswahl;

void Vorgaben(int16_t k) {
  if (k == 0) return;
  Menue::Init_Auswahl(k);
  std::vector<int16_t> punkte;
  std::string fehler;
  if (!auswahl.empty() && Menue::Lies_Auswahl(k, auswahl, punkte, fehler)) {
    Menue::Setze_Auswahl(k, punkte);
    return;
  }
  int16_t id = k;
  Menue::Auswahlmenue(id);
}

// Keeps the run's events.
class Sammler : public Erklaerung::Zuhoerer {
 public:
  std::vector<Erklaerung::Ereignis> e;
  void Gemeldet(const Erklaerung::Ereignis& x) override { e.push_back(x); }
};
Sammler sammler;

// One run until `grenze` steps; its events kept when asked.
void EinLauf(int punkt, uint64_t grenze, uint64_t virtuelleMs, bool sammeln) {
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  const std::string wahl = punkt == 15 ? "key Right\nkey Return\n" : "key Return\n";
  headless::Session s(
      std::string(v.menu ? wahl : "") + "wait " + std::to_string(virtuelleMs) + "\n", ".", 1);
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Menue::Init_Auswahl(1);
  events::InitEvents();
  for (int i = 0; i < 5; ++i) Menue::Tempo_Taste('+');
  Vorgaben(v.menu);
  messung.grenze = grenze;
  Vgeschw::zustand.haken = Haken;
  if (sammeln) {
    sammler.e.clear();
    Erklaerung::Anmelden(&sammler);
  }
  Erklaerung::LaufBeginnen();
  try {
    events::HideMouse();
    if (v.clearScreen) Grafik::LoescheBildschirm();
    v.run();
  } catch (const events::ProgramClosed&) {}
  Vgeschw::zustand.haken = nullptr;
  if (sammeln) Erklaerung::Abmelden(&sammler);
  shell::EndModules();
}

void BM_Diagramm(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const bool wandlung = punkt >= 14;
  const uint64_t grenze = wandlung ? UINT64_MAX : 20000, ms = wandlung ? 70000 : 3600000;
  messung = Messung{};
  double t0 = CpuSekunden();
  EinLauf(punkt, grenze, ms, false);
  const double schritt = (CpuSekunden() - t0) / static_cast<double>(messung.schritte);
  messung = Messung{};
  EinLauf(punkt, grenze, ms, true);
  const uint64_t schritte = messung.schritte;
  double bauen = 0;
  size_t elemente = 0;
  for (auto _ : state) {
    t0 = CpuSekunden();
    const Diagramme::Figur f = Diagramme::Aus(punkt, sammler.e, schritte);
    bauen += CpuSekunden() - t0;
    elemente = f.Groesse();
  }
  const double proSchritt =
      bauen / static_cast<double>(state.iterations()) / static_cast<double>(schritte);
  state.counters["us_per_step"] = benchmark::Counter(schritt * 1e6);
  state.counters["us_diagram_per_step"] = benchmark::Counter(proSchritt * 1e6);
  state.counters["cost_percent"] = benchmark::Counter(proSchritt / schritt * 100.0);
  state.counters["events_per_step"] =
      benchmark::Counter(static_cast<double>(sammler.e.size()) / static_cast<double>(schritte));
  state.counters["elements_per_step"] =
      benchmark::Counter(static_cast<double>(elemente) / static_cast<double>(schritte));
}

void BM_Lang(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const bool figur = state.range(1) != 0;
  const bool wandlung = punkt >= 14;
  for (auto _ : state) {
    std::printf("%s\n", figur ? "with the figure:" : "without it:");
    messung = Messung{};
    kurve = true;
    if (figur) {
      Diagramme::LaufVorbereiten(punkt, "", "");
      Diagramme::Anfordern();
    }
    if (punkt == 10) auswahl = "hoch";
    EinLauf(punkt, wandlung ? UINT64_MAX : 1000000, wandlung ? 70000 : 100000000, false);
    auswahl.clear();
    if (figur) {
      const Diagramme::Figur& f = Diagramme::Aktuell();
      std::printf("  end at step %llu: elements %zu of %zu, lanes %zu\n",
                  static_cast<unsigned long long>(messung.schritte), f.Groesse(), f.Zahl(),
                  f.bahnen.size());
      Diagramme::Freigeben();
    }
    kurve = false;
  }
  state.counters["resident_MB"] = benchmark::Counter(ResidentMb());
}

void BM_Feld(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  const bool wandlung = punkt >= 14;
  messung = Messung{};
  EinLauf(punkt, wandlung ? UINT64_MAX : 20000, wandlung ? 70000 : 3600000, true);
  const Diagramme::Figur f = Diagramme::Aus(punkt, sammler.e, messung.schritte);
  const Diagramme::Ansicht a = shell::FeldAnsicht(events::PanelW, events::PanelH);
  double zeit = 0;
  for (auto _ : state) {
    const double t0 = CpuSekunden();
    Diagramme::Raster r;
    Diagramme::Zeichnen(f, Diagramme::Auslegen(f, a), r);
    zeit += CpuSekunden() - t0;
    benchmark::DoNotOptimize(r.pixel.data());
  }
  const double proBild = zeit / static_cast<double>(state.iterations());
  state.counters["us_per_redraw"] = benchmark::Counter(proBild * 1e6);
  state.counters["frame_percent"] = benchmark::Counter(proBild / (1.0 / 60.0) * 100.0);
  state.counters["elements"] = benchmark::Counter(static_cast<double>(f.Groesse()));
}

std::string Name(const shell::Visualisation& v) {
  std::string demo = v.demo;
  size_t slash = demo.rfind('/'), dot = demo.rfind('.');
  return demo.substr(slash + 1, dot - slash - 1);
}

const bool registriert = [] {
  for (const shell::Visualisation& v : shell::Visualisations())
    benchmark::RegisterBenchmark(("BM_Diagramm/" + Name(v)).c_str(), BM_Diagramm)
        ->Arg(v.item)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
  for (const shell::Visualisation& v : shell::Visualisations()) {
    auto* b = benchmark::RegisterBenchmark(("BM_Lang/" + Name(v)).c_str(), BM_Lang);
    if (v.item == 10) b->Args({v.item, 0});
    b->Args({v.item, 1})->Unit(benchmark::kSecond)->Iterations(1);
  }
  for (const shell::Visualisation& v : shell::Visualisations())
    benchmark::RegisterBenchmark(("BM_Feld/" + Name(v)).c_str(), BM_Feld)
        ->Arg(v.item)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(200);
  return true;
}();

}  // namespace
