// The language and colour choices kept in the settings file.
#include "sprache/einstellung.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Checks how the language, colour and prediction choices are written to one settings file, read
// back and weighed against the command line at a start. The functions take the folder as an
// argument, so the fixture can hand them a temporary one, and Datei plants a file with given
// content. Calls within a test build on the file left by the ones before. Complaints go to a
// stream passed in; where it is shared by several calls, one look at it covers them all. How the
// folder follows from the environment is tested apart, without the fixture.
class Einstellung : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nl_einstellung_" + std::to_string(::getpid()));
    // Only removed, not created again: the tests start without a folder, as on a first start.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Datei(const std::string& inhalt) {
    fs::create_directories(dir_);
    // Binary mode keeps line ends and odd bytes exactly as given; opening the file drops its
    // earlier content.
    std::ofstream(dir_ / Sprache::kEinstellungsdatei, std::ios::binary) << inhalt;
  }
  fs::path dir_;
};

TEST_F(Einstellung, WrittenChoiceIsReadBackAndReplaced) {
  std::string fehler;
  const std::string d = (dir_ / "tief" / "netzlabor").string();  // folders are created
  ASSERT_TRUE(Sprache::SchreibeEinstellung(d, Sprache::Kennung::En, fehler)) << fehler;
  std::ostringstream meldung;
  EXPECT_EQ(Sprache::LiesEinstellung(d, meldung), Sprache::Kennung::En);
  // The second write meets an existing file, which it must replace rather than extend.
  ASSERT_TRUE(Sprache::SchreibeEinstellung(d, Sprache::Kennung::De, fehler)) << fehler;
  EXPECT_EQ(Sprache::LiesEinstellung(d, meldung), Sprache::Kennung::De);
  EXPECT_EQ(meldung.str(), "");
  // Only the file itself is left: no temporary file.
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(d)) ++n;
  EXPECT_EQ(n, 1u);
}

TEST_F(Einstellung, MissingFileIsNoChoiceWithoutMessage) {
  std::ostringstream meldung;
  EXPECT_FALSE(Sprache::LiesEinstellung(dir_.string(), meldung).has_value());
  // An empty folder name is what Einstellungsverzeichnis returns when the environment names no
  // place.
  EXPECT_FALSE(Sprache::LiesEinstellung("", meldung).has_value());
  EXPECT_EQ(meldung.str(), "");
}

TEST_F(Einstellung, DamagedFileIsIgnoredWithOneLine) {
  // An empty file counts as damaged, unlike a missing one. Case matters, and an extra line spoils
  // a good first one. The last entry is a valid line followed by 300 blanks, 310 characters in
  // all.
  const std::string faelle[] = {"",           "sprache=fr\n",       "sprache=EN\n",
                                "language=en\n", "sprache=en\nmehr\n", "\xff\xfe",
                                "sprache=en" + std::string(300, ' ')};
  for (const std::string& inhalt : faelle) {
    Datei(inhalt);
    std::ostringstream meldung;
    EXPECT_FALSE(Sprache::LiesEinstellung(dir_.string(), meldung).has_value()) << inhalt;
    const std::string m = meldung.str();
    EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 1) << m;
    // rfind with position 0 tries only the start of the string, so this means "begins with".
    EXPECT_EQ(m.rfind("netzlabor: Einstellungsdatei ", 0), 0u) << m;
  }
  // A folder in its place is no file either.
  fs::remove_all(dir_);
  // Creates a directory under the settings file's own name.
  fs::create_directories(dir_ / Sprache::kEinstellungsdatei);
  std::ostringstream meldung;
  EXPECT_FALSE(Sprache::LiesEinstellung(dir_.string(), meldung).has_value());
  EXPECT_NE(meldung.str().find("keine gewöhnliche Datei"), std::string::npos);
  // ... and cannot be replaced.
  std::string fehler;
  EXPECT_FALSE(Sprache::SchreibeEinstellung(dir_.string(), Sprache::Kennung::En, fehler));
  EXPECT_NE(fehler.find("lassen sich nicht schreiben"), std::string::npos) << fehler;
}

