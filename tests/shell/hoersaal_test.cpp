// What a lecture needs beyond the specified program: the pause names its
// keys and F1 there shows them, the pace keys say the new speed, a
// selection menu offers the values last used, and the window goes straight
// to the item that --start names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "erklaerung/erklaerung.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "support/bild.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

// The hints the screens waited with, as the services name them.
struct Hinweise : Erklaerung::Zuhoerer {
  std::vector<std::string> h;
  void Gemeldet(const Erklaerung::Ereignis&) override {}
  void Wartet(const std::string&) override { h.push_back(events::CurrentWaitHint()); }
};

// What the strip said at each step of the run.
std::vector<std::string> gesehen;
void Mitschreiben() {
  std::string s;
  for (size_t i = 0; i < events::StripLineCount(); ++i) s += events::StripLine(static_cast<int>(i)) + "|";
  gesehen.push_back(s);
}

bool Enthaelt(const std::string& s, const std::string& teil) { return s.find(teil) != std::string::npos; }

TEST(Hoersaal, PauseNamesItsKeysF1ShowsThemAndPaceKeysSayTheSpeed) {
  const fs::path d = testsupport::FreshDirForTest("hoersaal");
  Hinweise hinweise;
  Erklaerung::Anmelden(&hinweise);
  gesehen.clear();
  Vgeschw::zustand.haken = Mitschreiben;
  const std::string skript =
      "wait 500\nkey Return\nwait 3000\nkey +\nwait 3000\nkey F3\nwait 1000\nshot pause.png\n"
      "key F1\nwait 500\nshot tasten.png\nkey Space\nwait 500\nshot zurueck.png\nkey F3\n"
      "wait 3000\n";
  EXPECT_EQ(app::RunScript(skript, d.string(), 1, {"--start", "12"}), 0);
  Vgeschw::zustand.haken = nullptr;
  Erklaerung::Abmelden(&hinweise);
  // The pause said its keys; the keys page waited for any key, then the pause again.
  std::vector<std::string> pausen;
  for (const std::string& h : hinweise.h)
    if (h == events::HintSchritte || h == events::HintAnyKey) pausen.push_back(h);
  EXPECT_EQ(pausen, (std::vector<std::string>{events::HintAnyKey, events::HintSchritte,
                                              events::HintAnyKey, events::HintSchritte}));
  // The keys page covers the picture, and the picture comes back as it was.
  const std::string pause = testsupport::ReadFile(d / "pause.png");
  ASSERT_FALSE(pause.empty());
  EXPECT_NE(testsupport::ReadFile(d / "tasten.png"), pause);
  EXPECT_EQ(testsupport::ReadFile(d / "zurueck.png"), pause);
  // "+" from level 6: the strip says so for a moment, then no more.
  size_t erst = gesehen.size(), danach = 0;
  for (size_t i = 0; i < gesehen.size(); ++i) {
    if (Enthaelt(gesehen[i], "Tempo 60 %")) erst = std::min(erst, i), danach = i;
  }
  ASSERT_LT(erst, gesehen.size()) << "the strip never said the speed";
  EXPECT_LT(danach + 1, gesehen.size());
  EXPECT_FALSE(Enthaelt(gesehen.back(), "Tempo"));
}

// CSMA/CD at the normal pace: several events come in one step, and the
// strip still shows every collision (each sentence held, the collision
// never given way).
TEST(Hoersaal, RunningStripShowsEveryCollision) {
  const fs::path d = testsupport::FreshDirForTest("hoersaal");
  gesehen.clear();
  Vgeschw::zustand.haken = Mitschreiben;
  const fs::path ereignisse = d / "ereignisse.jsonl";
  EXPECT_EQ(app::RunScript("wait 500\nkey Return\nwait 120000\n", d.string(), 1,
                           {"--start", "12", "--events", ereignisse.string()}),
            0);
  Vgeschw::zustand.haken = nullptr;
  std::set<std::string> kollisionen, gezeigt;
  std::istringstream in(testsupport::ReadFile(ereignisse));
  for (std::string zeile; std::getline(in, zeile);) {
    const size_t t = zeile.find("\"text\":\"Kollision");
    if (t != std::string::npos) kollisionen.insert(zeile.substr(t + 8, zeile.find('"', t + 8) - t - 8));
  }
  ASSERT_GE(kollisionen.size(), 1u);
  size_t gezeigtAnzahl = 0;
  for (const std::string& s : gesehen)
    if (Enthaelt(s, "Kollision")) ++gezeigtAnzahl;
  EXPECT_GT(gezeigtAnzahl, 0u);
  for (const std::string& k : kollisionen) {
    bool da = false;
    for (const std::string& s : gesehen) da = da || Enthaelt(s, k);
    EXPECT_TRUE(da) << k;
  }
}

