// Headless animation speed of every visualisation at the top speed level,
// with the parameters its selection menu offers first. Reported per
// visualisation: animation steps per second of CPU time, and the longest CPU
// time between two steps (the work of one step: model, drawing, bar poll;
// the fixed pauses a visualisation makes cost nothing headless).
//   build/.../bench/bench_visual [--benchmark_filter=Token]
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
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

int16_t HP(int16_t k) { return Menue::Hole_Param(k); }

// Selection menu k confirmed with its first offer: the script's Return.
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

// One run of the visualisation until it has made `grenze` steps or the
// script (a long wait, no input) is used up.
void EinLauf(int punkt, uint64_t grenze, uint64_t virtuelleMs) {
  Visualisierung v = Fuer(punkt);
  headless::Sitzung s(std::string(v.menue ? "key Return\n" : "") + "wait " +
                          std::to_string(virtuelleMs) + "\n",
                      ".", 1);
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Menue::Init_Auswahl(1);
  events::InitEvents();
  for (int i = 0; i < 5; ++i) Menue::Tempo_Taste('+');
  Vorgaben(v.menue);
  messung.grenze = grenze;
  Vgeschw::zustand.haken = Haken;
  Erklaerung::LaufBeginnen();
  try {
    Dienste::HideMouse();
    v.lauf();
  } catch (const events::ProgramClosed&) {
  }
  Vgeschw::zustand.haken = nullptr;
  messung.ereignisse = Erklaerung::Anzahl();
  Dienste::NoSound();
  events::DoneEvents();
  Menue::Ende_menue();
  dauadu::CleaningWoman(true);
  Tabellen::ZerstoereTabellen();
  Grafik::Graf_Zu();
}

void BM_Visualisierung(benchmark::State& state) {
  const int punkt = static_cast<int>(state.range(0));
  // The conversions run to their own end (their fixed pauses are long);
  // the others are closed after a fixed number of steps.
  const bool wandlung = punkt >= 14;
  uint64_t schritte = 0, ereignisse = 0;
  double cpu = 0, laengster = 0;
  for (auto _ : state) {
    messung = Messung{};
    const double t0 = CpuSekunden();
    EinLauf(punkt, wandlung ? UINT64_MAX : 5000, wandlung ? 70000 : 3600000);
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

const char* Name(int punkt) {
  static const char* namen[] = {"05_Synchron",   "06_Asynchron",  "07_Ohnesynchron",
                                "08_Nachricht",  "09_Paket",      "10_Multiplexing",
                                "11_TokenBus",   "12_CSMA_CD",    "13_TokenRing",
                                "14_AnalogDigital", "15_DigitalAnalog"};
  return namen[punkt - 5];
}

const bool registriert = [] {
  for (int p = 5; p <= 15; ++p)
    benchmark::RegisterBenchmark((std::string("BM_Visualisierung/") + Name(p)).c_str(),
                                 BM_Visualisierung)
        ->Arg(p)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  return true;
}();

}  // namespace
