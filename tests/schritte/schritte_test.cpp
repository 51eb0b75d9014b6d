// Stepping through a visualisation's run: Right in the pause goes one step
// on, Left one step back and Home to the first step. Every picture a pause
// shows after such keys must be, bit for bit, the picture an uninterrupted
// run of the same script shows at that step.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "app/headless_run.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/headless/headless.h"
#include "shell/schritte.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "support/module.h"
#include "support/support.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"

namespace {

using Bild = std::vector<uint8_t>;

Bild Jetzt() {
  const uint8_t* fb = bgi::FrameBuffer();
  return Bild(fb, fb + static_cast<size_t>(bgi::FrameWidth()) * bgi::FrameHeight());
}

// What the step hook sees: every step's picture of an uninterrupted run, or
// the pictures the pauses of a stepped run show (the hook runs just before a
// Warte_Zeit pauses, so the picture is the paused one).
struct Aufnahme {
  bool alle = false;
  uint64_t grenze = 0;  // an uninterrupted run ends after this step
  std::map<uint64_t, Bild> schritte;
  std::vector<std::pair<uint64_t, Bild>> pausen;
  std::map<uint64_t, std::string> ereignisse;  // the event list at each step / pause
};

// The event list as the strip and the page would show it, without the mark
// of a replay.
std::string Ereignisliste() {
  std::string s;
  for (const Erklaerung::Ereignis& e : Erklaerung::Ereignisse())
    s += std::to_string(e.schritt) + " " + Erklaerung::Satz(e) + "\n";
  return s;
}
Aufnahme aufnahme;

void Haken() {
  Vgeschw::Zustand& z = Vgeschw::zustand;
  if (aufnahme.alle) {
    aufnahme.schritte[z.schritte] = Jetzt();
    aufnahme.ereignisse[z.schritte] = Ereignisliste();
    if (z.schritte >= aufnahme.grenze) throw events::ProgramClosed{};
    return;
  }
  const bool pausiert = z.einzel || (z.ziel != 0 && z.schritte >= z.ziel);
  if (!pausiert) return;
  aufnahme.pausen.emplace_back(z.schritte, Jetzt());
  const std::string liste = Ereignisliste();
  auto [e, neu] = aufnahme.ereignisse.emplace(z.schritte, liste);
  EXPECT_EQ(e->second, liste) << "the events up to step " << z.schritte << " changed";
}

// The shell's start-up and one run of the visualisation through its first
// menu offer (the script's first Return), until the script is used up.
// True when the run ended by itself before the script did.
bool Lauf(int punkt, const std::string& skript) {
  testsupport::ResetModules();
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  const auto dir = testsupport::FreshDir("schritte", std::to_string(punkt));
  headless::Session s(skript, dir.string(), 1);
  dauadu::SetzeDatenVerzeichnis((dir / "rechtdat").string());
  shell::BeginModules();
  Vgeschw::zustand.haken = Haken;
  bool beendet = false;
  try {
    if (v.menu != 0) {
      Menue::Init_Auswahl(v.menu);
      int16_t id = v.menu;
      Menue::Auswahlmenue(id);
    }
    events::HideMouse();
    if (v.clearScreen) Grafik::LoescheBildschirm();
    shell::RunStepped(v);
    beendet = true;
  } catch (const events::ProgramClosed&) {
  }
  Vgeschw::zustand.haken = nullptr;
  shell::EndModules();
  return beendet;
}

std::map<uint64_t, Bild> Ununterbrochen(int punkt, const std::string& vorspann, uint64_t bis) {
  aufnahme = Aufnahme{};
  aufnahme.alle = true;
  aufnahme.grenze = bis;
  Lauf(punkt, vorspann + "wait 600000\n");
  EXPECT_GE(aufnahme.schritte.size(), bis) << "the run ended before step " << bis;
  return std::move(aufnahme.schritte);
}

// The pauses of a run that steps, with the event lists they found.
struct Gestuft {
  std::vector<std::pair<uint64_t, Bild>> pausen;
  std::map<uint64_t, std::string> ereignisse;
};
Gestuft Stufen(int punkt, const std::string& skript) {
  aufnahme = Aufnahme{};
  Lauf(punkt, skript);
  return Gestuft{std::move(aufnahme.pausen), std::move(aufnahme.ereignisse)};
}

std::vector<uint64_t> Schrittfolge(const Gestuft& g) {
  std::vector<uint64_t> v;
  for (const auto& p : g.pausen) v.push_back(p.first);
  return v;
}

std::string Tasten(const char* taste, int n, int abstand) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "key " + std::string(taste) + "\nwait " + std::to_string(abstand) + "\n";
  return s;
}

