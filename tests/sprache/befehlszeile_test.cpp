// --sprache on the command line: the answers come in the chosen language, a
// window start keeps the choice for the next starts, a headless run neither
// reads nor writes it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/fonts/fonts.h"
#include "platform/gif/gif.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "sprache/einstellung.h"
#include "sprache/sprache.h"

namespace fs = std::filesystem;

namespace {

// Feeds shell::Answer the argument lists a user would type and checks the exit code, both output
// streams, the options and the settings file. Frage redirects cout and cerr around the call and
// returns what came back as an Antwort. The fixture points XDG_CONFIG_HOME at a temporary folder,
// so kept choices do not touch the user's own settings. Calls within one test share that file and
// the process-wide language, so their order matters wherever a kept choice is checked. Further
// cases run the menus' value parser, app::Main and whole scripts, to see that these follow the
// same language.
struct Antwort {
  // True when the arguments were dealt with completely, by an answer or a refusal, and rc is the
  // exit code; false when a start is to follow with opt.
  bool fertig;
  int rc;
  std::string out, err;
  shell::Options opt;
};

Antwort Frage(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  // rdbuf installs the new buffer and returns the old one. The old ones must be back before out
  // and err are destroyed, or the global streams would point at dead buffers.
  std::streambuf* o = std::cout.rdbuf(out.rdbuf());
  std::streambuf* e = std::cerr.rdbuf(err.rdbuf());
  Antwort a{false, 0, "", "", {}};
  a.fertig = shell::Answer(args, a.opt, a.rc);
  std::cout.rdbuf(o);
  std::cerr.rdbuf(e);
  a.out = out.str();
  a.err = err.str();
  return a;
}

// The settings go to a folder of the test's own.
class Befehlszeile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; within one process SetUp
    // empties the folder before each case.
    dir = fs::temp_directory_path() / ("nl_befehlszeile_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    // Must come after setenv, because the folder is worked out from the environment:
    // <dir>/netzlabor here. That subfolder does not exist until a choice is kept.
    datei = fs::path(Sprache::Einstellungsverzeichnis()) / Sprache::kEinstellungsdatei;
  }
  void TearDown() override {
    // The language is process-wide state; without the reset a case ending in English would hand it
    // to the next one.
    Sprache::Zuruecksetzen();
    fs::remove_all(dir);
  }
  fs::path dir, datei;
};

TEST_F(Befehlszeile, AnswersInTheChosenLanguage) {
  struct Fall {
    std::vector<std::string> args;
    int rc;
    const char* out;  // found in stdout
    const char* err;  // found in stderr
  };
  // Rows without --sprache expect German even after an English row, so each call has to settle the
  // language anew. The pair with --seed x before and after --sprache en shows that the language
  // also holds for an error in an option standing further left.
  const Fall faelle[] = {
      {{"--help"}, 0, "Aufruf:", ""},
      {{"--sprache", "en", "--help"}, 0, "Usage:", ""},
      {{"--sprache", "en", "--help"}, 0, "  --sprache de|en       language of the texts", ""},
      {{"--sprache", "en", "--seed", "x"}, 2, "", "--seed expects a whole number from 0 to"},
      {{"--seed", "x", "--sprache", "en"}, 2, "", "--seed expects a whole number"},
      {{"--seed", "x"}, 2, "", "--seed erwartet eine ganze Zahl von 0 bis"},
      {{"--sprache", "fr"}, 2, "", "--sprache erwartet de oder en, nicht 'fr'"},
      {{"--sprache"}, 2, "", "Option --sprache braucht einen Wert"},
      // The presets: the column's name translated, the values as the command line takes them.
      {{"--start", "6", "--auswahl", "300,odd,9"}, 2, "",
       "--auswahl für Asynchrone Datenübertragung: Datenbits erwartet einen der Werte 6|7|8, "
       "nicht '9'\n"},
      {{"--sprache", "en", "--start", "6", "--auswahl", "300,odd,9"}, 2, "",
       "--auswahl for Asynchronous data transmission: Data bits expects one of the values 6|7|8, "
       "not '9'\n"},
      {{"--sprache", "en", "--start", "10", "--auswahl", "mittel,hoch"}, 2, "",
       "expects at most 1 values, not 2"},
      {{"--sprache", "en", "--tempo", "12"}, 2, "", "--tempo expects a speed level from 2 (10 %)"},
      {{"--sprache", "en", "--record", "a.gif"}, 2, "", "--record works only with --headless"},
  };
  // find("") returns 0, so an empty expectation matches whatever was printed: such a row does not
  // demand that the stream stayed silent.
  for (const Fall& f : faelle) {
    Antwort a = Frage(f.args);
    EXPECT_TRUE(a.fertig) << f.args[0];
    EXPECT_EQ(a.rc, f.rc) << f.args[0];
    EXPECT_NE(a.out.find(f.out), std::string::npos) << a.out;
    EXPECT_NE(a.err.find(f.err), std::string::npos) << a.err;
  }
  // One check after the loop is enough, since a file written by an earlier row would still be
  // there.
  EXPECT_FALSE(fs::exists(datei)) << "an answer keeps no choice";
}

