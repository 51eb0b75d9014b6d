// The prediction mode over whole runs: every question's right answer is what
// the model then reports, for every item, over a table of settings (all of
// the unequal clocks' settings).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "erklaerung/erklaerung.h"
#include "platform/events/events.h"
#include "support/support.h"
#include "vorhersage/vorhersage.h"

namespace {

namespace fs = std::filesystem;

const Vorhersage::Frageart* Art(int item, const std::string& name) {
  for (const Vorhersage::Frageart& a : Vorhersage::Fragearten())
    if (a.item == item && name == a.name) return &a;
  return nullptr;
}

// Answers every question as it is asked (right and wrong by turns, from the
// question's own numbers), and checks each against the next event of the
// model that answers its kind.
class Pruefer : public Erklaerung::Zuhoerer {
 public:
  explicit Pruefer(int item) : item_(item) {}
  int fragen = 0, geprueft = 0, richtig = 0;
  std::vector<std::string> arten;
  std::vector<uint64_t> schritte;
  std::vector<Erklaerung::Ereignis> modell;  // the model's events, as they came

  void Gemeldet(const Erklaerung::Ereignis& e) override {
    if (e.wiederholt) return;
    const std::string art = e.art->name;
    if (art == "frage") return Frage(e);
    if (art == "antwort") return Antwort(e);
    modell.push_back(e);
    if (offen_ == nullptr) return;
    const int r = Vorhersage::Beantwortet(*offen_, e);
    if (r < 0) return;
    // The answer the model gives: for a number kind the value's place among
    // the answers offered.
    int wahl = r;
    if (offen_->zahlArt != nullptr) {
      const int32_t wert = offen_->von + r;
      const auto it = std::find(zahlen_.begin(), zahlen_.end(), wert);
      ASSERT_NE(it, zahlen_.end()) << "the value " << wert << " is not among the answers";
      wahl = static_cast<int>(it - zahlen_.begin());
    }
    EXPECT_EQ(wahl + 1, richtig_) << offen_->name << " asked at step " << schritte.back()
                                  << ", settled by " << Erklaerung::Satz(e) << " at step " << e.schritt;
    ++geprueft;
    offen_ = nullptr;
  }

 private:
  int item_;
  const Vorhersage::Frageart* offen_ = nullptr;
  std::vector<int32_t> zahlen_;
  int richtig_ = 0, gewaehlt_ = 0;

  void Frage(const Erklaerung::Ereignis& e) {
    EXPECT_EQ(offen_, nullptr) << "a question before the last one was settled";
    const Erklaerung::Wert* art = Erklaerung::Finde(e, "frageart");
    ASSERT_NE(art, nullptr);
    offen_ = Art(item_, art->text);
    ASSERT_NE(offen_, nullptr) << art->text;
    zahlen_.clear();
    int anzahl = 0;
    for (const char* n : {"a1", "a2", "a3", "a4"}) {
      const Erklaerung::Wert* w = Erklaerung::Finde(e, n);
      if (w == nullptr) break;
      ++anzahl;
      zahlen_.push_back(w->zahl);
    }
    EXPECT_GE(anzahl, 2);
    richtig_ = Erklaerung::Finde(e, "richtig")->zahl;
    EXPECT_GE(richtig_, 1);
    EXPECT_LE(richtig_, anzahl);
    ++fragen;
    arten.push_back(art->text);
    schritte.push_back(e.schritt);
    gewaehlt_ = fragen % 2 == 1 ? richtig_ : richtig_ % anzahl + 1;
    events::PushKey(static_cast<uint8_t>('0' + gewaehlt_));
  }

