// The catalogue: the PO compiler, the entries against the program's texts
// and the room they have on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "graphics/grafik.h"
#include "platform/fonts/fonts.h"
#include "platform/bgi/graph.h"
#include "quelltext.h"
#include "app/headless_run.h"
#include "shell/shell.h"
#include "sprache/katalog.h"
#include "sprache/sprache.h"
#include "support/support.h"

namespace fs = std::filesystem;
using Sprache::katalog::anzahl;
using Sprache::katalog::eintraege;

namespace {

std::string Lies(const fs::path& p) {
  return testsupport::ReadFile(p);
}

// Per test case: ctest runs the cases side by side.
fs::path TempDir(const std::string& name) {
  return testsupport::FreshDirForTest("sprache_" + name);
}

// Runs cmake/po.cmake on a PO text; returns the exit code, out the table.
int Compile(const std::string& po, std::string& out) {
  fs::path d = TempDir("po");
  std::ofstream(d / "in.po", std::ios::binary) << po;
  std::string cmd = "cmake -DNL_PO_FILE=" + (d / "in.po").string() + " -DNL_PO_OUT=" +
                    (d / "out.cpp").string() + " -P " NL_SOURCE_DIR "/cmake/po.cmake > " +
                    (d / "log").string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  out = Lies(d / "out.cpp");
  fs::remove_all(d);
  return rc;
}

size_t Zeichen(const std::string& s) { return fonts::CharCount(s); }

std::multiset<std::string> Platzhalter(const std::string& s) {
  std::multiset<std::string> p;
  static const std::regex r("%[1-9]");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), r); it != std::sregex_iterator(); ++it)
    p.insert(it->str());
  return p;
}