// --help speaks the language the window keeps (without changing it), and
// --farben is kept like the language.
TEST_F(Befehlszeile, HelpSpeaksTheKeptLanguageAndColoursAreKept) {
  ASSERT_TRUE(Frage({"--sprache", "en", "--farben", "beamer", "--version"}).fertig);
  EXPECT_NE(Frage({"--help"}).out.find("Aufruf:"), std::string::npos);  // nothing kept by --version
  Antwort a = Frage({"--sprache", "en", "--farben", "beamer"});  // a window start keeps both
  ASSERT_FALSE(a.fertig);
  EXPECT_EQ(a.opt.farben, "beamer");
  a = Frage({"--help"});
  EXPECT_NE(a.out.find("Usage:"), std::string::npos);
  EXPECT_EQ(Frage({"--sprache", "de", "--help"}).out.find("Usage:"), std::string::npos);
  EXPECT_NE(Frage({"--help"}).out.find("Usage:"), std::string::npos);  // --help kept nothing
  // No arguments at all count as a window start, so this reads the kept colours; the headless
  // start after it gets the default although beamer is still in the file.
  EXPECT_EQ(Frage({}).opt.farben, "beamer");
  EXPECT_EQ(Frage({"--headless", "--script", "x"}).opt.farben, "standard");
  EXPECT_EQ(Frage({"--farben", "standard"}).opt.farben, "standard");
  EXPECT_EQ(Frage({}).opt.farben, "standard");
  // Only the refused word is looked for, not the sentence around it, whose language depends on the
  // choice kept above.
  a = Frage({"--farben", "grell"});
  EXPECT_EQ(a.rc, 2);
  EXPECT_NE(a.err.find("grell"), std::string::npos);
}

// English --help: within 80 columns, the selection menus' columns and values
// as the English menus show them.
TEST_F(Befehlszeile, EnglishHelpFitsEightyColumns) {
  const Antwort a = Frage({"--sprache", "en", "--help"});
  std::istringstream in(a.out);
  // Counts characters, not bytes: in UTF-8 an umlaut takes two bytes but one column.
  for (std::string zeile; std::getline(in, zeile);)
    EXPECT_LE(fonts::CharCount(zeile), 80u) << zeile;
  // Some pieces include the indent and the line break, so they pin the wrapping of the list as
  // well as its words.
  for (const char* teil :
       {"    6: Speed (300|600|1200|2400|4800|9600), Parity (even|odd|none),\n",
        "        Sender 2 (1|2|3|4|none), Receiver 2 (1|2|3|4)",
        "    10: Traffic (low|medium|high)\n", "    15: Saved values (yes|no), File (1|2|",
        "  --record FILE.gif     with --headless"})
    EXPECT_NE(a.out.find(teil), std::string::npos) << teil;
  // Nothing has been kept in this test, so help without --sprache is German.
  const Antwort de = Frage({"--help"});
  for (const char* teil : {"Parität (even|odd|no)", "Sender 2 (1|2|3|4|keiner)",
                           "Verkehr (niedrig|mittel|hoch)", "gespeicherte Werte (ja|nein)"})
    EXPECT_NE(de.out.find(teil), std::string::npos) << teil;
}