TEST_F(Einstellung, WindowsLineEndIsAccepted) {
  // The carriage return must not be taken as part of the value, or "en\r" would be an unknown
  // language.
  Datei("sprache=en\r\n");
  std::ostringstream meldung;
  EXPECT_EQ(Sprache::LiesEinstellung(dir_.string(), meldung), Sprache::Kennung::En);
}

TEST_F(Einstellung, StartTakesCommandLineThenKeptChoiceAndHeadlessOnlyTheCommandLine) {
  using Sprache::Kennung;
  const std::string d = dir_.string();
  std::ostringstream meldung;
  // nullopt stands for a start without --sprache. A call can write the file, so the expectations
  // below hold only in this order.
  auto start = [&](std::optional<Kennung> option, bool headless) {
    return Sprache::Startsprache(option, headless, d, meldung);
  };
  EXPECT_EQ(start(std::nullopt, false), Kennung::De);  // first start: German
  EXPECT_EQ(start(Kennung::En, true), Kennung::En);     // headless keeps nothing ...
  EXPECT_EQ(start(std::nullopt, false), Kennung::De);
  EXPECT_EQ(start(Kennung::En, false), Kennung::En);    // ... the window does
  EXPECT_EQ(start(std::nullopt, false), Kennung::En);
  EXPECT_EQ(start(std::nullopt, true), Kennung::De);    // headless never reads it
  EXPECT_EQ(start(Kennung::De, false), Kennung::De);
  EXPECT_EQ(start(std::nullopt, false), Kennung::De);
  EXPECT_EQ(meldung.str(), "");
  // A file that cannot be written costs one line, not the choice.
  fs::remove_all(dir_);
  fs::create_directories(dir_ / Sprache::kEinstellungsdatei);
  EXPECT_EQ(start(Kennung::En, false), Kennung::En);
  // The stream was still empty before the failed write, so the single line counted here comes from
  // that one call.
  const std::string m = meldung.str();
  EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 1) << m;
}

// The colours are kept beside the language: each choice leaves the other as
// it was; the window reads and writes them, a headless run neither.
TEST_F(Einstellung, ColoursAreKeptBesideTheLanguage) {
  using Sprache::Kennung;
  const std::string d = dir_.string();
  std::ostringstream meldung;
  EXPECT_EQ(Sprache::Startfarben(std::nullopt, false, d, meldung), "standard");
  EXPECT_EQ(Sprache::Startfarben(std::string("beamer"), true, d, meldung), "beamer");
  EXPECT_EQ(Sprache::Startfarben(std::nullopt, false, d, meldung), "standard");
  // This write meets a file without colours and the next one a file with a language; the later
  // reads show that neither dropped the other's line.
  EXPECT_EQ(Sprache::Startsprache(Kennung::En, false, d, meldung), Kennung::En);
  EXPECT_EQ(Sprache::Startfarben(std::string("beamer"), false, d, meldung), "beamer");
  EXPECT_EQ(Sprache::Startfarben(std::nullopt, false, d, meldung), "beamer");
  EXPECT_EQ(Sprache::Startfarben(std::nullopt, true, d, meldung), "standard");
  EXPECT_EQ(Sprache::Startsprache(std::nullopt, false, d, meldung), Kennung::En);
  EXPECT_EQ(Sprache::Startsprache(Kennung::De, false, d, meldung), Kennung::De);
  const Sprache::Einstellungen e = Sprache::LiesEinstellungen(d, meldung);
  EXPECT_EQ(e.sprache, Kennung::De);
  EXPECT_EQ(e.farben, "beamer");
  EXPECT_EQ(meldung.str(), "");
  // Either line alone, in either order, is a whole file; an unknown colour is not.
  for (const char* inhalt : {"farben=beamer\n", "farben=standard\nsprache=en\n"}) {
    Datei(inhalt);
    // Each text replaces the whole file, so the first has no language line at all and must still
    // be accepted.
    EXPECT_TRUE(Sprache::LiesEinstellungen(d, meldung).farben.has_value()) << inhalt;
  }
  EXPECT_EQ(meldung.str(), "");
  Datei("sprache=en\nfarben=grell\n");
  // One bad line discards the whole file: the valid language before it is not used either.
  EXPECT_FALSE(Sprache::LiesEinstellungen(d, meldung).sprache.has_value());
  EXPECT_NE(meldung.str(), "");
}

