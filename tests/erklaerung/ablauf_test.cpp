// The conversion's events in whole runs, and --events over a whole demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "support/module.h"
#include "support/support.h"
#include "visual/conversion/dauadu.h"
#include "visual/switching/netz.h"
#include "visual/switching/vermitt.h"

namespace fs = std::filesystem;

namespace {

struct Mitschrift : Erklaerung::Zuhoerer {
  struct E {
    std::string art;
    uint64_t schritt;
    int32_t k, wert, code, n, achse;
  };
  std::vector<E> e;
  std::vector<std::string> hinweise;
  static int32_t Zahl(const Erklaerung::Ereignis& x, const char* name) {
    const Erklaerung::Wert* w = Erklaerung::Finde(x, name);
    return w != nullptr ? w->zahl : -1;
  }
  void Gemeldet(const Erklaerung::Ereignis& x) override {
    e.push_back({x.art->name, x.schritt, Zahl(x, "k"), Zahl(x, "wert"), Zahl(x, "code"),
                 Zahl(x, "n"), Zahl(x, "achse")});
    if (e.size() == 1) erster = Erklaerung::Satz(x);
  }
  void Wartet(const std::string& h) override { hinweise.push_back(h); }
  std::string erster;
};

class Wandlung : public ::testing::Test {
 protected:
  Mitschrift m;
  void SetUp() override {
    testsupport::ResetModules();
    dauadu::SetzeDatenVerzeichnis(
        (testsupport::FreshDirForTest("erklaerung") / "rechtdat").string());
    Erklaerung::Anmelden(&m);
  }
  void TearDown() override {
    // The listener is a member of the fixture, so it must be signed off before the fixture is
    // destroyed. Signed off first, it also hears nothing of the clean-up below.
    Erklaerung::Abmelden(&m);
    Erklaerung::LaufBeginnen();
    testsupport::ResetModules();
  }
  void Lauf(const std::string& skript, const std::function<void()>& f) {
    headless::Session s(skript, ".");
    Grafik::Graf_Auf();
    Menue::Init_menue();
    Vgeschw::Init_Zeit();
    // Comes right before the run, so that steps count afresh and the first event can be expected
    // in step 1.
    Erklaerung::LaufBeginnen();
    // A script that runs out ends in ProgramClosed, so a run that does not return on its own Esc
    // fails here. EXPECT instead of ASSERT lets Ende_menue follow even then.
    EXPECT_NO_THROW(f());
    Menue::Ende_menue();
  }
};

// Sample k in step k with the height the model keeps and its code; the end
// picture says it waits for Esc and stops saying so when it is pressed.
TEST_F(Wandlung, AnalogDigitalReportsEverySampleWithItsValueAndCode) {
  Lauf("wait 90000\nkey Esc\n", [] { dauadu::SteuerADU(10); });
  const auto& werte = dauadu::zustand.Werte;
  ASSERT_EQ(m.e.size(), werte.size());
  ASSERT_EQ(werte.size(), 10u);
  for (size_t i = 0; i < werte.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.e[i].art, "abgetastet");
    EXPECT_EQ(m.e[i].k, static_cast<int32_t>(i + 1));
    EXPECT_EQ(m.e[i].schritt, i + 1);
    EXPECT_EQ(m.e[i].wert, werte[i]);
    EXPECT_EQ(m.e[i].code, dauadu::AduCode(werte[i]));
    // The amplitude in the axis's unit, to a tenth, truncates to the code.
    EXPECT_GE(m.e[i].achse, 10 * m.e[i].code);
    EXPECT_LT(m.e[i].achse, 10 * m.e[i].code + 10);
    EXPECT_NEAR(m.e[i].achse / 10.0, werte[i] * 255.0 / 450.0, 0.1);
  }
  const int32_t a = m.e[0].achse;
  EXPECT_EQ(m.erster, "Abtastwert 1: Amplitude " + std::to_string(a / 10) + "," +
                          std::to_string(a % 10) + " auf der Achse, abgeschnitten zu Code " +
                          std::to_string(m.e[0].code));
  EXPECT_EQ(m.hinweise, (std::vector<std::string>{events::HintEnd, ""}));
}

