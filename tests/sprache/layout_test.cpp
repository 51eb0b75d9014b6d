// The English texts take the German ones' places: every demo runs once in
// German and once in English with the same seed, so the same calls draw the
// texts in the same order.
//
// The rule: a German text's room is its own rectangle, widened to the left
// and to the right over every column that, in the text's rows, shows only the
// colour under the German text just before it was drawn (a box's fill, the
// black screen), up to the first other pixel (a frame, a line, another text)
// or the screen edge. The English rectangle of the same call must stand in
// the same rows, inside the screen and inside that room. So a label may grow
// into empty space, never over a frame or a neighbour; a centred line may
// move as long as it stays on free ground.
//
// And a German text whose glyphs (its blanks at either end left out) stand
// centred in that room, within one character, has its English text centred
// on the same middle, within half a pixel, as far as the screen allows; unless the catalogue
// keeps it left-aligned ("aligned: left"), which only a text that shares its
// left edge with a neighbour may be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/headless_run.h"
#include "graphics/grafik.h"
#include "platform/bgi/graph.h"
#include "sprache/katalog.h"
#include "sprache/sprache.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

struct Feld {
  std::string text;
  int x1, y1, x2, y2;  // the text, inclusive
  int links, rechts;   // its room (German runs only)
  int tinteVon = 0, tinteBis = -1;  // the columns its glyphs cover, blanks at the ends left out
  int zeichen = 8;                  // the width of one character
  std::string herkunft;             // English runs: the German a translated text was given for
  // Twice the middle of the glyphs; twice the middle of the room.
  int Mitte2() const { return tinteVon + tinteBis; }
  int Raum2() const { return links + rechts; }
  bool Zentriert() const {
    return tinteVon <= tinteBis && std::abs(Mitte2() - Raum2()) <= 2 * zeichen;
  }
};

std::vector<Feld> felder;
bool raumMessen = false;

// The colour most of the rectangle shows before the text is drawn.
uint16_t Grund(int x1, int y1, int x2, int y2) {
  std::map<uint16_t, int> anzahl;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      ++anzahl[bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y))];
  uint16_t farbe = 0;
  int meiste = -1;
  for (const auto& [f, n] : anzahl)
    if (n > meiste) farbe = f, meiste = n;
  return farbe;
}

bool Frei(int x, int y1, int y2, uint16_t grund) {
  for (int y = y1; y <= y2; ++y)
    if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) != grund) return false;
  return true;
}

void Beobachten(const Grafik::Textfeld& t) {
  const int maxX = bgi::GetMaxX(), maxY = bgi::GetMaxY();
  Feld f{t.text, t.x, t.y, t.x + t.breite - 1, t.y + t.hoehe - 1, 0, maxX, 0, -1, 8, {}};
  // The style of the text is set when it is observed.
  const size_t a = t.text.find_first_not_of(' '), b = t.text.find_last_not_of(' ');
  if (a != std::string::npos) {
    f.tinteVon = t.x + bgi::TextWidth(t.text.substr(0, a));
    f.tinteBis = t.x + bgi::TextWidth(t.text.substr(0, b + 1)) - 1;
  }
  f.zeichen = bgi::TextWidth("B");
  if (!raumMessen && Sprache::Herkunft(t.text) != nullptr) f.herkunft = Sprache::Herkunft(t.text);
  if (raumMessen && t.breite > 0 && t.hoehe > 0) {
    const int y1 = std::clamp(f.y1, 0, maxY), y2 = std::clamp(f.y2, 0, maxY);
    const int x1 = std::clamp(f.x1, 0, maxX), x2 = std::clamp(f.x2, 0, maxX);
    const uint16_t grund = Grund(x1, y1, x2, y2);
    f.links = x1;
    while (f.links > 0 && Frei(f.links - 1, y1, y2, grund)) --f.links;
    f.rechts = x2;
    while (f.rechts < maxX && Frei(f.rechts + 1, y1, y2, grund)) ++f.rechts;
  }
  felder.push_back(f);
}

