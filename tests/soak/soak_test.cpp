// Soak: every visualisation under a storm of random keys and clicks, at the
// default and at the top speed level, through its real selection menus,
// stepping and stepping back in its pauses. The
// storm never ends the program itself: a visualisation left with Esc and a
// selection menu left with Esc are simply entered again, so the whole script
// is spent in the visualisation's own loops. Each run must end exactly when
// its script is used up, with everything freed (LeakSanitizer checks that in
// the sanitizer build).
//
// Short by default, for CI. NETZLABOR_SOAK_STEPS=N asks for N animation steps
// in all, spread evenly over the 22 runs (scripts/soak.sh does that);
// NETZLABOR_SOAK_SEED=S starts the scripts' seeds at S. The script being run
// is written to soak-<item>-<level>.txt below test-output/soak first, so a
// crash leaves its reproducer behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "platform/headless/headless.h"
#include "shell/schritte.h"
#include "shell/shell.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"
#include "shell/visualisations.h"

namespace fs = std::filesystem;

namespace {

uint64_t EnvZahl(const char* name, uint64_t standard) {
  const char* w = std::getenv(name);
  if (!w || !*w) return standard;
  return std::strtoull(w, nullptr, 10);
}

// Portable draws: mt19937 is the same everywhere, the distributions are not.
struct Wuerfel {
  std::mt19937 g;
  explicit Wuerfel(uint32_t seed) : g(seed) {}
  uint32_t operator()(uint32_t n) { return static_cast<uint32_t>(g() % n); }
};

// A storm of random input over about dauerMs of virtual time. At the top
// level every "-" is followed by a "+", so the level stays at 11 but both
// keys are exercised.
std::string Sturm(uint32_t seed, bool oben, uint64_t dauerMs) {
  // Weighted so that the animations run most of the time: Esc is rare, and
  // Return soon starts the next pass from a selection menu.
  struct Ereignis {
    const char* taste;  // nullptr for a click
    uint32_t gewicht;
  };
  static const Ereignis ereignisse[] = {
      {"+", 3},    {"-", 3},     {"F2", 4},   {"F3", 3},   {"F4", 3},    {"Esc", 1},
      {"Tab", 2},  {"Up", 2},    {"Down", 2}, {"Left", 2}, {"Right", 3}, {"Return", 4},
      {"Home", 1}, {",", 1},     {".", 1},    {nullptr, 6}};
  uint32_t summe = 0;
  for (const Ereignis& e : ereignisse) summe += e.gewicht;
  Wuerfel w(seed);
  std::ostringstream s;
  // The first offer of the selection menu first, so that every run starts
  // its visualisation at least once.
  s << "wait 200\nkey Return\n";
  uint64_t t = 200;
  while (t < dauerMs) {
    uint32_t warte = w(10) < 7 ? w(400) : w(3000);
    s << "wait " << warte << "\n";
    t += warte;
    uint32_t r = w(summe);
    const Ereignis* e = ereignisse;
    while (r >= e->gewicht) r -= (e++)->gewicht;
    if (e->taste) {
      s << "key " << e->taste << "\n";
      if (oben && e->taste[0] == '-') s << "key +\n";
    } else if (w(3) == 0) {
      // A click on the bar's row, where the buttons are.
      s << "click " << w(640) << " " << 408 + w(48) << "\n";
    } else {
      s << "click " << w(640) << " " << w(480) << "\n";
    }
  }
  return s.str();
}

// The shell's dispatch for one item of its table, without a way back to the
// main menu: Esc in the selection menu just opens it anew.
[[noreturn]] void Visualisierung(int16_t punkt) {
  const shell::Visualisation* v = shell::FindVisualisation(punkt);
  for (;;) {
    if (v->menu != 0) {
      Menue::Init_Auswahl(v->menu);
      int16_t id = v->menu;
      Menue::Auswahlmenue(id);
      if (id != 1) continue;
    }
    events::HideMouse();
    if (v->clearScreen) Grafik::LoescheBildschirm();
    shell::RunStepped(*v);
    events::ShowMouse();
    if (v->after != nullptr) v->after();
  }
}

// Sample files for the replays: three good ones of different lengths, one of
// odd length and one too short, so refusals are part of the storm too.
void Beispieldateien(const fs::path& verzeichnis) {
  fs::create_directories(verzeichnis);
  auto schreib = [&](int nr, int proben, bool ungerade) {
    std::ofstream out(verzeichnis / ("Datei" + std::to_string(nr)), std::ios::binary);
    for (int i = 0; i < 12 + proben; ++i) {
      int16_t v = static_cast<int16_t>(120 + (i * 37) % 160);
      out.put(static_cast<char>(v & 0xFF));
      out.put(static_cast<char>(v >> 8));
    }
    if (ungerade) out.put('x');
  };
  schreib(1, 5, false);
  schreib(2, 30, false);
  schreib(3, 60, false);
  schreib(4, 10, true);
  schreib(5, 0, false);
}

// Steps of all runs: the counter starts again with every run. Every live
// step keeps a hash of its picture; a step replayed after a step back must
// show the same picture again.
uint64_t alleSchritte = 0;
std::map<uint64_t, size_t> bildJeSchritt;
uint64_t wiederholteSchritte = 0;
void Zaehle() {
  ++alleSchritte;
  const std::string_view bild(reinterpret_cast<const char*>(bgi::FrameBuffer()),
                              static_cast<size_t>(bgi::FrameWidth()) * bgi::FrameHeight());
  const size_t h = std::hash<std::string_view>{}(bild);
  const uint64_t n = Vgeschw::zustand.schritte;
  if (events::Tape() == events::TapeMode::Record) {
    bildJeSchritt[n] = h;
  } else if (events::Replaying()) {
    ++wiederholteSchritte;
    auto f = bildJeSchritt.find(n);
    EXPECT_TRUE(f != bildJeSchritt.end() && f->second == h) << "step " << n << " replayed";
  }
}

struct Ergebnis {
  uint64_t schritte = 0;
  bool skriptVerbraucht = false;
  uint64_t jetzt = 0, ende = 0;
};

// One run: the same start-up as the shell, the speed level, then the storm.
Ergebnis Lauf(int16_t punkt, bool oben, const std::string& skript, const fs::path& dir) {
  Ergebnis e;
  headless::Script geparst;
  headless::ScriptError fehler;
  EXPECT_TRUE(headless::ParseScript(skript, geparst, fehler)) << fehler.message;
  e.ende = geparst.end;

  headless::Session s(skript, dir.string(), 1);
  Beispieldateien(dir / "rechtdat");
  dauadu::SetzeDatenVerzeichnis((dir / "rechtdat").string());
  shell::BeginModules();
  if (oben)
    for (int i = 0; i < 5; ++i) Menue::Tempo_Taste('+');
  EXPECT_EQ(Vgeschw::zustand.stufe, oben ? 11 : 6);
  alleSchritte = 0;
  bildJeSchritt.clear();
  Vgeschw::zustand.haken = Zaehle;
  bool geschlossen = false;
  try {
    Visualisierung(punkt);
  } catch (const events::ProgramClosed&) {
    geschlossen = true;
  }
  EXPECT_TRUE(geschlossen);
  Vgeschw::zustand.haken = nullptr;
  e.schritte = alleSchritte;
  e.skriptVerbraucht = s.backend().ScriptDone();
  e.jetzt = s.backend().Now();
  shell::EndModules();
  return e;
}

struct Fall {
  int16_t punkt;
  bool oben;
};

class Soak : public ::testing::TestWithParam<Fall> {};

TEST_P(Soak, StormOfKeysAndClicksRunsToTheScriptsEnd) {
  const Fall f = GetParam();
  // 22 runs; the short CI version asks for a few hundred steps each.
  const uint64_t ziel = std::max<uint64_t>(1, EnvZahl("NETZLABOR_SOAK_STEPS", 0) / 22);
  const bool lang = EnvZahl("NETZLABOR_SOAK_STEPS", 0) > 0;
  const uint32_t seed0 =
      static_cast<uint32_t>(EnvZahl("NETZLABOR_SOAK_SEED", 1) * 100 + f.punkt * 2 + f.oben);
  fs::path dir = fs::path(NL_BINARY_DIR) / "test-output" / "soak" /
                 (std::to_string(f.punkt) + (f.oben ? "-oben" : "-normal"));
  fs::create_directories(dir);

  uint64_t schritte = 0;
  int laeufe = 0;
  wiederholteSchritte = 0;
  for (uint32_t seed = seed0;; seed += 10000) {
    // Short runs: at the top level a few seconds of virtual time already
    // make thousands of steps.
    const std::string skript = Sturm(seed, f.oben, lang ? 300000 : f.oben ? 8000 : 60000);
    const fs::path repro =
        dir / ("soak-" + std::to_string(f.punkt) + "-" + (f.oben ? "11" : "6") + ".txt");
    { std::ofstream(repro) << "# seed " << seed << "\n" << skript; }
    Ergebnis e = Lauf(f.punkt, f.oben, skript, dir);
    ++laeufe;
    EXPECT_TRUE(e.skriptVerbraucht) << "seed " << seed;
    // The last wait has passed, and not much more: the run ended with its
    // script (a visualisation may finish one fixed pause first).
    EXPECT_GE(e.jetzt, e.ende) << "seed " << seed;
    EXPECT_LE(e.jetzt, e.ende + 5000) << "seed " << seed;
    EXPECT_GT(e.schritte, 0u) << "seed " << seed;
    schritte += e.schritte;
    if (::testing::Test::HasFailure() || !lang || schritte >= ziel) break;
  }
  RecordProperty("steps", std::to_string(schritte));
  std::printf("soak item %d level %d: %llu steps in %d runs, %llu replayed\n", f.punkt,
              f.oben ? 11 : 6, static_cast<unsigned long long>(schritte), laeufe,
              static_cast<unsigned long long>(wiederholteSchritte));
}

std::vector<Fall> Faelle() {
  std::vector<Fall> v;
  for (const shell::Visualisation& vis : shell::Visualisations()) {
    v.push_back({static_cast<int16_t>(vis.item), false});
    v.push_back({static_cast<int16_t>(vis.item), true});
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Alle, Soak, ::testing::ValuesIn(Faelle()),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return "Punkt" + std::to_string(i.param.punkt) +
                                  (i.param.oben ? "_Stufe11" : "_Stufe6");
                         });

}  // namespace