// The menu comes back with its defaults, as specified; F2 marks the values
// of the last run again, also of a run started with --auswahl.
TEST(Hoersaal, F2MarksTheValuesLastUsed) {
  const fs::path d = testsupport::FreshDirForTest("hoersaal");
  const std::string skript =
      "wait 500\nkey Return\nwait 500\nshot vorgabe.png\nkey Up\nwait 300\nshot hoch.png\n"
      "key Return\nwait 3000\nkey Esc\nwait 2000\nshot danach.png\nkey F2\nwait 300\n"
      "shot f2.png\n";
  ASSERT_EQ(app::RunScript(skript, d.string(), 1, {"--start", "10"}), 0);
  const std::string vorgabe = testsupport::ReadFile(d / "vorgabe.png");
  const std::string hoch = testsupport::ReadFile(d / "hoch.png");
  ASSERT_NE(vorgabe, hoch);
  EXPECT_EQ(testsupport::ReadFile(d / "danach.png"), vorgabe);
  EXPECT_EQ(testsupport::ReadFile(d / "f2.png"), hoch);
  EXPECT_EQ(Menue::zustand.zuletzt[6], (std::vector<int16_t>{4}));

  const fs::path e = testsupport::FreshDir("hoersaal", "auswahl");
  ASSERT_EQ(app::RunScript("wait 500\nkey Return\nwait 3000\nkey Esc\nwait 2000\nshot danach.png\n"
                           "key F2\nwait 300\nshot f2.png\n",
                           e.string(), 1, {"--start", "10", "--auswahl", "hoch"}),
            0);
  EXPECT_EQ(testsupport::ReadFile(e / "danach.png"), vorgabe);
  EXPECT_EQ(testsupport::ReadFile(e / "f2.png"), hoch);
}

// What a run and the menus after it said leaves the strip with them: after
// Datei1 was saved, the sample-count menu does not say it is missing.
TEST(Hoersaal, TheStripForgetsARunAndItsSaveMenu) {
  const fs::path d = testsupport::FreshDirForTest("hoersaal");
  const std::string skript =
      "wait 500\nkey Return\nwait 500\nkey Return\nwait 80000\nkey Esc\nwait 2000\n"
      "shot speichern.png\nkey Return\nwait 2000\nshot danach.png\n";
  ASSERT_EQ(app::RunScript(skript, d.string(), 1,
                           {"--start", "14", "--bildstreifen", "--data-dir", (d / "daten").string()}),
            0);
  ASSERT_TRUE(fs::exists(d / "daten" / "Datei1"));
  // Lit pixels in the strip below the rule.
  auto schrift = [](const fs::path& bild) {
    testsupport::Picture p;
    EXPECT_TRUE(testsupport::DecodePng(bild.string(), p));
    int n = 0;
    for (int y = 481; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (!p.Is(x, y, bgi::Rgb{0, 0, 0})) ++n;
    return n;
  };
  EXPECT_GT(schrift(d / "speichern.png"), 100);  // "Datei1 gibt es noch nicht"
  EXPECT_EQ(schrift(d / "danach.png"), 0);
}

// The window (here a script without a single key in its place) goes from
// the intro straight to the item that --start names.
uint64_t schritte = 0;
TEST(Hoersaal, WindowStartsTheItemWithoutWaitingAtTheIntro) {
  const fs::path d = testsupport::FreshDirForTest("hoersaal");
  setenv("XDG_CONFIG_HOME", d.c_str(), 1);  // no settings of the machine's user
  schritte = 0;
  Vgeschw::zustand.haken = [] { ++schritte; };
  const app::WindowOpener fenster = [&](const shell::Options&, std::string&) {
    headless::Script script;
    headless::ScriptError fehler;
    EXPECT_TRUE(headless::ParseScript("wait 5000\n", script, fehler));
    return std::unique_ptr<events::Backend>(
        new headless::HeadlessBackend(std::move(script), d.string(), 1, ""));
  };
  EXPECT_EQ(app::Main({"--start", "12"}, fenster), 0);
  EXPECT_GT(schritte, 5u);
  schritte = 0;
  EXPECT_EQ(app::Main({}, fenster), 0);  // without --start the intro waits
  EXPECT_EQ(schritte, 0u);
  Vgeschw::zustand.haken = nullptr;
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