// Every pause's picture equals the one that step showed first, and up to
// step bis the uninterrupted run's.
void Vergleiche(const std::vector<std::pair<uint64_t, Bild>>& pausen,
                const std::map<uint64_t, Bild>& frisch, uint64_t bis) {
  std::map<uint64_t, const Bild*> zuerst;
  for (const auto& [schritt, bild] : pausen) {
    auto [z, neu] = zuerst.emplace(schritt, &bild);
    if (!neu) {
      EXPECT_TRUE(bild == *z->second) << "step " << schritt << " again";
    }
    if (schritt > bis) continue;
    auto f = frisch.find(schritt);
    ASSERT_NE(f, frisch.end()) << "step " << schritt;
    EXPECT_TRUE(bild == f->second) << "step " << schritt;
  }
}

struct Fall {
  int punkt;
  const char* menue;  // the keys that start the run from its selection menu
  const char* vorher;  // keys of the running visualisation before the pause
  // Seeds from the clock while it runs, so that time spent paused changes
  // what comes after: the steps after the pause are compared among themselves.
  bool uhr = false;
};

class Schritte : public ::testing::TestWithParam<Fall> {};

// Pause, k steps on, k back, k on again; the steps are those of the
// keys and every picture is the uninterrupted run's.
TEST_P(Schritte, OnBackAndOnShowTheUninterruptedRunsPictures) {
  const Fall f = GetParam();
  const std::string vorspann = std::string("wait 200\n") + f.menue + "wait 1000\n" + f.vorher;
  constexpr int k = 3;
  const Gestuft g = Stufen(f.punkt, vorspann + "key F3\nwait 3000\n" + Tasten("Right", k, 3000) +
                                        Tasten("Left", k, 3000) + Tasten("Right", k, 3000));
  // F3 pauses at a step: the one whose picture it shows. Where the bar poll
  // lies inside a step, that is the next Warte_Zeit, and the hook sees it.
  const bool f3AmSchritt = g.pausen.size() == 3u * k + 1;
  const std::vector<std::pair<uint64_t, Bild>> pausen(g.pausen.begin() + (f3AmSchritt ? 1 : 0),
                                                      g.pausen.end());
  ASSERT_EQ(pausen.size(), 3u * k);
  const uint64_t p = pausen[0].first - 1;  // the step the F3 pause showed
  ASSERT_GE(p, 1u);
  if (f3AmSchritt) {
    EXPECT_EQ(g.pausen[0].first, p);
  }
  const uint64_t erwartet[3 * k] = {p + 1, p + 2, p + 3, p + 2, p + 1, p, p + 1, p + 2, p + 3};
  for (int i = 0; i < 3 * k; ++i) EXPECT_EQ(pausen[i].first, erwartet[i]) << "pause " << i;
  const auto frisch = Ununterbrochen(f.punkt, vorspann, p + k);
  const uint64_t bis = f.uhr ? p : p + k;
  Vergleiche(g.pausen, frisch, bis);
  for (const auto& [schritt, liste] : g.ereignisse) {
    if (schritt <= bis) {
      EXPECT_EQ(liste, aufnahme.ereignisse[schritt]) << "events, step " << schritt;
    }
  }
}

const char* const ret = "key Return\n";
const char* const dreiSekunden = "wait 3000\n";