// --auswahl takes the values of both languages' menus, whichever is chosen;
// a refusal names the chosen language's values.
TEST_F(Befehlszeile, AuswahlTakesTheValuesOfBothLanguages) {
  struct Fall {
    // The selection menu's number, not the item given to --start: the traffic menu is 6 here but
    // item 10 on the command line.
    int16_t k;
    const char* text;
    // One menu item per value given: the column's first item plus the value's place in it. In menu
    // 2 the six speeds are items 6 to 11 and the parities 12 to 14, so "300,none" gives 6 and 14.
    // Columns left out at the end add nothing.
    std::vector<int16_t> punkte;
  };
  // Each text is tried under both languages, so "keiner" must pass in English and "none" in
  // German.
  for (auto sprache : {Sprache::Kennung::De, Sprache::Kennung::En}) {
    Sprache::Setze(sprache);
    for (const Fall& f :
         {Fall{6, "low", {2}}, Fall{6, "Niedrig", {2}}, Fall{6, "HIGH", {4}},
          Fall{2, "300,none", {6, 14}}, Fall{2, "300,no", {6, 14}},
          Fall{5, "1,2,3,none", {8, 13, 18, 25}}, Fall{5, "1,2,3,keiner", {8, 13, 18, 25}},
          Fall{9, "yes,3", {14, 4}}, Fall{9, "nein", {15}}, Fall{9, "no", {15}}}) {
      std::vector<int16_t> punkte;
      std::string fehler;
      EXPECT_TRUE(Menue::Lies_Auswahl(f.k, f.text, punkte, fehler)) << f.text << ": " << fehler;
      EXPECT_EQ(punkte, f.punkte) << f.text;
    }
  }
  std::vector<int16_t> punkte;
  std::string fehler;
  Sprache::Setze(Sprache::Kennung::En);
  EXPECT_FALSE(Menue::Lies_Auswahl(6, "lots", punkte, fehler));
  EXPECT_EQ(fehler, "Traffic expects one of the values low|medium|high, not 'lots'");
  Sprache::Setze(Sprache::Kennung::De);
  EXPECT_FALSE(Menue::Lies_Auswahl(6, "lots", punkte, fehler));
  EXPECT_EQ(fehler, "Verkehr erwartet einen der Werte niedrig|mittel|hoch, nicht 'lots'");
}

// The columns a measured series sweeps are the words --auswahl takes: each
// value of column j, written there, is its item von + i.
TEST_F(Befehlszeile, TheSeriesColumnsAreThoseOfAuswahl) {
  // Counts the values checked, so that the loops cannot pass by finding empty columns.
  size_t alle = 0;
  for (int16_t k = 1; k <= 9; ++k) {
    const auto& spalten = Menue::Auswahl_Spalten(k);
    for (size_t j = 0; j < spalten.size(); ++j) {
      ASSERT_NE(spalten[j].name, nullptr);
      for (size_t i = 0; i < spalten[j].werte.size(); ++i) {
        std::string text;
        // Values are matched to columns by position, so the columns before j are filled with their
        // first value. For the third parity of menu 2 the text starts with "300," and the last
        // item must be 12 + 2 = 14.
        for (size_t c = 0; c < j; ++c) text += std::string(spalten[c].werte[0]) + ",";
        text += spalten[j].werte[i];
        std::vector<int16_t> punkte;
        std::string fehler;
        // Has to stop the test on failure: back() on an empty vector is undefined.
        ASSERT_TRUE(Menue::Lies_Auswahl(k, text, punkte, fehler)) << text << ": " << fehler;
        EXPECT_EQ(punkte.back(), spalten[j].von + static_cast<int16_t>(i)) << k << " " << text;
        ++alle;
      }
    }
  }
  EXPECT_EQ(Menue::Auswahl_Spalten(2).size(), 4u);
  EXPECT_EQ(Menue::Auswahl_Spalten(5).size(), 6u);
  EXPECT_TRUE(Menue::Auswahl_Spalten(1).empty());
  EXPECT_GT(alle, 60u);
}

// The recorder's messages, from the platform layer, follow the program's language.
TEST_F(Befehlszeile, TheRecordersMessagesFollowTheLanguage) {
  // Catches the version text, which is of no interest here; the run matters only for the language
  // it leaves set.
  std::ostringstream out;
  std::streambuf* o = std::cout.rdbuf(out.rdbuf());
  EXPECT_EQ(app::Main({"--sprache", "en", "--version"}, {}), 0);
  std::cout.rdbuf(o);
  EXPECT_EQ(gif::Message(gif::Error::DiskFull), "Recording stopped: the disk is full.");
  // No new start in between: the message is looked up when asked for, not fixed at start-up.
  Sprache::Setze(Sprache::Kennung::De);
  EXPECT_EQ(gif::Message(gif::Error::DiskFull), "Aufnahme abgebrochen: Der Datenträger ist voll.");
}