// The prediction mode is kept like the colours: --vorhersage keeps it on,
// F7 keeps what it chose, a headless start takes the command line alone.
TEST_F(Einstellung, KeepsThePredictionModeBesideTheOthers) {
  const std::string d = dir_.string();
  std::ostringstream meldung;
  std::string fehler;
  // The first argument false means that --vorhersage was not given, not that the mode is switched
  // off. That is why the same call returns true once the mode has been kept.
  EXPECT_FALSE(Sprache::Startvorhersage(false, false, d, meldung));
  EXPECT_TRUE(Sprache::Startvorhersage(true, false, d, meldung));
  EXPECT_TRUE(Sprache::Startvorhersage(false, false, d, meldung));
  EXPECT_FALSE(Sprache::Startvorhersage(false, true, d, meldung));
  EXPECT_EQ(Sprache::Startfarben(std::string("beamer"), false, d, meldung), "beamer");
  // Switching off takes an explicit write, since a start can only ask for the mode or leave it as
  // kept.
  ASSERT_TRUE(Sprache::SchreibeVorhersage(d, false, fehler)) << fehler;
  const Sprache::Einstellungen e = Sprache::LiesEinstellungen(d, meldung);
  // Compares an optional with a value: an empty one is not equal to false, so this also proves
  // that the line was stored.
  EXPECT_EQ(e.vorhersage, false);
  EXPECT_EQ(e.farben, "beamer");
  EXPECT_FALSE(Sprache::Startvorhersage(false, false, d, meldung));
  EXPECT_EQ(meldung.str(), "");
  Datei("vorhersage=ja\n");
  EXPECT_FALSE(Sprache::LiesEinstellungen(d, meldung).vorhersage.has_value());
  EXPECT_NE(meldung.str(), "");
}

TEST(EinstellungsOrt, FollowsXdgConfigHomeThenHome) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Copies are needed because setenv and unsetenv may invalidate the pointers getenv returned.
  const std::string altXdg = xdg ? xdg : "", altHome = home ? home : "";
  struct Fall {
    // Null and "" are different cases, unset and set but empty, yet both must fall back to HOME.
    const char* xdg;  // null: unset
    const char* home;
    const char* ort;
  };
  const Fall faelle[] = {
      {"/x/conf", "/home/a", "/x/conf/netzlabor"},
      {nullptr, "/home/a", "/home/a/.config/netzlabor"},
      {"", "/home/a", "/home/a/.config/netzlabor"},
      {"relativ", "/home/a", "/home/a/.config/netzlabor"},  // not absolute: ignored
      {nullptr, nullptr, ""},
  };
  // Only the path is worked out, so the folders named in the table need not exist.
  for (const Fall& f : faelle) {
    f.xdg ? ::setenv("XDG_CONFIG_HOME", f.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
    f.home ? ::setenv("HOME", f.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(Sprache::Einstellungsverzeichnis(), f.ort) << (f.xdg ? f.xdg : "(unset)");
  }
  // From here the old pointers are only tested for null, to tell an unset variable from an empty
  // one; the text comes from the copies.
  xdg ? ::setenv("XDG_CONFIG_HOME", altXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  home ? ::setenv("HOME", altHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
