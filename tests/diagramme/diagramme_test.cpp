// The figures of the visualisations, checked against the events of the same
// run: every event is one element of its kind at its step, every bar starts
// and ends at its events' steps, and the file is well-formed SVG that renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "diagramme/diagramm.h"
#include "erklaerung/erklaerung.h"
#include "pacing/vgeschw.h"
#include "shell/options.h"
#include "support/bild.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

struct Ev {
  std::string art;
  uint64_t schritt = 0;
  nlohmann::json j;
  int Zahl(const char* name) const { return j.contains(name) ? j[name].get<int>() : -1; }
};

// One group of the SVG: its data-* attributes.
struct El {
  std::map<std::string, std::string> a;
  std::string Art() const { return a.count("art") ? a.at("art") : ""; }
  uint64_t Schritt() const { return std::stoull(a.at("schritt")); }
  uint64_t Bis() const { return a.count("bis") ? std::stoull(a.at("bis")) : Schritt(); }
  uint32_t Anzahl() const { return a.count("anzahl") ? std::stoul(a.at("anzahl")) : 1; }
  bool Offen() const { return a.count("offen") > 0; }
  int Zahl(const std::string& k) const { return a.count(k) ? std::stoi(a.at(k)) : -1; }
};

std::vector<Ev> LiesEreignisse(const fs::path& p) {
  std::vector<Ev> r;
  std::istringstream in(testsupport::ReadFile(p));
  std::string zeile;
  while (std::getline(in, zeile)) {
    Ev e;
    e.j = nlohmann::json::parse(zeile);
    e.art = e.j["art"];
    e.schritt = e.j["schritt"];
    r.push_back(e);
  }
  return r;
}

std::vector<El> LiesSvg(const std::string& svg) {
  std::vector<El> r;
  static const std::regex gruppe("<g ([^>]*)>"), attr("data-([a-z]+)=\"([^\"]*)\"");
  for (auto g = std::sregex_iterator(svg.begin(), svg.end(), gruppe); g != std::sregex_iterator();
       ++g) {
    El e;
    const std::string s = (*g)[1];
    for (auto a = std::sregex_iterator(s.begin(), s.end(), attr); a != std::sregex_iterator(); ++a)
      e.a[(*a)[1]] = (*a)[2];
    if (e.a.count("art") && e.a.at("form") != "cursor") r.push_back(e);
  }
  return r;
}

bool Werkzeug(const std::string& befehl) { return std::system(befehl.c_str()) == 0; }

// A bar kind: it starts at an event of one of the first kinds and ends at
// one of the second (a bar still open at the end runs to the cursor).
struct Balken {
  const char* art;
  std::set<std::string> anfang, ende;
};

struct Szenario {
  const char* name;
  int item;
  const char* auswahl;  // "" for none
  const char* skript;
  std::vector<Balken> balken;
};

const std::string kStart = "wait 1000\nkey Return\n";

std::vector<Szenario> Szenarien() {
  const std::set<std::string> ankunft{"gespeichert", "zugestellt", "ueberholt", "abgewiesen"};
  return {
      {"synchron", 5, "", "wait 200\nkey F2\nwait 900\nkey F4\nwait 800\n", {}},
      {"asynchron", 6, "1200,odd,8,2", "wait 100\nkey F2\nwait 1500\nkey F2\nwait 1500\n", {}},
      {"ohnesynchron", 7, "10", "wait 1500\n", {{"zelle", {"bit"}, {"bit"}}}},
      {"nachricht",
       8,
       "4",
       "wait 700\n",
       {{"weg", {"gesendet", "erneut"}, ankunft},
        {"quittung", {"gespeichert", "zugestellt", "ueberholt"}, {"quittiert"}},
        {"speicher", {"gespeichert"}, {"quittiert"}}}},
      {"paket",
       9,
       "1,4,3,keiner",
       "wait 600\n",
       {{"weg", {"gesendet", "erneut"}, ankunft},
        {"quittung", {"gespeichert", "zugestellt", "ueberholt"}, {"quittiert"}},
        {"zeitablauf", {"abgewiesen"}, {"erneut"}}}},
      {"multiplexing",
       10,
       "mittel",
       "wait 60\n",
       {{"gemeinsam", {"multiplexer"}, {"demultiplexer"}}, {"direkt", {"neu"}, {"zugestellt"}}}},
      {"tokenbus", 11, "", "wait 3000\n", {{"rahmen", {"sendet"}, {"empfangen"}}}},
      {"csma_cd",
       12,
       "",
       "wait 5000\n",
       {{"senden", {"frei", "wiederholt"}, {"kollision", "empfangen", "stoersignal"}},
        {"warten", {"reihenfolge"}, {"wiederholt", "frei"}}}},
      {"tokenring", 13, "", "wait 3000\n", {{"tokenhalter", {"token"}, {"frei"}}}},
      {"analog_digital", 14, "10", "wait 20000\n", {{"stufe", {"abgetastet"}, {"abgetastet"}}}},
      {"digital_analog", 15, "nein", "wait 40000\n", {{"stufe", {"gesetzt"}, {"gesetzt"}}}},
  };
}