// The title while stepping: the visualisation's name and the step counter in
// the run's language ("netzlabor – Packet switching – Step 12 (paused)").
std::set<std::string> titel;
TEST_F(Befehlszeile, TheTitleNamesVisualisationAndStepInTheRunsLanguage) {
  const fs::path out = dir / "aus";
  // The hook runs with the animation steps; the set keeps each distinct title once. titel lives
  // outside the test, so the lambda needs no capture.
  Vgeschw::zustand.haken = [] { titel.insert(events::TitleText()); };
  const std::string skript = "wait 500\nkey Space\nwait 500\nkey Return\nwait 3000\nkey F3\n"
                             "wait 1000\nkey Right\nwait 1000\nkey F3\nwait 1000\n";
  for (const char* sprache : {"en", "de"}) {
    // Titles left from the English round would fail the German pattern.
    titel.clear();
    EXPECT_EQ(app::RunScript(skript, out.string(), 1, {"--start", "9", "--sprache", sprache}), 0);
    const bool en = std::string(sprache) == "en";
    // regex_match needs the whole title to fit, so a "(paused)" at the end would fail. The step
    // part is optional because a title may be seen without a counter.
    const std::regex muster(en ? "netzlabor – Packet switching( – Step [0-9]+)?"
                               : "netzlabor – Paketvermittlung( – Schritt [0-9]+)?");
    // The optional group would also accept a run that never showed a counter, so at least one
    // title must contain it.
    bool schritt = false;
    for (const std::string& t : titel) {
      EXPECT_TRUE(std::regex_match(t, muster)) << t;
      schritt = schritt || t.find(en ? "Step" : "Schritt") != std::string::npos;
    }
    EXPECT_TRUE(schritt) << sprache << ": no step counter";
  }
  // The hook outlives the runs and would go on collecting titles in later ones.
  Vgeschw::zustand.haken = nullptr;
  // The pause's counter (the steps see it only after the pause).
  headless::Session session("");
  for (auto [sprache, erwartet] : {std::pair{Sprache::Kennung::En, "Step 140 (paused)"},
                                   std::pair{Sprache::Kennung::De, "Schritt 140 (Pause)"}}) {
    Sprache::Setze(sprache);
    Vgeschw::LaufBeginnen();
    // Set by hand once the run has begun, which saves playing 140 steps to get a known number.
    Vgeschw::zustand.schritte = 140;
    // The argument true asks for the paused form, with "(paused)" or "(Pause)" after the number.
    Vgeschw::ZeigeSchritt(true);
    EXPECT_EQ(events::TitlePartText(events::TitlePart::Step), erwartet);
    Vgeschw::LaufBeenden();
  }
}

// One story told in order, each call starting from the file the previous ones left. A headless
// --sprache changes the language of the process but creates no file.
TEST_F(Befehlszeile, AWindowStartKeepsTheChoiceAHeadlessRunDoesNot) {
  Antwort a = Frage({"--headless", "--script", "x.txt", "--sprache", "en"});
  ASSERT_FALSE(a.fertig);
  EXPECT_EQ(Sprache::Aktuell(), Sprache::Kennung::En);
  EXPECT_FALSE(fs::exists(datei));

  a = Frage({"--sprache", "en"});  // a window start
  ASSERT_FALSE(a.fertig);
  EXPECT_TRUE(fs::exists(datei));
  a = Frage({});
  EXPECT_EQ(Sprache::Aktuell(), Sprache::Kennung::En) << "the next start speaks English";
  a = Frage({"--headless", "--script", "x.txt"});
  EXPECT_EQ(Sprache::Aktuell(), Sprache::Kennung::De) << "a headless run ignores the kept choice";
  a = Frage({"--sprache", "de"});
  // Asks again without the option, so that the German comes from the start itself and not from
  // --sprache.
  a = Frage({});
  EXPECT_EQ(Sprache::Aktuell(), Sprache::Kennung::De) << "--sprache de switches back";

  // The folder exists since the window start above wrote into it. The temporary stream closes at
  // the end of the statement, so the text is in the file before the next call reads it.
  std::ofstream(datei) << "sprache=xx\n";
  a = Frage({});
  EXPECT_EQ(Sprache::Aktuell(), Sprache::Kennung::De);
  EXPECT_EQ(std::count(a.err.begin(), a.err.end(), '\n'), 1) << a.err;
}

}  // namespace