std::vector<Fall> Faelle() {
  return {{5, "", dreiSekunden},
          // F2 and F4 are read while it runs: a replay must read them at the same steps.
          {5, "", "wait 1200\nkey F2\nwait 900\nkey F4\nwait 900\n"},
          {6, ret, dreiSekunden},
          {7, ret, dreiSekunden},
          {8, ret, dreiSekunden},
          {9, ret, dreiSekunden},
          {10, ret, dreiSekunden, true},
          {11, "", dreiSekunden},
          {12, "", dreiSekunden},
          {13, "", dreiSekunden},
          {14, ret, dreiSekunden},
          {15, "key Right\nwait 300\nkey Return\n", dreiSekunden}};
}

INSTANTIATE_TEST_SUITE_P(Alle, Schritte, ::testing::ValuesIn(Faelle()),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return "Punkt" + std::to_string(i.param.punkt) +
                                  (i.param.vorher == dreiSekunden ? "" : "_MitTasten");
                         });

// Paket, paused after a few steps.
const std::string kPaket = "wait 200\nkey Return\nwait 4000\nkey F3\nwait 3000\n";

TEST(Schritte, HomeGoesToTheFirstStepAndLeftStaysThere) {
  const Gestuft g = Stufen(9, kPaket + "key Home\nwait 3000\n" + Tasten("Left", 2, 3000) +
                                  Tasten(",", 1, 3000) + Tasten("Right", 1, 3000));
  // The F3 pause, then the steps of the keys.
  const std::vector<uint64_t> folge = Schrittfolge(g);
  ASSERT_EQ(folge.size(), 3u);
  EXPECT_EQ(std::vector<uint64_t>(folge.begin() + 1, folge.end()), (std::vector<uint64_t>{1, 2}));
  Vergleiche(g.pausen, Ununterbrochen(9, "wait 200\nkey Return\n", 2), 2);
}

// Step keys held down or pressed many times come faster than the steps: of
// those that wait while a step runs, one is taken, so the run stops soon
// after the last press.
TEST(Schritte, AtMostOneQueuedStepKeyIsTaken) {
  const Gestuft g = Stufen(9, kPaket + Tasten("Right", 5, 0) + "wait 8000\n" + Tasten("Left", 5, 0) +
                                  "wait 8000\n" + Tasten(".", 2, 0) + "wait 8000\n");
  // The F3 pause at step p, then two steps for each burst: the key read and
  // the one kept of those that waited.
  ASSERT_EQ(g.pausen.size(), 7u);
  const uint64_t p = g.pausen[0].first;
  EXPECT_EQ(Schrittfolge(g), (std::vector<uint64_t>{p, p + 1, p + 2, p + 1, p, p + 1, p + 2}));
  Vergleiche(g.pausen, Ununterbrochen(9, "wait 200\nkey Return\nwait 4000\n", p + 2), p + 2);
}

// Stepping past the last step: the run waits for its end key as usual.
TEST(Schritte, SteppingPastTheEndStillTakesTheEndKey) {
  aufnahme = Aufnahme{};
  EXPECT_TRUE(Lauf(14, "wait 200\nkey Return\nwait 3000\nkey F3\nwait 3000\n" +
                           Tasten("Right", 40, 3000) + "key Esc\nwait 60000\n"));
}

// The script (the window) ends just when a step back was asked for, and
// while one is replayed: the program ends as usual (the sanitizer build
// checks that nothing leaks).
TEST(Schritte, TheProgramEndsCleanlyDuringAStepBack) {
  const auto dir = testsupport::FreshDir("schritte", "ende");
  for (const char* schluss : {"key Left\n", "key Right\nwait 2000\nkey Left\nkey Home\n"}) {
    const std::string skript = std::string("wait 500\nkey Space\nwait 500\nkey Return\nwait 4000\n") +
                               "key F3\nwait 500\nkey Right\nwait 2000\nkey Right\nwait 2000\n" +
                               schluss;
    EXPECT_EQ(app::RunScript(skript, dir.string(), 1, {"--start", "9"}), 0) << schluss;
    EXPECT_EQ(events::TitlePartText(events::TitlePart::Step), "");
    EXPECT_EQ(events::Tape(), events::TapeMode::Off);
  }
}

}  // namespace