struct Lauf {
  std::vector<Ev> ereignisse;
  std::string svg;
  std::vector<El> elemente;
  fs::path datei;
  std::vector<Ev> Von(const std::string& art) const {
    std::vector<Ev> r;
    for (const Ev& e : ereignisse)
      if (e.art == art) r.push_back(e);
    return r;
  }
  std::vector<El> Elemente(const std::string& art) const {
    std::vector<El> r;
    for (const El& e : elemente)
      if (e.Art() == art) r.push_back(e);
    return r;
  }
};

Lauf Laufen(const fs::path& dir, int item, const std::string& auswahl, const std::string& skript,
            std::vector<std::string> mehr = {}) {
  Lauf l;
  l.datei = dir / "figur.svg";
  std::vector<std::string> args{
      "--start",    std::to_string(item),       "--tempo",  "11",
      "--diagramm", l.datei.string(),           "--events", (dir / "ereignisse.json").string(),
      "--data-dir", (dir / "rechtdat").string()};
  if (!auswahl.empty()) args.insert(args.end(), {"--auswahl", auswahl});
  args.insert(args.end(), mehr.begin(), mehr.end());
  EXPECT_EQ(app::RunScript(kStart + skript, dir.string(), 1, args), 0);
  l.ereignisse = LiesEreignisse(dir / "ereignisse.json");
  l.svg = testsupport::ReadFile(l.datei);
  l.elemente = LiesSvg(l.svg);
  return l;
}

class Figuren : public ::testing::TestWithParam<Szenario> {};

TEST_P(Figuren, ShowEveryEventAtItsStepAndEveryBarBetweenItsEvents) {
  const Szenario& sz = GetParam();
  const fs::path dir = testsupport::FreshDir("diagramme", sz.name);
  const Lauf l = Laufen(dir, sz.item, sz.auswahl, sz.skript);
  ASSERT_FALSE(l.ereignisse.empty());
  ASSERT_FALSE(l.svg.empty());

  EXPECT_TRUE(Werkzeug("xmllint --noout '" + l.datei.string() + "'"));
  EXPECT_TRUE(Werkzeug("rsvg-convert '" + l.datei.string() + "' -o '" +
                       (dir / "figur.png").string() + "'"));
  testsupport::Picture bild;
  EXPECT_TRUE(testsupport::DecodePng((dir / "figur.png").string(), bild));

  // Each event is one element of its kind at its step (merged ones count
  // all they stand for and cover their steps).
  std::map<std::string, std::multiset<uint64_t>> ereignisse;
  for (const Ev& e : l.ereignisse) ereignisse[e.art].insert(e.schritt);
  for (const auto& [art, schritte] : ereignisse) {
    SCOPED_TRACE(art);
    std::multiset<uint64_t> gezeigt;
    size_t anzahl = 0;
    for (const El& e : l.Elemente(art)) {
      anzahl += e.Anzahl();
      if (e.Anzahl() == 1) gezeigt.insert(e.Schritt());
    }
    EXPECT_EQ(anzahl, schritte.size());
    if (anzahl == gezeigt.size()) {
      EXPECT_EQ(gezeigt, schritte);
    }
  }

  // Bars begin and end at their events.
  for (const Balken& b : sz.balken) {
    SCOPED_TRACE(b.art);
    std::set<uint64_t> anfang, ende;
    for (const Ev& e : l.ereignisse) {
      if (b.anfang.count(e.art)) anfang.insert(e.schritt);
      if (b.ende.count(e.art)) ende.insert(e.schritt);
    }
    const auto balken = l.Elemente(b.art);
    EXPECT_FALSE(balken.empty());
    for (const El& e : balken) {
      if (e.Anzahl() > 1) continue;
      EXPECT_TRUE(anfang.count(e.Schritt())) << "starts at " << e.Schritt();
      if (!e.Offen()) {
        EXPECT_TRUE(ende.count(e.Bis())) << "ends at " << e.Bis();
      }
    }
  }
}