// Every interval the run draws is one value set, in its own step; the curve
// is reported once, in the last one, with the intervals the model drew.
TEST_F(Wandlung, DigitalAnalogSetsEachValueThenReportsTheCurve) {
  Lauf("wait 90000\nkey Esc\n", [] { dauadu::SteuerDAU(0); });
  const int32_t n = dauadu::zustand.intervalle;
  ASSERT_GE(n, 5);
  ASSERT_EQ(m.e.size(), static_cast<size_t>(n) + 1);
  for (int32_t k = 1; k <= n; ++k) {
    EXPECT_EQ(m.e[k - 1].art, "gesetzt");
    EXPECT_EQ(m.e[k - 1].k, k);
    EXPECT_EQ(m.e[k - 1].schritt, static_cast<uint64_t>(k));
    EXPECT_EQ(m.e[k - 1].code, dauadu::DauCode(m.e[k - 1].wert));
    // The amplitude in the axis's unit, to a tenth, rounds to the code.
    EXPECT_LE(std::abs(m.e[k - 1].achse - 10 * m.e[k - 1].code), 5);
    EXPECT_NEAR(m.e[k - 1].achse / 10.0, m.e[k - 1].wert * 255.0 / 450.0, 0.05);
  }
  EXPECT_EQ(m.e.back().art, "kurve");
  EXPECT_EQ(m.e.back().n, n);
  EXPECT_EQ(m.e.back().schritt, static_cast<uint64_t>(n));
  const int32_t a = m.e[0].achse;
  EXPECT_EQ(m.erster, "Wert 1 gesetzt: Amplitude " + std::to_string(a / 10) + "," +
                          std::to_string(a % 10) + " auf der Achse, gerundet zu Code " +
                          std::to_string(m.e[0].code));
  EXPECT_EQ(Erklaerung::Satz(Erklaerung::Ereignisse().back()),
            "Kurve gezeichnet: " + std::to_string(n) + " Werte zu einem Signal verbunden");
}

// --events over whole demos: every line one object with step, kind and
// sentence; steps count from 1 in each run and never go back within it. A
// model that counts its own steps gives them as well: the switching model
// runs ten steps in nine pictures.
TEST(EreignisDatei, EveryLineOfADemoRunParses) {
  const fs::path dir = testsupport::FreshDirForTest("erklaerung");
  for (const char* demo : {"05_synchron", "09_paket", "10_multiplexing", "14_analog_digital"}) {
    const bool modellschritte = std::string(demo) == "09_paket";
    SCOPED_TRACE(demo);
    const fs::path datei = dir / (std::string(demo) + ".jsonl");
    ASSERT_EQ(app::Main({"--headless", "--script",
                         std::string(NL_SOURCE_DIR) + "/demos/" + demo + ".txt", "--out",
                         dir.string(), "--data-dir", (dir / "rechtdat").string(), "--events",
                         datei.string()},
                        nullptr),
              0);
    std::ifstream in(datei);
    size_t n = 0;
    uint64_t vorher = 0;
    for (std::string zeile; std::getline(in, zeile); ++n) {
      const auto j = nlohmann::json::parse(zeile);
      ASSERT_TRUE(j.is_object());
      ASSERT_TRUE(j["schritt"].is_number_unsigned()) << zeile;
      ASSERT_TRUE(j["art"].is_string()) << zeile;
      ASSERT_TRUE(j["text"].is_string()) << zeile;
      const uint64_t s = j["schritt"];
      EXPECT_TRUE(s >= vorher || s == 1) << zeile;
      vorher = s;
      EXPECT_EQ(j.contains("modellschritt"), modellschritte) << zeile;
      if (modellschritte) {
        const uint64_t m = j["modellschritt"];
        EXPECT_GE(m, s) << zeile;
        EXPECT_LE(m, s + s / 9 + 1) << zeile;
      }
      for (const auto& [name, wert] : j.items()) {  // a text's own values are filled in
        if (wert.is_string()) {
          EXPECT_EQ(wert.get<std::string>().find('{'), std::string::npos) << zeile;
        }
      }
    }
    EXPECT_GT(n, 1u);
  }
}