  void Antwort(const Erklaerung::Ereignis& e) {
    EXPECT_EQ(Erklaerung::Finde(e, "wahl")->zahl, gewaehlt_);
    const bool ok = Erklaerung::Finde(e, "ok")->zahl == 1;
    EXPECT_EQ(ok, gewaehlt_ == richtig_);
    richtig += ok;
  }
};

struct Fall {
  int item;
  const char* auswahl;  // "" for the menu's defaults or none
  const char* skript;   // after the intro's key
};

std::string Name(const Fall& f) {
  std::string n = "Punkt" + std::to_string(f.item) + "_";
  for (const char* c = f.auswahl; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
}

void PrintTo(const Fall& f, std::ostream* os) { *os << Name(f); }

struct Ergebnis {
  int fragen = 0, geprueft = 0, richtig = 0;
  std::vector<std::string> arten;
  std::string ereignisse;
};

Ergebnis Laufen(const Fall& f, const fs::path& dir) {
  Pruefer p(f.item);
  Erklaerung::Anmelden(&p);
  std::vector<std::string> args{"--start", std::to_string(f.item), "--tempo", "8", "--vorhersage",
                                "--events", (dir / "ereignisse.json").string(), "--data-dir",
                                (dir / "rechtdat").string()};
  if (*f.auswahl) args.insert(args.end(), {"--auswahl", f.auswahl});
  EXPECT_EQ(app::RunScript(std::string("wait 500\nkey Return\n") + f.skript, dir.string(), 1, args), 0);
  Erklaerung::Abmelden(&p);
  // Each question waits for the event before it (the pace of a class):
  // the next comes Abstand steps later at the earliest.
  for (size_t i = 1; i < p.schritte.size(); ++i)
    EXPECT_GE(p.schritte[i] - p.schritte[i - 1], Vorhersage::Abstand);
  // The same kind twice in a row only when no event within the look
  // ahead's reach answered another kind of the item.
  for (size_t i = 1; i < p.arten.size(); ++i) {
    if (p.arten[i] != p.arten[i - 1]) continue;
    for (const Erklaerung::Ereignis& e : p.modell) {
      if (e.schritt <= p.schritte[i] || e.schritt > p.schritte[i] + Vorhersage::Weite) continue;
      for (const Vorhersage::Frageart& a : Vorhersage::Fragearten()) {
        if (a.item != f.item || p.arten[i] == a.name) continue;
        EXPECT_LT(Vorhersage::Beantwortet(a, e), 0)
            << p.arten[i] << " twice at step " << p.schritte[i] << " while " << a.name
            << " came up: " << Erklaerung::Satz(e) << " at step " << e.schritt;
      }
    }
  }
  return {p.fragen, p.geprueft, p.richtig, p.arten, testsupport::ReadFile(dir / "ereignisse.json")};
}

class Fragen : public ::testing::TestWithParam<Fall> {};

TEST_P(Fragen, TheAnswerMarkedRightIsWhatTheModelThenDoes) {
  const Fall& f = GetParam();
  const fs::path dir = testsupport::FreshDir("vorhersage", Name(f));
  const Ergebnis e = Laufen(f, dir);
  EXPECT_GE(e.fragen, 1);
  // Every question but perhaps the last (the run may end before its event)
  // is settled by the model.
  EXPECT_GE(e.geprueft, e.fragen - 1);
  // The events file has every question and answer.
  std::istringstream in(e.ereignisse);
  std::string zeile;
  int fragen = 0, antworten = 0;
  while (std::getline(in, zeile)) {
    const nlohmann::json j = nlohmann::json::parse(zeile);
    fragen += j["art"] == "frage";
    antworten += j["art"] == "antwort";
  }
  EXPECT_EQ(fragen, e.fragen);
  EXPECT_EQ(antworten, e.fragen);
}

// A script answers with its keys; the same seed, settings and answers give
// the same questions at the same steps, and the same events, byte for byte.
// With the mode off the run has none.
TEST(VorhersageSkript, AnswersFromTheScriptGiveTheSameRunEachTime) {
  std::string skript = "wait 500\nkey Return\n";
  // Answer 2, every 1.5 s (the keys that come while no question stands go
  // to the animation, which does nothing with them).
  for (int i = 0; i < 80; ++i) skript += "wait 1500\nkey 2\n";
  auto lauf = [&skript](const std::string& name, bool an) {
    const fs::path dir = testsupport::FreshDir("vorhersage", name);
    std::vector<std::string> args{"--start", "12", "--tempo", "6", "--events",
                                  (dir / "e.json").string()};
    if (an) args.push_back("--vorhersage");
    EXPECT_EQ(app::RunScript(skript, dir.string(), 7, args), 0);
    return testsupport::ReadFile(dir / "e.json");
  };
  const std::string eins = lauf("skript1", true), zwei = lauf("skript2", true);
  EXPECT_EQ(eins, zwei);
  EXPECT_NE(eins.find("\"art\":\"frage\""), std::string::npos);
  EXPECT_NE(eins.find("\"art\":\"antwort\",\"text\":\"Antwort 2 gewählt"), std::string::npos);
  const std::string aus = lauf("skript_aus", false);
  EXPECT_EQ(aus.find("\"art\":\"frage\""), std::string::npos);
  EXPECT_EQ(aus.find("\"art\":\"antwort\""), std::string::npos);
}

const char* const kLauf = "wait 60000\n";
const char* const kSynchron = "wait 2000\nkey F2\nwait 20000\nkey F4\nwait 20000\n";
const char* const kAsynchron = "wait 2000\nkey F2\nwait 20000\nkey F2\nwait 20000\n";

std::vector<Fall> Faelle() {
  std::vector<Fall> f = {
      {5, "", kSynchron},
      {6, "300,even,7,1", kAsynchron},
      {6, "9600,odd,8,2", kAsynchron},
      {6, "1200,no,6,1", kAsynchron},
      {8, "1", kLauf},
      {8, "4", kLauf},
      {9, "1,4,3,keiner,4,2", kLauf},
      {9, "1,4,5,2,3,5", kLauf},
      {10, "niedrig", kLauf},
      {10, "hoch", kLauf},
      {11, "", kLauf},
      {12, "", kLauf},
      {13, "", kLauf},
      {14, "5", kLauf},
      {14, "60", kLauf},
      {15, "nein", kLauf},
  };
  // Every setting of the unequal clocks.
  static const char* const kUhren[] = {"-40", "-35", "-30", "-25", "-20", "-15", "-10", "-5",
                                       "5",   "10",  "15",  "20",  "25",  "30",  "35",  "40"};
  for (const char* u : kUhren) f.push_back({7, u, kLauf});
  return f;
}

INSTANTIATE_TEST_SUITE_P(Vorhersage, Fragen, ::testing::ValuesIn(Faelle()),
                         [](const ::testing::TestParamInfo<Fall>& i) { return Name(i.param); });

}  // namespace