// Past a small limit the oldest finished elements are merged with their
// counts (as a long run's are): the figure stays small, every kind still
// counts all its events, and the file is still well-formed and renders.
TEST_P(Figuren, MergedPastALimitStillCountEveryEvent) {
  const Szenario& sz = GetParam();
  const fs::path dir = testsupport::FreshDir("diagramme", std::string(sz.name) + "_verdichtet");
  constexpr size_t kGrenze = 4;
  Diagramme::Grenzen(kGrenze, kGrenze);
  const Lauf l = Laufen(dir, sz.item, sz.auswahl, sz.skript);
  const Diagramme::Figur& f = Diagramme::Aktuell();
  Diagramme::Grenzen(0, 0);
  ASSERT_FALSE(l.ereignisse.empty());
  EXPECT_GT(f.versatz, 0u) << "nothing merged";
  // (Packet switching adds the message for comparison when it is read.)
  if (sz.item != 9) {
    EXPECT_LE(f.elemente.size(), kGrenze);
  }
  EXPECT_TRUE(Werkzeug("xmllint --noout '" + l.datei.string() + "'"));
  EXPECT_TRUE(Werkzeug("rsvg-convert '" + l.datei.string() + "' -o '" +
                       (dir / "figur.png").string() + "'"));
  std::map<std::string, size_t> ereignisse, gezeigt;
  for (const Ev& e : l.ereignisse) ++ereignisse[e.art];
  for (const El& e : l.elemente) gezeigt[e.Art()] += e.Anzahl();
  for (const auto& [art, n] : ereignisse) {
    EXPECT_EQ(gezeigt[art], n) << art;
    EXPECT_EQ(f.Anzahl(art.c_str()), n) << art;
  }
}

std::string Name(const ::testing::TestParamInfo<Szenario>& i) { return i.param.name; }

INSTANTIATE_TEST_SUITE_P(Alle, Figuren, ::testing::ValuesIn(Szenarien()), Name);

// The hops of a unit in the space-time diagram go from the node that sent it
// to the node that took it, at the steps of those two events.
TEST(Figuren, ThePacketsLastDeliveryFrom1To4IsTheBandFromItsLastNode) {
  const fs::path dir = testsupport::FreshDirForTest("diagramme");
  const Lauf l = Laufen(dir, 9, "1,4,1,keiner", "wait 300\n");
  const auto geliefert = l.Von("zugestellt");
  ASSERT_EQ(geliefert.size(), 1u);
  const Ev& z = geliefert.back();
  EXPECT_EQ(z.Zahl("quelle"), 1);
  EXPECT_EQ(z.Zahl("knoten"), 4);
  // Its send from the last switching node.
  std::optional<Ev> los;
  for (const Ev& e : l.Von("gesendet"))
    if (e.Zahl("naechster") == 4) los = e;
  ASSERT_TRUE(los.has_value());
  bool gefunden = false;
  for (const El& e : l.Elemente("weg")) {
    if (e.Zahl("nach") != 4) continue;
    gefunden = true;
    EXPECT_EQ(e.Zahl("von"), los->Zahl("knoten"));
    EXPECT_EQ(e.Schritt(), los->schritt);
    EXPECT_EQ(e.Bis(), z.schritt);
  }
  EXPECT_TRUE(gefunden);
  const auto marke = l.Elemente("zugestellt");
  ASSERT_EQ(marke.size(), 1u);
  EXPECT_EQ(marke[0].Zahl("von"), 1);
  EXPECT_EQ(marke[0].Zahl("nach"), 4);
}