std::string Lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Feld> Lauf(const std::string& name, const std::string& script,
                       std::vector<std::string> args, Sprache::Kennung sprache) {
  const fs::path out =
      fs::temp_directory_path() /
      ("nl_layout_" + name + "_" + Sprache::Name(sprache) + "_" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  Sprache::Zuruecksetzen();
  felder.clear();
  raumMessen = sprache == Sprache::Kennung::De;
  Grafik::SetzeTextbeobachter(Beobachten);
  args.insert(args.end(),
              {"--data-dir", (out / "rechtdat").string(), "--sprache", Sprache::Name(sprache)});
  int rc = app::RunScript(script, out.string(), 1, args);
  Grafik::SetzeTextbeobachter(nullptr);
  Sprache::Zuruecksetzen();
  fs::remove_all(out);
  EXPECT_EQ(rc, 0) << name;
  return std::move(felder);
}

// Whether another text stands with the same left edge a few rows above or
// below: a column of left-aligned texts.
bool Nachbar(const std::vector<Feld>& alle, const Feld& f) {
  const int hoehe = f.y2 - f.y1 + 1;
  for (const Feld& g : alle)
    if (g.text != f.text && std::abs(g.tinteVon - f.tinteVon) <= 1 && g.y1 != f.y1 &&
        std::abs(g.y1 - f.y1) <= 4 * hoehe)
      return true;
  return false;
}

// Runs the script in both languages and checks every English text.
void Pruefe(const std::string& name, const std::string& script,
            const std::vector<std::string>& args = {}) {
  const std::vector<Feld> de = Lauf(name, script, args, Sprache::Kennung::De);
  const std::vector<Feld> en = Lauf(name, script, args, Sprache::Kennung::En);
  ASSERT_FALSE(de.empty()) << name;
  ASSERT_EQ(de.size(), en.size()) << name << ": the English run drew another number of texts";
  const int maxX = 639, maxY = 479;
  std::set<std::string> gemeldet;  // each text once, not at every redraw
  // Room and middle are judged where a text is first drawn at its place: a
  // redraw over itself finds its own old pixels around it.
  std::map<std::tuple<std::string, int, int>, const Feld*> erste;
  for (size_t i = 0; i < de.size(); ++i) {
    const Feld& e = en[i];
    const Feld& d =
        *erste.emplace(std::make_tuple(de[i].text, de[i].x1, de[i].y1), &de[i]).first->second;
    const bool drin = e.y1 == d.y1 && e.y2 == d.y2 && e.x1 >= 0 && e.x2 <= maxX && e.y1 >= 0 &&
                      e.y2 <= maxY && e.x1 >= d.links && e.x2 <= d.rechts;
    const auto* eintrag = Sprache::katalog::Finde("", d.text.c_str());
    const bool links = eintrag != nullptr && eintrag->links;
    if (links && !Nachbar(de, d) && gemeldet.insert(d.text).second)
      ADD_FAILURE() << name << ": \"" << d.text << "\" is kept left-aligned but has no neighbour "
                    << "with the same left edge";
    // A translation of the German text: its catalogue entry, or a text
    // filled in from one.
    const bool uebersetzung =
        (eintrag != nullptr && e.text == eintrag->englisch) || e.herkunft == d.text;
    const bool zentriert = !links && uebersetzung && d.Zentriert();
    // As near the middle as the screen allows.
    const bool mittig = !zentriert || e.tinteVon > e.tinteBis ||
                        std::abs(e.Mitte2() - d.Mitte2()) <= 1 || e.x1 == 0 || e.x2 == maxX;
    if ((drin && mittig) || !gemeldet.insert(d.text).second) continue;
    if (!drin)
      ADD_FAILURE() << name << ": \"" << e.text << "\" at x " << e.x1 << ".." << e.x2 << ", y "
                    << e.y1 << " leaves the room of \"" << d.text << "\": x " << d.links << ".."
                    << d.rechts << ", y " << d.y1;
    else
      ADD_FAILURE() << name << ": \"" << e.text << "\" at x " << e.x1 << ".." << e.x2
                    << " is not centred where \"" << d.text << "\" is centred: x " << d.tinteVon
                    << ".." << d.tinteBis << " in its room x " << d.links << ".." << d.rechts;
  }
}

class LayoutInEnglish : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutInEnglish, EveryTextStaysInTheRoomOfItsGermanOriginal) {
  Pruefe(GetParam(), Lies(fs::path(NL_SOURCE_DIR) / "demos" / (GetParam() + ".txt")));
}

// The help pages the demos do not open: each selection menu's (started
// with --start), the speed menu's (F6) and the save menu's after A/D.
TEST(LayoutInEnglish, HelpPagesOfEveryMenuStayInTheirBox) {
  const std::string weiter = "wait 300\nkey a\nwait 300\n";
  const std::string hilfe = "key F1\nwait 300\nkey a\nwait 300\n";
  for (const char* punkt : {"6", "7", "8", "9", "10", "14", "15"})
    Pruefe(std::string("menu_") + punkt, weiter + hilfe, {"--start", punkt});
  Pruefe("speed", weiter + "key F6\nwait 300\n" + hilfe);
  // A/D with few samples to its end picture; Esc opens the save menu.
  Pruefe("save",
         weiter + "key Left\nwait 300\nkey Return\nwait 75000\nkey Esc\nwait 2000\n" + hilfe,
         {"--start", "14"});
}

std::vector<std::string> Demos() { return testsupport::DemoNames(); }

std::string Name(const ::testing::TestParamInfo<std::string>& param) { return param.param; }

INSTANTIATE_TEST_SUITE_P(AllDemos, LayoutInEnglish, ::testing::ValuesIn(Demos()), Name);

}  // namespace
