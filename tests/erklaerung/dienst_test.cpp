// The event service: sentences, steps, listeners, the strip and the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "platform/text/text.h"

namespace {

using namespace Erklaerung;

constexpr Art kZugestellt{"zugestellt", "{ort} erhält Paket {nr} von Station {quelle}"};
constexpr Art kOhne{"jam", "Störsignal {fehlt}"};

struct Mitschrift : Zuhoerer {
  std::vector<std::string> saetze;
  std::vector<bool> wiederholt;
  int laeufe = 0;
  void Gemeldet(const Ereignis& e) override {
    saetze.push_back(Satz(e));
    wiederholt.push_back(e.wiederholt);
  }
  void LaufBeginnt(bool) override { ++laeufe; }
};

class Dienst : public ::testing::Test {
 protected:
  void SetUp() override { LaufBeginnen(); }
  void TearDown() override {
    text::SetTranslator(nullptr);
    SchliesseJsonDatei();
    StreifenAbmelden();
    LaufBeginnen();
  }
};

TEST_F(Dienst, SentenceFillsNamedValuesAndTranslatesFormatAndTexts) {
  Melden(kZugestellt, {Text("ort", "Station 4"), Zahl("nr", 3), Zahl("quelle", 1)});
  Melden(kOhne, {});
  ASSERT_EQ(Ereignisse().size(), 2u);
  EXPECT_EQ(Satz(Ereignisse()[0]), "Station 4 erhält Paket 3 von Station 1");
  EXPECT_EQ(Satz(Ereignisse()[1]), "Störsignal {fehlt}");  // an unknown name stays visible
  EXPECT_EQ(Finde(Ereignisse()[0], "nr")->zahl, 3);
  EXPECT_EQ(Finde(Ereignisse()[0], "ziel"), nullptr);

  text::SetTranslator([](const char* d) {
    const std::string s = d;
    if (s == kZugestellt.format) return std::string("{ort} receives packet {nr} from {quelle}");
    if (s == "Station 4") return std::string("station 4");
    return s;
  });
  // A sentence begins with a capital, also where it begins with a value.
  EXPECT_EQ(Satz(Ereignisse()[0]), "Station 4 receives packet 3 from 1");
}

// A fixed text may name values of its own: the sentence fills them in from
// the same event, translated; the event file gets them filled in, in German.
TEST_F(Dienst, AFixedTextFillsInItsOwnValues) {
  static constexpr Art kSendet{"sendet", "{ort} sendet {name}"};
  Melden(kSendet, {Text("ort", "Station 1"), Text("name", "Paket {nr} aus Strom {strom}"),
                   Zahl("nr", 3), Zahl("strom", 2)});
  const Ereignis& e = Ereignisse()[0];
  EXPECT_EQ(Satz(e), "Station 1 sendet Paket 3 aus Strom 2");
  EXPECT_EQ(Textwert(e, *Finde(e, "name")), "Paket 3 aus Strom 2");
  EXPECT_EQ(Textwert(e, *Finde(e, "nr")), "3");
  text::SetTranslator([](const char* d) {
    const std::string s = d;
    if (s == "{ort} sendet {name}") return std::string("{ort} sends {name}");
    if (s == "Paket {nr} aus Strom {strom}") return std::string("packet {nr} of stream {strom}");
    if (s == "Station 1") return std::string("DTE 1");
    return s;
  });
  EXPECT_EQ(Satz(e), "DTE 1 sends packet 3 of stream 2");
  EXPECT_EQ(Textwert(e, *Finde(e, "name")), "Paket 3 aus Strom 2");
}

// Steps count the pauses of the run from 1; a new run clears the events.
TEST_F(Dienst, StepsCountFromTheRunStartAndANewRunClears) {
  Vgeschw::zustand.schritte += 17;  // pauses of an earlier run
  LaufBeginnen();
  EXPECT_EQ(Schritt(), 1u);
  Melden(kOhne, {});
  Vgeschw::zustand.schritte += 139;
  Melden(kOhne, {});
  EXPECT_EQ(Ereignisse()[0].schritt, 1u);
  EXPECT_EQ(Ereignisse()[1].schritt, 140u);
  LaufBeginnen();
  EXPECT_TRUE(Ereignisse().empty());
  EXPECT_EQ(Anzahl(), 0u);
}

TEST_F(Dienst, KeepsTheNewestAndCountsAll) {
  for (uint32_t i = 0; i < Behalten + 5; ++i)
    Melden(kZugestellt, {Zahl("nr", static_cast<int32_t>(i))});
  EXPECT_EQ(Ereignisse().size(), Behalten);
  EXPECT_EQ(Anzahl(), Behalten + 5);
  EXPECT_EQ(Finde(Ereignisse().front(), "nr")->zahl, 5);
}

TEST_F(Dienst, ListenersHearEventsRunStartsAndReplays) {
  Mitschrift m;
  Anmelden(&m);
  Anmelden(&m);  // once only
  Melden(kOhne, {});
  LaufBeginnen(true);
  Melden(kOhne, {});
  Abmelden(&m);
  Melden(kOhne, {});
  EXPECT_EQ(m.saetze.size(), 2u);
  EXPECT_EQ(m.wiederholt, (std::vector<bool>{false, true}));
  EXPECT_EQ(m.laeufe, 1);
}

// The strip's lines as the services hold them.
struct Streifen {
  size_t size() const { return events::StripLineCount(); }
  bool empty() const { return size() == 0; }
  const events::StripLineText& operator[](size_t i) const { return events::StripLineAt(i); }
} streifen;
std::vector<std::string> Texte() {
  std::vector<std::string> t;
  for (size_t i = 0; i < streifen.size(); ++i) t.push_back(streifen[i].text);
  return t;
}

constexpr Art kKollision{"kollision", "Kollision zwischen DEE {a} und DEE {b}"};
void Paket(int nr) {
  Melden(kZugestellt, {Text("ort", "Station 4"), Zahl("nr", nr), Zahl("quelle", 1)});
}
std::string PaketSatz(int nr) {
  return "Station 4 erhält Paket " + std::to_string(nr) + " von Station 1";
}

// Running: the newest shown below the one before; a sentence stays HaltenMs,
// what comes meanwhile is counted and gives way to newer ones, unless it is
// important; a run start, the end of a run and signing off empty the strip.
TEST_F(Dienst, StripHoldsEachSentenceAndNeverDropsAnImportantOne) {
  headless::Session s("wait 100000\n");
  StreifenAnmelden();
  Paket(1);
  EXPECT_EQ(Texte(), (std::vector<std::string>{PaketSatz(1)}));
  events::Delay(1000);
  Paket(2);
  Melden(kKollision, {Zahl("a", 1), Zahl("b", 3)});
  Paket(3);
  Paket(4);
  EXPECT_EQ(Texte(), (std::vector<std::string>{PaketSatz(1)}));
  EXPECT_EQ(streifen[0].more, 4u);
  events::Delay(600);  // the hold ends: the collision first, in its colour
  events::Delay(0);
  EXPECT_EQ(Texte(), (std::vector<std::string>{PaketSatz(1), "Kollision zwischen DEE 1 und DEE 3"}));
  EXPECT_EQ(streifen[1].colour, 12);
  EXPECT_EQ(streifen[1].more, 1u);  // packet 4 waits; 2 and 3 gave way
  events::Delay(HaltenMs);
  events::Delay(0);
  EXPECT_EQ(Texte()[1], PaketSatz(4));
  EXPECT_EQ(streifen[1].more, 0u);
  events::Delay(HaltenMs);
  Paket(5);  // nothing waits and the hold is over: at once
  EXPECT_EQ(Texte()[1], PaketSatz(5));
  LaufBeginnen();
  EXPECT_TRUE(streifen.empty());
  events::Delay(HaltenMs);
  Paket(6);
  StreifenLeeren();
  EXPECT_TRUE(streifen.empty());
  StreifenAbmelden();
  EXPECT_TRUE(streifen.empty());
  Paket(7);
  EXPECT_TRUE(streifen.empty());
}

// In the pause of a run: the keys of the pause, then every event of the
// step, the important ones first; the step before when this one had none.
TEST_F(Dienst, PauseShowsEveryEventOfTheStepTheImportantFirst) {
  headless::Session s("wait 100000\n");
  StreifenAnmelden();
  Vgeschw::LaufBeginnen();
  Paket(1);
  Vgeschw::zustand.schritte++;  // step 1 done: its pause
  Paket(2);
  Melden(kKollision, {Zahl("a", 2), Zahl("b", 4)});
  Paket(3);
  Vgeschw::zustand.schritte++;  // step 2 done
  {
    const events::WaitHint pause(events::HintSchritte);
    EXPECT_EQ(Texte(), (std::vector<std::string>{events::HintSchritte,
                                                 "Kollision zwischen DEE 2 und DEE 4",
                                                 PaketSatz(2), PaketSatz(3)}));
    EXPECT_EQ(streifen[1].rank, 1);
    EXPECT_EQ(streifen[2].rank, 2);
  }
  Vgeschw::zustand.schritte++;  // step 3 reported nothing: the newest before it
  {
    const events::WaitHint pause(events::HintSchritte);
    EXPECT_EQ(Texte(), (std::vector<std::string>{events::HintSchritte, PaketSatz(3)}));
  }
  Vgeschw::LaufBeenden();
}

// A jump of stepping (Stellen): the strip forgets what it showed and what
// waited, counts nothing, and shows the step it arrives at: in the pause
// every event of that step, live the newest events there.
TEST_F(Dienst, AJumpShowsTheStepItArrivesAtWithoutACount) {
  headless::Session s("wait 100000\n");
  StreifenAnmelden();
  Vgeschw::LaufBeginnen();
  LaufBeginnen();
  Paket(1);
  Vgeschw::zustand.schritte++;  // step 1 done
  Paket(2);
  Melden(kKollision, {Zahl("a", 2), Zahl("b", 4)});
  Vgeschw::zustand.schritte++;                 // step 2 done
  for (int nr = 3; nr <= 40; ++nr) Paket(nr);  // step 3: many, counted while one is held
  ASSERT_FALSE(streifen.empty());
  EXPECT_GT(streifen[streifen.size() - 1].more, 0u);
  // Back to the end of step 2 (three events), then its pause.
  Stellen(3);
  EXPECT_TRUE(streifen.empty()) << "nothing of the step left";
  {
    const events::WaitHint pause(events::HintSchritte);
    EXPECT_EQ(Texte(),
              (std::vector<std::string>{events::HintSchritte, "Kollision zwischen DEE 2 und DEE 4",
                                        PaketSatz(2)}));
    for (size_t i = 0; i < streifen.size(); ++i) EXPECT_EQ(streifen[i].more, 0u);
  }
  // Going on from there: the newest events of step 2, then the next one.
  const std::string kollision = "Kollision zwischen DEE 2 und DEE 4";
  EXPECT_EQ(Texte(), (std::vector<std::string>{PaketSatz(2), kollision}));
  Vgeschw::zustand.schritte++;
  Paket(3);
  EXPECT_EQ(Texte(), (std::vector<std::string>{kollision, PaketSatz(3)}));
  // Forth again (event 20 is packet 19), live: the newest event there above
  // the first one reported after the jump.
  Stellen(20);
  EXPECT_TRUE(streifen.empty());
  Paket(99);
  EXPECT_EQ(Texte(), (std::vector<std::string>{PaketSatz(19), PaketSatz(99)}));
  EXPECT_EQ(streifen[1].more, 0u);
  Vgeschw::LaufBeenden();
}

// Every line of the file is one JSON object with step, kind, sentence and
// values; each line is on disk as soon as the event is reported; replays
// add nothing.
TEST_F(Dienst, EventFileHoldsOneParsableObjectPerLine) {
  const std::string pfad = std::string(NL_BINARY_DIR) + "/erklaerung_ereignisse.jsonl";
  std::string fehler;
  ASSERT_TRUE(OeffneJsonDatei(pfad, fehler)) << fehler;
  Vgeschw::zustand.schritte += 139;
  Melden(kZugestellt, {Text("ort", "Station 4"), Zahl("nr", 3), Zahl("quelle", 1)});
  Melden(kOhne, {Zahl("schritt", 7), Text("art", "falsch")});
  {
    std::ifstream in(pfad);  // before closing: flushed per line
    std::string zeile;
    int n = 0;
    while (std::getline(in, zeile)) ++n;
    EXPECT_EQ(n, 2);
  }
  LaufBeginnen(true);
  Melden(kOhne, {});
  SchliesseJsonDatei();

  std::ifstream in(pfad);
  std::vector<nlohmann::json> zeilen;
  for (std::string zeile; std::getline(in, zeile);) zeilen.push_back(nlohmann::json::parse(zeile));
  ASSERT_EQ(zeilen.size(), 2u);
  EXPECT_EQ(zeilen[0],
            nlohmann::json::parse(R"({"schritt":140,"art":"zugestellt",)"
                                  R"("text":"Station 4 erhält Paket 3 von Station 1",)"
                                  R"("ort":"Station 4","nr":3,"quelle":1})"));
  EXPECT_EQ(zeilen[1]["art"], "jam");  // a value never hides the fixed keys
  EXPECT_EQ(zeilen[1]["schritt"], 140);
  EXPECT_EQ(zeilen[1]["text"], "Störsignal {fehlt}");
  std::remove(pfad.c_str());
}

TEST_F(Dienst, EventFileThatCannotBeOpenedIsAClearError) {
  std::string fehler;
  EXPECT_FALSE(OeffneJsonDatei("/nonexistent-dir/x.jsonl", fehler));
  EXPECT_NE(fehler.find("Die Ereignisdatei '/nonexistent-dir/x.jsonl' kann nicht geöffnet "
                        "werden: nicht vorhanden."),
            std::string::npos)
      << fehler;
  Melden(kOhne, {});  // nobody writes
}

// While a screen waits, its hint takes the lower line and the newest event
// moves up; the lines come back when the wait ends. Listeners hear the hint
// translated, and nested waits put back the hint before.
TEST_F(Dienst, WaitHintTakesTheLowerLineUntilTheWaitEnds) {
  struct Hinweise : Zuhoerer {
    std::vector<std::string> h;
    void Gemeldet(const Ereignis&) override {}
    void Wartet(const std::string& x) override { h.push_back(x); }
  } hinweise;
  headless::Session s("wait 100000\n");
  StreifenAnmelden();
  Anmelden(&hinweise);
  Paket(1);
  events::Delay(HaltenMs);
  Paket(2);
  const auto ohne = Texte();
  EXPECT_EQ(ohne, (std::vector<std::string>{PaketSatz(1), PaketSatz(2)}));
  text::SetTranslator([](const char* d) {
    return std::string(d) == events::HintEnd ? std::string("End - Esc returns") : std::string(d);
  });
  {
    const events::WaitHint ende(events::HintEnd);
    EXPECT_EQ(Texte(), (std::vector<std::string>{PaketSatz(2), "End - Esc returns"}));
    {
      const events::WaitHint hilfe(events::HintAnyKey);
      EXPECT_EQ(Texte()[1], events::HintAnyKey);
    }
    EXPECT_EQ(Hinweis(), "End - Esc returns");
    events::Delay(HaltenMs);
    Paket(5);
    EXPECT_EQ(Texte()[0], PaketSatz(5));
  }
  EXPECT_EQ(Texte(), (std::vector<std::string>{PaketSatz(2), PaketSatz(5)}));
  EXPECT_EQ(hinweise.h, (std::vector<std::string>{"End - Esc returns", events::HintAnyKey,
                                                  "End - Esc returns", ""}));
  EXPECT_STREQ(events::CurrentWaitHint(), "");
  Abmelden(&hinweise);
}

}  // namespace