TEST(Figuren, TheFirstCollisionNamesItsTwoStations) {
  const fs::path dir = testsupport::FreshDirForTest("diagramme");
  const Lauf l = Laufen(dir, 12, "", "wait 2000\n");
  const auto kollision = l.Von("kollision");
  ASSERT_FALSE(kollision.empty());
  const auto marke = l.Elemente("kollision");
  ASSERT_FALSE(marke.empty());
  EXPECT_EQ(marke[0].Schritt(), kollision[0].schritt);
  EXPECT_EQ(marke[0].Zahl("von"), kollision[0].Zahl("a"));
  EXPECT_EQ(marke[0].Zahl("nach"), kollision[0].Zahl("b"));
  // At the start both queues are empty: the first pair is stations 1 and 2.
  EXPECT_EQ(std::set<int>({marke[0].Zahl("von"), marke[0].Zahl("nach")}), std::set<int>({1, 2}));
}

// The step counter pauses on nine of the switching engine's ten steps; this
// is the step (pause count + 1) at which a model step's events are reported:
// a send before the step's pause, an arrival after it.
uint64_t SendeSchritt(uint64_t m) { return (m - 1) - (m - 1) / 10 + 1; }
uint64_t AnkunftsSchritt(uint64_t m) { return m - m / 10 + 1; }

// Store and forward as the model does it (netz.cpp): a unit on a link of
// length L arrives L steps after its send and is sent on in the next step;
// its acknowledgement takes L more; a station sends its next packet in the
// step after the acknowledgement of its first node came back. So packet k of
// a stream leaves 2 * L1 * (k - 1) steps after packet 1, and a packet taken
// on every hop arrives after the sum of the lengths, as one message would.
// The figure's message of the same size carries all packets as one unit, so
// each of its hops lasts as many times packet 1's hop as it has packets.
TEST(Figuren, PacketsAgainstTheMessageFollowTheModelsStoreAndForward) {
  constexpr uint64_t L1 = 40, Summe = 40 + 30 + 30 + 40;  // station 1, 5, 9, 8, station 4
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    const fs::path dir = testsupport::FreshDir("diagramme", "pakete" + std::to_string(n));
    const Lauf l = Laufen(dir, 9, "1,4," + std::to_string(n) + ",keiner", "wait 1200\n");
    // Packet k's first send.
    std::map<int, uint64_t> ab;
    for (const El& e : l.Elemente("weg"))
      if (e.Zahl("von") == 1 && !ab.count(e.Zahl("wert"))) ab[e.Zahl("wert")] = e.Schritt();
    ASSERT_EQ(ab.size(), static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) EXPECT_EQ(ab[k], SendeSchritt(1 + 2 * L1 * (k - 1))) << k;
    // Packet 1 is taken everywhere and arrives after the sum of the lengths.
    uint64_t an1 = 0, letzte = 0;
    for (const El& e : l.Elemente("zugestellt")) {
      if (e.Zahl("wert") == 1) an1 = e.Schritt();
      letzte = std::max(letzte, e.Schritt());
    }
    EXPECT_EQ(an1, AnkunftsSchritt(Summe));
    // The message beside it: n times packet 1's time on each of its links.
    const auto nachricht = l.Elemente("vergleich");
    ASSERT_EQ(nachricht.size(), 4u);
    uint64_t dauer = 0;
    for (const El& e : nachricht) dauer += e.Bis() - e.Schritt();
    EXPECT_EQ(dauer, static_cast<uint64_t>(n) * (an1 - ab[1]));
    const uint64_t paketzeit = letzte - ab[1];
    if (n == 1) {
      EXPECT_EQ(paketzeit, dauer);
    }
    // The legend says both totals.
    EXPECT_NE(l.svg.find("Pakete " + std::to_string(paketzeit) + " Schritte"), std::string::npos);
    EXPECT_NE(l.svg.find("Paketen (rechts) " + std::to_string(dauer) + " Schritte"),
              std::string::npos);
  }
}