TEST(EreignisDatei, AFileThatCannotBeOpenedIsOneLineAndExitTwo) {
  testing::internal::CaptureStderr();
  const int rc = app::Main({"--headless", "--script", std::string(NL_SOURCE_DIR) +
                            "/demos/05_synchron.txt", "--events", "/nonexistent-dir/x.jsonl"},
                           nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 2);
  EXPECT_EQ(err.rfind("netzlabor: Ereignisdatei '/nonexistent-dir/x.jsonl' lässt sich nicht "
                      "schreiben (Ordner nicht vorhanden)",
                      0),
            0u)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// The A/D save menu says of the marked file whether saving replaces it.
TEST(EreignisDatei, SaveMenuSaysWhetherTheMarkedFileExists) {
  const fs::path dir = testsupport::FreshDirForTest("erklaerung");
  fs::create_directories(dir / "rechtdat");
  // Takes only the bare name from Dateiname and puts it in the folder that --data-dir names below.
  // File 1 then exists and file 2 does not, so one run brings up both sentences.
  testsupport::WriteFile(fs::path(dir / "rechtdat") / fs::path(dauadu::Dateiname(1)).filename(),
                         std::string(40, '\0'));
  const fs::path skript = dir / "skript.txt", datei = dir / "e.jsonl";
  // The first key passes the intro and the next ones lead into the conversion, which has 70000 ms
  // before Esc leaves its picture. Tab and Down then act in the save menu, and the remaining Esc
  // keys lead out of the program.
  testsupport::WriteFile(skript,
                         "wait 500\nkey a\nwait 500\nkey Left\nwait 300\nkey Return\nwait 300\n"
                         "key Return\nwait 1000\nkey Return\nwait 70000\nkey Esc\nwait 2000\n"
                         "key Tab\nkey Down\nwait 500\nkey Esc\nwait 1000\nkey Esc\nwait 1000\n"
                         "key Esc\nwait 500\n");
  ASSERT_EQ(app::Main({"--headless", "--script", skript.string(), "--out", dir.string(),
                       "--data-dir", (dir / "rechtdat").string(), "--events", datei.string()},
                      nullptr),
            0);
  std::ifstream in(datei);
  std::vector<std::string> gemeldet;
  for (std::string zeile; std::getline(in, zeile);) {
    const auto j = nlohmann::json::parse(zeile);
    // Keeps only the kinds that start with "datei_", since the samples of the conversion are in
    // the same file.
    if (j["art"].get<std::string>().rfind("datei_", 0) == 0) gemeldet.push_back(j["text"]);
  }
  // Compares the whole list, so a sentence reported twice or in the other order fails too.
  EXPECT_EQ(gemeldet, (std::vector<std::string>{"Datei1 gibt es schon: Speichern überschreibt sie",
                                                "Datei2 gibt es noch nicht"}));
}

// A switching run whose units are all delivered only waits for Esc, and says
// so from the step of its last event until Esc ends it.
TEST_F(Wandlung, FinishedSwitchingRunSaysThatEscReturns) {
  uint64_t zuletzt = 0;
  // A second listener beside the fixture's. It notes the step of the latest event and the step in
  // which a hint was last shown; the empty hint at the end is skipped, or it would overwrite that
  // step.
  struct Ende : Erklaerung::Zuhoerer {
    uint64_t* zuletzt;
    uint64_t gesagt = 0;
    void Gemeldet(const Erklaerung::Ereignis& x) override { *zuletzt = x.schritt; }
    void Wartet(const std::string& h) override {
      if (!h.empty()) gesagt = Erklaerung::Schritt();
    }
  } ende;
  ende.zuletzt = &zuletzt;
  Erklaerung::Anmelden(&ende);
  Lauf("wait 600000\nkey Esc\nwait 1000\n", [] { Vermitt::Nach_Vermitt(2); });
  // The listener is local to this test, so it must be signed off before the function returns.
  Erklaerung::Abmelden(&ende);
  // Both step numbers start at 0, so a run in which nothing happened would satisfy the comparison
  // below; a delivery must be on record first.
  ASSERT_FALSE(Vermitt::zustand.geliefert.empty());
  // An event after the hint in a later step would raise zuletzt above gesagt, so equality also
  // shows that the hint did not come too early.
  EXPECT_EQ(ende.gesagt, zuletzt);
  EXPECT_EQ(m.hinweise, (std::vector<std::string>{events::HintEnd, ""}));
}

}  // namespace