TEST(PoCompiler, ReadsContextsContinuationsAndEscapes) {
  const std::string po =
      "# comment\n"
      "msgid \"\"\n"
      "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "msgctxt \"Taste\"\n"
      "msgid \"Ende\"\n"
      "msgstr \"End; [x]\"\n"
      "#. room: 12\n"  // no blank line: a comment starts the next entry
      "#. aligned: left\n"
      "msgid \"\"\n"
      "\"zwei \\\"Zeilen\\\"\\n\"\n"
      "\"und \\\\ mehr\"\n"
      "msgstr \"two\\n\"\n"
      "\"lines\\t\"\n"
      "\n"
      "#, fuzzy\n"
      "msgid \"unsicher\"\n"
      "msgstr \"unsure\"\n"
      "\n"
      "msgid \"leer\"\n"
      "msgstr \"\"\n";
  std::string out;
  ASSERT_EQ(Compile(po, out), 0);
  EXPECT_NE(out.find("{\"Taste\",\n     \"Ende\",\n     \"End; [x]\", 0, false},"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("{\"\",\n     \"zwei \\\"Zeilen\\\"\\nund \\\\ mehr\",\n     \"two\\n\"\n"
                     "     \"lines\\t\", 12, true},"),
            std::string::npos)
      << out;
  // Header, fuzzy and untranslated entries are left out.
  EXPECT_NE(out.find("anzahl = 2;"), std::string::npos) << out;
  EXPECT_EQ(out.find("unsicher"), std::string::npos);
  EXPECT_EQ(out.find("leer"), std::string::npos);
}

TEST(PoCompiler, RefusesWhatItCannotCopySafely) {
  const char* falsch[] = {
      "msgid \"a\"\nmsgstr \"\\x41\"\n",      // only \n \t \" \\ are copied
      "msgid \"a\"\nmsgstr \"offen\n",        // unterminated
      "msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"b\"\n",  // msgid without msgstr
      "msgid \"a\"\nmsgstr \"b\"\nQuatsch\n",
  };
  for (const char* po : falsch) {
    std::string out;
    EXPECT_NE(Compile(po, out), 0) << po;
  }
}

TEST(Catalogue, IsAcceptedByMsgfmt) {
  if (std::system("command -v msgfmt > /dev/null 2>&1") != 0) GTEST_SKIP() << "no msgfmt";
  std::string cmd = "msgfmt --check -o /dev/null " NL_SOURCE_DIR "/po/en.po";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(Catalogue, EntriesAreWholeAndFitTheirRoom) {
  ASSERT_GT(anzahl, 200u);
  std::set<std::pair<std::string, std::string>> gesehen;
  for (size_t i = 0; i < anzahl; ++i) {
    const auto& e = eintraege[i];
    const std::string de = e.deutsch, en = e.englisch;
    EXPECT_TRUE(gesehen.emplace(e.kontext, de).second) << "twice: " << de;
    EXPECT_FALSE(en.empty()) << de;
    EXPECT_EQ(Platzhalter(de), Platzhalter(en)) << de;
    EXPECT_EQ(de.back() == '\n', en.back() == '\n') << de;
    if (e.platz > 0) {
      EXPECT_LE(Zeichen(en), static_cast<size_t>(e.platz)) << de << " -> " << en;
      EXPECT_LE(Zeichen(de), static_cast<size_t>(e.platz)) << "room too small for " << de;
    }
  }
}

TEST(Catalogue, StrokedLabelsStayOnTheScreen) {
  // The axis labels of the conversion pictures, in the small stroked font,
  // left-aligned at x; nothing stands right of them.
  bgi::SetAdapter(bgi::Detect, 0);
  Grafik::Graf_Auf();
  bgi::SetTextStyle(Grafik::small, bgi::HorizDir, Grafik::Zeichengroesse(Grafik::klein));
  Sprache::Setze(Sprache::Kennung::En);
  struct Fall {
    const char* de;
    int32_t x;
  };
  for (const Fall& f : {Fall{"Zeit", 896}, Fall{"Amplitude", -1}}) {
    const int room = bgi::GetMaxX() + 1 - std::max<int>(0, Grafik::SkaliereX(f.x));
    EXPECT_LE(bgi::TextWidth(f.de), room) << f.de;  // the German fits, as a check of the rule
    EXPECT_LE(bgi::TextWidth(Sprache::Tr(f.de)), room) << f.de;
  }
  Sprache::Zuruecksetzen();
  Grafik::Graf_Zu();
}

// Every German text of the catalogue is one the program has today: a whole
// literal, or for a text with placeholders, each piece between them.
TEST(Catalogue, EveryGermanTextIsInTheSources) {
  quelltext::Ergebnis q = quelltext::LiesBaum(fs::path(NL_SOURCE_DIR) / "src");
  std::set<std::string> literale(q.literale.begin(), q.literale.end());
  static const std::regex platz("%[1-9]");
  for (size_t i = 0; i < anzahl; ++i) {
    const std::string de = eintraege[i].deutsch;
    if (Platzhalter(de).empty()) {
      // A short text must be a literal of its own; a long one may sit in a
      // longer literal ("netzlabor: ...\n" on stderr).
      bool da = literale.count(de) > 0;
      for (size_t k = 0; !da && de.size() >= 12 && k < q.literale.size(); ++k)
        da = q.literale[k].find(de) != std::string::npos;
      EXPECT_TRUE(da) << "no such text in src/: \"" << de << "\"";
      continue;
    }
    for (auto it = std::sregex_token_iterator(de.begin(), de.end(), platz, -1);
         it != std::sregex_token_iterator(); ++it) {
      const std::string stueck = *it;
      if (stueck.empty()) continue;
      bool da = false;
      for (const std::string& l : q.literale) da = da || l.find(stueck) != std::string::npos;
      EXPECT_TRUE(da) << "no text in src/ holds \"" << stueck << "\" of \"" << de << "\"";
    }
  }
}

TEST(SourceReader, FindsCallSitesAndJoinsLiterals) {
  const std::string text =
      "// Tr(\"im Kommentar\")\n"
      "#include \"nicht.h\"\n"
      "auto a = Sprache::Tr(\"Hilfe\");\n"
      "auto b = Tr(\"Taste\", \"Ende\");\n"
      "auto c = Trf(\"Datei %1\", {std::to_string(k)});\n"
      "const char* d[] = {TrNoop(\"eins \"\n"
      "                          \"zwei\\n\")};\n"
      "auto e = Tr(text); char f = '\"';\n"
      "auto g = MeinTr(\"nein\");\n"
      "const char* h = TrNoop(\"Auswahl\", \"Datei\");\n"
      "auto i = Tr(\"Auswahl\", name);\n"
      "constexpr Art Gesendet{\"gesendet\", \"{ort} sendet\"};\n"
      "const Art a{\"art\"};\n";
  quelltext::Ergebnis e = quelltext::Lies(text, "x.cpp");
  ASSERT_EQ(e.aufrufe.size(), 6u);
  EXPECT_EQ(e.aufrufe[0].deutsch, "Hilfe");
  EXPECT_EQ(e.aufrufe[0].zeile, 3);
  EXPECT_EQ(e.aufrufe[1].kontext, "Taste");
  EXPECT_EQ(e.aufrufe[1].deutsch, "Ende");
  EXPECT_EQ(e.aufrufe[2].deutsch, "Datei %1");
  EXPECT_EQ(e.aufrufe[3].deutsch, "eins zwei\n");
  EXPECT_EQ(e.aufrufe[3].zeile, 6);
  EXPECT_EQ(e.aufrufe[4].kontext, "Auswahl");
  EXPECT_EQ(e.aufrufe[4].deutsch, "Datei");
  EXPECT_EQ(e.aufrufe[5].deutsch, "{ort} sendet");  // an event kind's format, not its name
}

// Both ways between the call sites in src/ and the catalogue.
TEST(Catalogue, MatchesTheCallSitesBothWays) {
  quelltext::Ergebnis q = quelltext::LiesBaum(fs::path(NL_SOURCE_DIR) / "src");
  std::set<std::pair<std::string, std::string>> benutzt;
  for (const auto& a : q.aufrufe) {
    benutzt.emplace(a.kontext, a.deutsch);
    EXPECT_NE(Sprache::katalog::Finde(a.kontext.c_str(), a.deutsch.c_str()), nullptr)
        << a.datei << ":" << a.zeile << ": no English for \"" << a.deutsch << "\"";
  }
  for (size_t i = 0; i < anzahl; ++i)
    EXPECT_TRUE(benutzt.count({eintraege[i].kontext, eintraege[i].deutsch}))
        << "nothing uses the entry \"" << eintraege[i].deutsch << "\"";
}

// Every demo in English: each text drawn went through Tr and had an entry.
class DemoInEnglish : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoInEnglish, DrawsNoTextWithoutEntry) {
  const fs::path demo = fs::path(NL_SOURCE_DIR) / "demos" / (GetParam() + ".txt");
  const fs::path out = TempDir("demo_" + GetParam());
  Sprache::Zuruecksetzen();
  Sprache::Aufzeichnen(true);
  int rc = app::RunScript(Lies(demo), out.string(), 1,
                          {"--data-dir", (out / "rechtdat").string(), "--sprache", "en"});
  const auto gesehen = Sprache::Aufgezeichnet();
  const auto fehlende = Sprache::Fehlende();
  Sprache::Zuruecksetzen();
  fs::remove_all(out);
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(gesehen.empty()) << "no text went through Sprache::Tr";
  for (const auto& [kontext, deutsch] : fehlende)
    ADD_FAILURE() << "drawn without English: \"" << deutsch << "\"" << (kontext.empty() ? "" : " in ")
                  << kontext;
}

std::vector<std::string> Demos() { return testsupport::DemoNames(); }

INSTANTIATE_TEST_SUITE_P(AllDemos, DemoInEnglish, ::testing::ValuesIn(Demos()));

}  // namespace