TEST(Figuren, TheSameScriptAndSeedGiveTheSameFile) {
  const fs::path a = testsupport::FreshDir("diagramme", "gleich_a");
  const fs::path b = testsupport::FreshDir("diagramme", "gleich_b");
  const std::string eins = Laufen(a, 12, "", "wait 2000\n").svg;
  const std::string zwei = Laufen(b, 12, "", "wait 2000\n").svg;
  EXPECT_FALSE(eins.empty());
  EXPECT_EQ(eins, zwei);
}

// A long run is merged where steps are narrower than a pixel.
TEST(Figuren, HundredThousandStepsStayUnderFiveMegabytes) {
  const fs::path dir = testsupport::FreshDirForTest("diagramme");
  const Lauf l = Laufen(dir, 10, "hoch", "wait 200000\n");
  ASSERT_FALSE(l.ereignisse.empty());
  EXPECT_GE(l.ereignisse.back().schritt, 100000u);
  EXPECT_LT(l.svg.size(), 5u * 1000 * 1000);
  std::map<std::string, size_t> ereignisse, gezeigt;
  for (const Ev& e : l.ereignisse) ++ereignisse[e.art];
  for (const El& e : l.elemente) gezeigt[e.Art()] += e.Anzahl();
  for (const auto& [art, n] : ereignisse) EXPECT_EQ(gezeigt[art], n) << art;
  // Its figure keeps its newest elements whole and the older ones merged:
  // some ten thousand, not the hundreds of thousands it heard of.
  const Diagramme::Figur& f = Diagramme::Aktuell();
  EXPECT_LT(f.Groesse(), l.ereignisse.size() / 4);
  EXPECT_LE(f.Groesse(), size_t{3} << 15);
}

// The script's diagramm writes the figure as it stands then.
TEST(Figuren, TheScriptCommandWritesTheFigureSoFar) {
  const fs::path dir = testsupport::FreshDirForTest("diagramme");
  const std::string skript = kStart + "wait 300\ndiagramm mitte.svg\nwait 300\ndiagramm ende.svg\n";
  ASSERT_EQ(app::RunScript(
                skript, dir.string(), 1,
                {"--start", "11", "--tempo", "11", "--events", (dir / "ereignisse.json").string()}),
            0);
  const std::string mitte = testsupport::ReadFile(dir / "mitte.svg");
  const std::string ende = testsupport::ReadFile(dir / "ende.svg");
  ASSERT_FALSE(mitte.empty());
  ASSERT_FALSE(ende.empty());
  std::smatch m1, m2;
  static const std::regex cursor("data-cursor=\"([0-9]+)\"");
  ASSERT_TRUE(std::regex_search(mitte, m1, cursor));
  ASSERT_TRUE(std::regex_search(ende, m2, cursor));
  const uint64_t c1 = std::stoull(m1[1]), c2 = std::stoull(m2[1]);
  EXPECT_LT(c1, c2);
  size_t bis1 = 0;
  for (const Ev& e : LiesEreignisse(dir / "ereignisse.json")) bis1 += e.schritt <= c1;
  size_t marken = 0;
  for (const El& e : LiesSvg(mitte))
    if (e.a.at("form") == "marke") marken += e.Anzahl();
  EXPECT_EQ(marken, bis1);
}

// --bilddiagramm: the shot holds the picture as it is, pixel for pixel, and
// the panel right of it; without the option, the picture alone.
TEST(Figuren, ShotsWithTheDiagramHoldThePictureAndThePanelBesideIt) {
  const std::string skript = kStart + "wait 3000\nshot bild.png\n";
  testsupport::Picture mit, ohne;
  for (const bool diagramm : {true, false}) {
    const fs::path dir = testsupport::FreshDir("diagramme", diagramm ? "bild_mit" : "bild_ohne");
    std::vector<std::string> args{"--start", "11", "--tempo", "11"};
    if (diagramm) args.push_back("--bilddiagramm");
    ASSERT_EQ(app::RunScript(skript, dir.string(), 1, args), 0);
    ASSERT_TRUE(testsupport::DecodePng((dir / "bild.png").string(), diagramm ? mit : ohne));
  }
  ASSERT_EQ(ohne.w, 640);
  ASSERT_EQ(ohne.h, 480);
  ASSERT_EQ(mit.w, 640 + 320);
  ASSERT_EQ(mit.h, 480);
  bool gleich = true, feld = false;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < mit.w; ++x) {
      const size_t i = (static_cast<size_t>(y) * mit.w + x) * 3;
      const bool schwarz = mit.rgb[i] == 0 && mit.rgb[i + 1] == 0 && mit.rgb[i + 2] == 0;
      if (x >= 640) {
        feld = feld || !schwarz;
        continue;
      }
      const size_t j = (static_cast<size_t>(y) * 640 + x) * 3;
      gleich = gleich && std::equal(&mit.rgb[i], &mit.rgb[i] + 3, &ohne.rgb[j]);
    }
  EXPECT_TRUE(gleich) << "the picture beside the panel differs from the plain shot";
  EXPECT_TRUE(feld) << "the panel is empty";
}

// A step back re-runs the visualisation: the figure is built again up to
// the step it went back to.
TEST(Figuren, AStepBackBuildsTheFigureToThatStep) {
  const fs::path dir = testsupport::FreshDirForTest("diagramme");
  const std::string skript = kStart +
                             "wait 4000\nkey F3\nwait 1000\ndiagramm vor.svg\nkey Left\nwait 1000\n"
                             "key Left\nwait 1000\ndiagramm zurueck.svg\n";
  ASSERT_EQ(app::RunScript(skript, dir.string(), 1,
                           {"--start", "13", "--events", (dir / "ereignisse.json").string()}),
            0);
  static const std::regex cursor("data-cursor=\"([0-9]+)\"");
  std::smatch m;
  const std::string vor = testsupport::ReadFile(dir / "vor.svg");
  const std::string zurueck = testsupport::ReadFile(dir / "zurueck.svg");
  ASSERT_TRUE(std::regex_search(vor, m, cursor));
  const uint64_t c1 = std::stoull(m[1]);
  ASSERT_TRUE(std::regex_search(zurueck, m, cursor));
  const uint64_t c2 = std::stoull(m[1]);
  EXPECT_EQ(c2 + 2, c1);
  std::map<std::string, size_t> erwartet, gezeigt;
  for (const Ev& e : LiesEreignisse(dir / "ereignisse.json"))
    if (e.schritt <= c2) ++erwartet[e.art];
  for (const El& e : LiesSvg(zurueck))
    if (e.a.at("form") == "marke") gezeigt[e.Art()] += e.Anzahl();
  EXPECT_EQ(gezeigt, erwartet);
  EXPECT_FALSE(erwartet.empty());
}

TEST(Figuren, RefusedPathsAndNames) {
  const fs::path dir = testsupport::FreshDirForTest("diagramme");
  const fs::path skript = dir / "s.txt";
  testsupport::WriteFile(skript, kStart);
  struct Fall {
    std::vector<std::string> args;
  };
  for (const Fall& f : std::vector<Fall>{
           {{"--diagramm", (dir / "a.png").string()}},
           {{"--diagramm", skript.string()}},
           {{"--diagramm", dir.string() + "/x.svg/"}},
           {{"--events", (dir / "x.svg").string(), "--diagramm", (dir / "x.svg").string()}},
           {{"--diagramm", (dir / "fehlt/x.svg").string()}}}) {
    std::vector<std::string> args{"--headless", "--script", skript.string(), "--data-dir",
                                  (dir / "rechtdat").string()};
    args.insert(args.end(), f.args.begin(), f.args.end());
    // Refused before the run, with one line and exit code 2; nothing written.
    EXPECT_EQ(app::Main(args, nullptr), 2) << f.args.back();
    EXPECT_FALSE(fs::exists(dir / "x.svg")) << f.args.back();
  }
  // A directory named like a figure is not a regular file.
  fs::create_directories(dir / "ordner.svg");
  EXPECT_EQ(app::Main({"--headless", "--script", skript.string(), "--diagramm",
                       (dir / "ordner.svg").string()},
                      nullptr),
            2);
  // The script's name must be a plain .svg name.
  EXPECT_EQ(app::RunScript(kStart + "diagramm ../x.svg\n", dir.string(), 1), 2);
  EXPECT_EQ(app::RunScript(kStart + "diagramm x.png\n", dir.string(), 1), 2);
}

// ---- The model, its layout and the raster, without a run ----

constexpr Erklaerung::Art kGesendet{"gesendet", ""};
constexpr Erklaerung::Art kGespeichert{"gespeichert", ""};

Erklaerung::Ereignis Ereignis(const Erklaerung::Art& art, uint64_t schritt,
                              std::initializer_list<Erklaerung::Wert> werte) {
  Erklaerung::Ereignis e;
  e.art = &art;
  e.schritt = schritt;
  for (const auto& w : werte) e.werte[e.anzahl++] = w;
  return e;
}

Diagramme::Figur EinHop(uint64_t cursor) {
  using Erklaerung::Zahl;
  return Diagramme::Aus(
      8,
      {Ereignis(kGesendet, 1,
                {Zahl("knoten", 1), Zahl("naechster", 5), Zahl("nr", 4), Zahl("quelle", 1),
                 Zahl("von", 1)}),
       Ereignis(kGespeichert, 37,
                {Zahl("knoten", 5), Zahl("nr", 4), Zahl("quelle", 1), Zahl("von", 1)})},
      cursor);
}

TEST(Raster, DrawsTheBandWhereThePlanPutsItAndAClickFindsItsStep) {
  const Diagramme::Figur f = EinHop(60);
  const Diagramme::Ansicht a{300, 400, 0, -1, false};
  const Diagramme::Plan p = Diagramme::Auslegen(f, a);
  const Diagramme::Raster r = Diagramme::Rastern(f, a);
  ASSERT_EQ(r.breite, 300);
  ASSERT_EQ(r.hoehe, 400);
  const Diagramme::Element* band = nullptr;
  for (const auto& e : f.elemente)
    if (std::string(e.art) == "weg") band = &e;
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->schritt, 1u);
  EXPECT_EQ(band->bis, 37u);
  // Halfway along the band.
  const Diagramme::Pixel mitte = p.Ort((band->t1 + band->t2) / 2, (band->y1 + band->y2) / 2);
  EXPECT_EQ(r.Bei(mitte.x, mitte.y), band->farbe);
  const auto t = Diagramme::Finde(f, p, mitte.x, mitte.y);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(std::string(t->element->art), "weg");
  EXPECT_EQ(t->schritt, 1u);
  // Off every element: nothing, but the time axis still has a step there.
  EXPECT_FALSE(Diagramme::Finde(f, p, 2, 2).has_value());
  const Diagramme::Pixel s20 = p.Ort(20.2, 0);
  EXPECT_EQ(Diagramme::SchrittBei(f, p, s20.x, s20.y), 20u);
}

TEST(Raster, FollowsTheNewestStepsAndDrawsTheCursorThere) {
  const Diagramme::Figur f = EinHop(5000);
  const Diagramme::Ansicht a{300, 400, 0, -1, false};
  const Diagramme::Plan p = Diagramme::Auslegen(f, a);
  EXPECT_GT(p.tStart, 1000);
  EXPECT_GE(p.tEnde, 5001);
  const Diagramme::Raster r = Diagramme::Rastern(f, a);
  const Diagramme::Pixel c = p.Ort(5001, 1.5);
  EXPECT_GE(c.y, 0);
  EXPECT_LT(c.y, r.hoehe);
  bool cursor = false;  // dashed: some pixel of its row is yellow
  for (int x = 0; x < r.breite; ++x) cursor = cursor || r.Bei(x, c.y) == 14;
  EXPECT_TRUE(cursor);
  // Scrolled back to the start, the band is in view again.
  const Diagramme::Ansicht zurueck{300, 400, 0, 1, false};
  EXPECT_EQ(Diagramme::Auslegen(f, zurueck).tStart, 1);
}

}  // namespace

namespace {

// The panel's key in the middle of a run: the figure comes from the events
// the run has kept, and goes on with what it hears from then on.
TEST(Figur, AskedForDuringARunItIsBuiltFromTheEventsKeptAndGoesOn) {
  using Erklaerung::Zahl;
  Diagramme::LaufVorbereiten(8, "Nachrichtenvermittlung", "");
  Erklaerung::LaufBeginnen();
  Erklaerung::Melden(kGesendet, {Zahl("knoten", 1), Zahl("naechster", 5), Zahl("nr", 4),
                                 Zahl("quelle", 1), Zahl("von", 1)});
  Erklaerung::Melden(kGespeichert,
                     {Zahl("knoten", 5), Zahl("nr", 4), Zahl("quelle", 1), Zahl("von", 1)});
  EXPECT_FALSE(Diagramme::Aktiv());
  Diagramme::Anfordern();
  EXPECT_EQ(Diagramme::Aktuell().Anzahl("weg"), 1u);
  EXPECT_EQ(Diagramme::Aktuell().Anzahl("gespeichert"), 1u);
  const uint64_t vorher = Diagramme::Aenderungen();
  Erklaerung::Melden(kGesendet, {Zahl("knoten", 5), Zahl("naechster", 9), Zahl("nr", 4),
                                 Zahl("quelle", 1), Zahl("von", 5)});
  EXPECT_GT(Diagramme::Aenderungen(), vorher);
  EXPECT_EQ(Diagramme::Aktuell().Anzahl("weg"), 2u);
  EXPECT_EQ(Diagramme::Aktuell().Anzahl("gesendet"), 2u);
  Diagramme::Freigeben();
  EXPECT_FALSE(Diagramme::Aktiv());
  Erklaerung::LaufBeginnen();
}

// The record a step back builds the figure again from keeps only its newest
// events: a step back into it gives the figure of the events kept up to
// there, and the run goes on from that point.
TEST(Figur, AStepBackIntoAShortenedRecordStartsAtItsOldestEventKept) {
  using Erklaerung::Zahl;
  Diagramme::Grenzen(0, 0, 16384);
  Diagramme::LaufVorbereiten(8, "Nachrichtenvermittlung", "");
  Diagramme::Anfordern();
  Erklaerung::LaufBeginnen();
  constexpr int kEreignisse = 3000, kZurueck = 2900;
  const auto melden = [](int i) {
    Vgeschw::zustand.schritte = static_cast<uint64_t>(i) + 1;
    Erklaerung::Melden(kGesendet, {Zahl("knoten", 1), Zahl("naechster", 5), Zahl("nr", i),
                                   Zahl("quelle", 1), Zahl("von", 1)});
  };
  const auto neuester = [] {
    uint64_t n = 0;
    Diagramme::Aktuell().Jedes([&n](const Diagramme::Element& e) {
      if (std::string(e.art) == "gesendet") n = std::max(n, e.schritt);
    });
    return n;
  };
  uint64_t dort = 0;  // the newest mark's step after kZurueck events
  for (int i = 0; i < kEreignisse; ++i) {
    melden(i);
    if (i + 1 == kZurueck) dort = neuester();
  }
  EXPECT_EQ(Diagramme::Aktuell().Anzahl("gesendet"), size_t{kEreignisse});
  Erklaerung::Stellen(kZurueck);
  const size_t gehalten = Diagramme::Aktuell().Anzahl("gesendet");
  EXPECT_GT(gehalten, 0u);
  EXPECT_LT(gehalten, size_t{kZurueck}) << "the record was not shortened";
  EXPECT_EQ(neuester(), dort);
  melden(kZurueck);
  EXPECT_EQ(Diagramme::Aktuell().Anzahl("gesendet"), gehalten + 1);
  Diagramme::Freigeben();
  Diagramme::Grenzen(0, 0);
  Vgeschw::zustand.schritte = 0;
  Erklaerung::LaufBeginnen();
}

}  // namespace
