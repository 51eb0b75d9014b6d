// Jumps to any step of a run (back and forth, from checkpoints of the run's
// state): every step a jump arrives at shows the very picture and event list
// that the uninterrupted run showed there. And the pause: F3 shows a step's
// picture, so that Right moves it and going back returns it bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_run.h"
#include "diagramme/diagramm.h"
#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "shell/schritte.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "support/module.h"
#include "support/support.h"
#include "visual/conversion/dauadu.h"
#include "visual/switching/netz.h"

namespace {

uint64_t Mischen(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
  return h;
}

uint64_t BildHash() {
  const uint8_t* f = bgi::FrameBuffer();
  const size_t n = static_cast<size_t>(bgi::FrameWidth()) * bgi::FrameHeight();
  uint64_t h = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, f + i, 8);
    h = (h ^ w) * 0x100000001B3ULL + (h >> 29);
  }
  for (; i < n; ++i) h = (h ^ f[i]) * 0x100000001B3ULL;
  return h;
}

// An event as the list shows it, without the mark of a replay: its step and
// the model's, its kind, every value and its sentence (a model field that a
// checkpoint forgot shows in a value or in the sentence chosen).
uint64_t EreignisHash(const Erklaerung::Ereignis& e) {
  uint64_t h = Mischen(e.schritt, reinterpret_cast<uintptr_t>(e.art));
  h = Mischen(h, e.modellschritt);
  for (int i = 0; i < e.anzahl; ++i) {
    const Erklaerung::Wert& w = e.werte[i];
    h = Mischen(h, reinterpret_cast<uintptr_t>(w.name));
    h = Mischen(h, static_cast<uint64_t>(static_cast<uint32_t>(w.zahl)));
    h = Mischen(h, reinterpret_cast<uintptr_t>(w.text));
  }
  for (const char c : Erklaerung::Satz(e)) h = Mischen(h, static_cast<uint8_t>(c));
  return h;
}

// What the uninterrupted run showed at each step, and where the jumps go.
struct Spur {
  uint64_t bis = 0;  // the uninterrupted part ends here; then the jumps
  uint64_t ab = 0;   // pictures are kept from this step on
  std::vector<uint64_t> bild, anzahl, groesse;  // by step
  std::vector<uint64_t> ereignis;               // by number in the run
  bool springen = false;
  std::vector<uint64_t> ziele;  // the jumps, in order
  size_t naechstes = 0;
  size_t geprueft = 0;
  int16_t stroeme = 0;  // packet switching: the streams of the run
};
Spur spur;

void Aufnehmen(uint64_t s) {
  const auto& liste = Erklaerung::Ereignisse();
  const uint64_t anzahl = Erklaerung::Anzahl();
  for (uint64_t i = spur.ereignis.size(); i < anzahl; ++i)
    spur.ereignis.push_back(EreignisHash(liste[liste.size() - (anzahl - i)]));
  if (s >= spur.ab) spur.bild[s] = BildHash();
  spur.anzahl[s] = anzahl;
  spur.groesse[s] = liste.size();
}

void Pruefen(uint64_t s, bool mitEreignissen = true) {
  ASSERT_LE(s, spur.bis);
  ASSERT_GE(s, spur.ab);
  EXPECT_EQ(BildHash(), spur.bild[s]) << "the picture of step " << s;
  if (!mitEreignissen) return;
  const auto& liste = Erklaerung::Ereignisse();
  const uint64_t anzahl = Erklaerung::Anzahl();
  ASSERT_EQ(anzahl, spur.anzahl[s]) << "events reported up to step " << s;
  ASSERT_EQ(liste.size(), spur.groesse[s]) << "events kept at step " << s;
  for (size_t k = 0; k < liste.size(); ++k) {
    const uint64_t i = anzahl - liste.size() + k;
    ASSERT_EQ(EreignisHash(liste[k]), spur.ereignis[i]) << "event " << i << " at step " << s;
  }
}

void Haken() {
  const Vgeschw::Zustand& z = Vgeschw::zustand;
  const uint64_t s = z.schritte;
  spur.stroeme = std::max(spur.stroeme, Vermitt::zustand.stroeme);
  if (!spur.springen) {
    Aufnehmen(s);
    if (s < spur.bis) return;
    spur.springen = true;
  } else {
    if (z.ziel == 0 || s < z.ziel) return;  // on the way
    Pruefen(s);
    ++spur.geprueft;
  }
  if (spur.naechstes == spur.ziele.size() || ::testing::Test::HasFatalFailure())
    throw events::ProgramClosed{};
  const uint64_t ziel = spur.ziele[spur.naechstes++];
  Vgeschw::GeheZuSchritt(ziel);
  // GeheZuSchritt leaves the step shown now alone; to check it again, jump there.
  throw Vgeschw::Zurueck{ziel};
}

// The shell's start-up and one run of item punkt through its selection menu
// (with the values of auswahl marked first, as --auswahl gives them).
void Lauf(int punkt, const std::string& menue, const char* auswahl = nullptr) {
  testsupport::ResetModules();
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  const auto dir = testsupport::FreshDir("spruenge", std::to_string(punkt));
  headless::Session s("wait 200\n" + menue + "wait 1000000000\nwait 1000000000\n", dir.string(), 1);
  dauadu::SetzeDatenVerzeichnis((dir / "rechtdat").string());
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Menue::Init_Auswahl(1);
  events::InitEvents();
  for (int i = 0; i < 5; ++i) Menue::Tempo_Taste('+');
  Vgeschw::zustand.haken = Haken;
  try {
    if (v.menu != 0) {
      Menue::Init_Auswahl(v.menu);
      if (auswahl != nullptr) {
        std::vector<int16_t> punkte;
        std::string fehler;
        if (!Menue::Lies_Auswahl(v.menu, auswahl, punkte, fehler)) {
          ADD_FAILURE() << fehler;
          return;
        }
        Menue::Setze_Auswahl(v.menu, punkte);
      }
      int16_t id = v.menu;
      Menue::Auswahlmenue(id);
    }
    events::HideMouse();
    if (v.clearScreen) Grafik::LoescheBildschirm();
    shell::RunStepped(v);
  } catch (const events::ProgramClosed&) {
  }
  Vgeschw::zustand.haken = nullptr;
  shell::EndModules();
}

void Vorbereiten(uint64_t bis, std::vector<uint64_t> ziele) {
  spur = Spur{};
  spur.bis = bis;
  spur.bild.assign(bis + 1, 0);
  spur.anzahl.assign(bis + 1, 0);
  spur.groesse.assign(bis + 1, 0);
  spur.ziele = std::move(ziele);
}

struct Fall {
  int punkt;
  const char* menue;
  uint64_t bis;
  const char* auswahl = nullptr;  // the selection menu's values, as --auswahl gives them
};

const char* const ret = "key Return\n";

class Spruenge : public ::testing::TestWithParam<Fall> {};

// Up to step bis uninterrupted, then jumps at random between steps 1 and
// bis, single steps back and on among them, with a checkpoint every 100
// steps so that the jumps resume from many of them.
TEST_P(Spruenge, EveryStepAJumpArrivesAtIsTheUninterruptedRuns) {
  const Fall f = GetParam();
  std::mt19937 zufall(static_cast<uint32_t>(f.punkt));
  std::uniform_int_distribution<uint64_t> irgendwo(1, f.bis);
  std::vector<uint64_t> ziele;
  uint64_t jetzt = f.bis;
  for (int i = 0; i < 60; ++i) {
    const int art = i % 4;
    jetzt = art == 1 && jetzt > 1 ? jetzt - 1 : art == 2 && jetzt < f.bis ? jetzt + 1 : irgendwo(zufall);
    ziele.push_back(jetzt);
  }
  Vorbereiten(f.bis, ziele);
  shell::SetzeCheckpointTakt(100);
  Lauf(f.punkt, f.menue, f.auswahl);
  shell::SetzeCheckpointTakt(0);
  EXPECT_TRUE(spur.springen) << "the run ended before step " << f.bis;
  EXPECT_EQ(spur.geprueft, ziele.size());
  // Packet switching's menu starts with two streams: the sentences name the
  // stream, and a resend depends on each node's open unit.
  if (f.punkt == 9) {
    EXPECT_EQ(spur.stroeme, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Alle, Spruenge,
                         ::testing::Values(Fall{5, "", 5000}, Fall{6, ret, 5000},
                                           Fall{7, ret, 5000}, Fall{8, ret, 5000},
                                           Fall{9, ret, 5000},
                                           // Two streams that cross: many resends.
                                           Fall{9, ret, 5500, "1,4,5,4,1,5"},
                                           Fall{10, ret, 5000},
                                           Fall{11, "", 5000}, Fall{12, "", 5000},
                                           Fall{13, "", 5000}, Fall{14, ret, 18},
                                           Fall{15, "key Right\nwait 300\nkey Return\n", 12}),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return "Punkt" + std::to_string(i.param.punkt) +
                                  (i.param.auswahl != nullptr ? "_Auswahl" : "");
                         });

// Far into a long run, with the checkpoints as a run keeps them: one step
// back, then back again and on.
class WeitHinten : public ::testing::TestWithParam<Fall> {};

TEST_P(WeitHinten, BackFromStep200000) {
  const Fall f = GetParam();
  Vorbereiten(f.bis, {f.bis - 1, f.bis - 2, f.bis - 1, f.bis});
  spur.ab = f.bis - 2;
  Lauf(f.punkt, f.menue);
  EXPECT_TRUE(spur.springen) << "the run ended before step " << f.bis;
  EXPECT_EQ(spur.geprueft, 4u);
  const shell::Checkpoints c = shell::CheckpointInfo();
  EXPECT_GT(c.anzahl, 1u);
}

INSTANTIATE_TEST_SUITE_P(Lang, WeitHinten,
                         ::testing::Values(Fall{10, ret, 200000}, Fall{13, "", 200000}),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return "Punkt" + std::to_string(i.param.punkt);
                         });

}  // namespace

namespace {

// F3 three seconds into the run, then Right, Right, Left, Left, with a shot
// at every pause.
class Pause : public ::testing::TestWithParam<Fall> {};

TEST_P(Pause, RightMovesThePictureAndBackReturnsItBitForBit) {
  const Fall f = GetParam();
  const auto dir = testsupport::FreshDir("pause", std::to_string(f.punkt));
  std::string skript = std::string("wait 500\nkey Space\nwait 500\n") + f.menue +
                       "wait 3000\nkey F3\nwait 3000\nshot p.png\n";
  const char* const namen[] = {"r1", "r2", "l1", "l2"};
  for (int i = 0; i < 4; ++i)
    skript += std::string("key ") + (i < 2 ? "Right" : "Left") + "\nwait 3000\nshot " + namen[i] +
              ".png\n";
  ASSERT_EQ(app::RunScript(skript, dir.string(), 1, {"--start", std::to_string(f.punkt)}), 0);
  const auto bild = [&dir](const char* name) {
    return testsupport::ReadFile(dir / (std::string(name) + ".png"));
  };
  const std::string p = bild("p"), r1 = bild("r1"), r2 = bild("r2");
  ASSERT_FALSE(p.empty());
  EXPECT_NE(r1, p) << "the first Right moves the picture";
  EXPECT_NE(r2, r1);
  EXPECT_EQ(bild("l1"), r1);
  EXPECT_EQ(bild("l2"), p) << "back twice: the paused picture";
}

INSTANTIATE_TEST_SUITE_P(Alle, Pause,
                         ::testing::Values(Fall{5, "", 0}, Fall{6, ret, 0}, Fall{7, ret, 0},
                                           Fall{8, ret, 0}, Fall{9, ret, 0}, Fall{10, ret, 0},
                                           Fall{11, "", 0}, Fall{12, "", 0}, Fall{13, "", 0},
                                           Fall{14, ret, 0},
                                           Fall{15, "key Right\nwait 300\nkey Return\n", 0}),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return "Punkt" + std::to_string(i.param.punkt);
                         });

}  // namespace

namespace {

// What a run shows up to step bis: its pictures and events.
struct Fingerabdruck {
  uint64_t bild = 0, anzahl = 0;
  std::vector<uint64_t> ereignisse;
  bool operator==(const Fingerabdruck&) const = default;
};

Fingerabdruck Abdruck(const Fall& f) {
  Vorbereiten(f.bis, {});
  Lauf(f.punkt, f.menue);
  EXPECT_TRUE(spur.springen) << "item " << f.punkt << " ended before step " << f.bis;
  return Fingerabdruck{spur.bild[f.bis], spur.anzahl[f.bis], spur.ereignis};
}

const Fall kAlle[] = {{5, "", 300},  {6, ret, 300},  {7, ret, 300}, {8, ret, 300},
                      {9, ret, 300}, {10, ret, 300}, {11, "", 300}, {12, "", 300},
                      {13, "", 300}, {14, ret, 12},
                      {15, "key Right\nwait 300\nkey Return\n", 12}};

// The test support's reset puts every module back as at program start: a
// run after the runs of all the other items (and their leftovers) is the run
// that came first.
TEST(Zuruecksetzen, ARunAfterAResetEqualsTheFirstRun) {
  std::vector<Fingerabdruck> zuerst;
  for (const Fall& f : kAlle) zuerst.push_back(Abdruck(f));
  for (size_t i = 0; i < std::size(kAlle); ++i) {
    // leftovers: every other item, run half as far
    for (const Fall& f : kAlle)
      if (f.punkt != kAlle[i].punkt) Abdruck(Fall{f.punkt, f.menue, f.bis / 2});
    EXPECT_TRUE(Abdruck(kAlle[i]) == zuerst[i]) << "item " << kAlle[i].punkt;
  }
}

}  // namespace

namespace {

// A hook of the test's own at every step.
std::function<void()> amSchritt;
void EigenerHaken() { amSchritt(); }

// Item punkt through its menu, the hook at every step, until the script ends
// or the hook ends the run; the step it was at then.
uint64_t EigenerLauf(int punkt, const std::string& menue, std::function<void()> f) {
  amSchritt = std::move(f);
  testsupport::ResetModules();
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  const auto dir = testsupport::FreshDir("spruenge", "eigen" + std::to_string(punkt));
  headless::Session s("wait 200\n" + menue + "wait 1000000000\n", dir.string(), 1);
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Menue::Init_Auswahl(1);
  events::InitEvents();
  for (int i = 0; i < 5; ++i) Menue::Tempo_Taste('+');
  Vgeschw::zustand.haken = EigenerHaken;
  try {
    if (v.menu != 0) {
      Menue::Init_Auswahl(v.menu);
      int16_t id = v.menu;
      Menue::Auswahlmenue(id);
    }
    events::HideMouse();
    if (v.clearScreen) Grafik::LoescheBildschirm();
    shell::RunStepped(v);
  } catch (const events::ProgramClosed&) {
  }
  const uint64_t schritt = Vgeschw::zustand.schritte;
  Vgeschw::zustand.haken = nullptr;
  shell::EndModules();
  return schritt;
}

// Counts what a listener hears: new events, repeated ones, the hints.
struct Ohr : Erklaerung::Zuhoerer {
  uint64_t neu = 0, wiederholt = 0;
  std::vector<std::string> hinweise, titel;  // the title as each hint came
  std::vector<std::vector<events::StripLineText>> streifen;  // and the strip's lines
  void Gemeldet(const Erklaerung::Ereignis& e) override { ++(e.wiederholt ? wiederholt : neu); }
  void Wartet(const std::string& h) override {
    hinweise.push_back(h);
    titel.push_back(events::TitlePartText(events::TitlePart::Step));
    streifen.push_back(Streifenzeilen());
  }
  static std::vector<events::StripLineText> Streifenzeilen() {
    std::vector<events::StripLineText> z;
    for (size_t i = 0; i < events::StripLineCount(); ++i) z.push_back(events::StripLineAt(i));
    return z;
  }
};

// Token-Ring draws from its generator and never reseeds: without input its
// steps are the same however fast they come, so that a run ahead of the
// tape can be compared with a run that went there.
struct AmZiel {
  uint64_t bild = 0, anzahl = 0;
};
AmZiel Ununterbrochen(uint64_t bis) {
  AmZiel a;
  EigenerLauf(13, "", [&] {
    if (Vgeschw::zustand.schritte < bis) return;
    a = AmZiel{BildHash(), Erklaerung::Anzahl()};
    throw events::ProgramClosed{};
  });
  return a;
}

TEST(Sprung, ForwardBeyondTheTapeRunsAheadWithoutInputAndPausesThere) {
  const AmZiel soll = Ununterbrochen(3000);
  AmZiel ist;
  uint64_t pausen = 0;
  EigenerLauf(13, "", [&] {
    Vgeschw::Zustand& z = Vgeschw::zustand;
    if (events::Tape() == events::TapeMode::Record && z.schritte == 200 && pausen == 0) {
      ++pausen;
      Vgeschw::GeheZuSchritt(3000);
    }
    if (z.ziel != 0 && z.schritte >= z.ziel) {
      EXPECT_EQ(z.schritte, 3000u);
      ist = AmZiel{BildHash(), Erklaerung::Anzahl()};
      throw events::ProgramClosed{};
    }
  });
  EXPECT_EQ(ist.bild, soll.bild);
  EXPECT_EQ(ist.anzahl, soll.anzahl);
}

TEST(Sprung, ALookAheadSeesTheFutureAndComesBackWithoutATrace) {
  const AmZiel soll = Ununterbrochen(2500);
  Ohr ohr;
  Erklaerung::Anmelden(&ohr);
  AmZiel vorher, dort, zurueck;
  uint64_t neuVorher = 0, wiederholtVorher = 0, pausenschritt = 0;
  struct Blick {
    AmZiel* dort;
  } blick{&dort};
  EigenerLauf(13, "", [&] {
    Vgeschw::Zustand& z = Vgeschw::zustand;
    if (vorher.bild == 0 && z.schritte == 500) {
      vorher = AmZiel{BildHash(), Erklaerung::Anzahl()};
      neuVorher = ohr.neu;
      wiederholtVorher = ohr.wiederholt;
      Vgeschw::Vorausschauen(
          2500, [](void* d) { *static_cast<Blick*>(d)->dort = AmZiel{BildHash(), Erklaerung::Anzahl()}; },
          &blick);
    }
    if (vorher.bild != 0 && z.ziel == 500 && z.schritte >= z.ziel) {
      pausenschritt = z.schritte;
      zurueck = AmZiel{BildHash(), Erklaerung::Anzahl()};
      throw events::ProgramClosed{};
    }
  });
  Erklaerung::Abmelden(&ohr);
  EXPECT_EQ(dort.bild, soll.bild) << "the look ahead saw step 2500";
  EXPECT_EQ(dort.anzahl, soll.anzahl);
  EXPECT_EQ(pausenschritt, 500u) << "and came back to step 500";
  EXPECT_EQ(zurueck.bild, vorher.bild);
  EXPECT_EQ(zurueck.anzahl, vorher.anzahl);
  EXPECT_EQ(ohr.neu, neuVorher) << "no listener heard an event of the look ahead as new";
  EXPECT_LE(ohr.wiederholt - wiederholtVorher, Erklaerung::Behalten + vorher.anzahl);
}

// The strip's lines that say the jump goes on.
size_t Sprungzeilen(const std::vector<events::StripLineText>& z) {
  return static_cast<size_t>(std::count_if(z.begin(), z.end(), [](const events::StripLineText& l) {
    return l.text == events::HintJump;
  }));
}

TEST(Sprung, ALongJumpShowsItsProgressAndEscStopsItWhereItIs) {
  Erklaerung::StreifenAnmelden();  // heard first: the strip is set when Ohr hears a hint
  Ohr ohr;
  Erklaerung::Anmelden(&ohr);
  shell::SetzeGeduld(0);
  bool gesprungen = false;
  uint32_t zaehlt = 0;  // the strip's largest count of events waiting, during the jump
  const uint64_t angehalten = EigenerLauf(13, "", [&] {
    const Vgeschw::Zustand& z = Vgeschw::zustand;
    if (gesprungen)
      for (const events::StripLineText& l : Ohr::Streifenzeilen())
        zaehlt = std::max(zaehlt, l.more);
    if (!gesprungen && z.schritte == 100) {
      gesprungen = true;
      events::PushKey(events::KeyEsc);
      Vgeschw::GeheZuSchritt(100000);
    }
  });
  shell::SetzeGeduld(500);
  Erklaerung::Abmelden(&ohr);
  Erklaerung::StreifenAbmelden();
  // The jump replays from the checkpoint at its start; Esc stops it at the
  // first look at its progress, 64 steps on.
  EXPECT_EQ(angehalten, 64u) << "Esc stopped the jump where it was, paused";
  const auto sprung = std::find(ohr.hinweise.begin(), ohr.hinweise.end(),
                                "Springt zum Schritt – Esc oder F3 hält an");
  ASSERT_NE(sprung, ohr.hinweise.end());
  const size_t i = static_cast<size_t>(sprung - ohr.hinweise.begin());
  EXPECT_EQ(ohr.titel[i], "Schritt 64 – springt zu Schritt 100000");
  // The strip says it once, in its progress block, and counts no event the
  // jump passes.
  EXPECT_EQ(Sprungzeilen(ohr.streifen[i]), 1u);
  EXPECT_EQ(zaehlt, 0u) << "the strip counted the events a jump passes";
  const auto pause = std::find(sprung, ohr.hinweise.end(), events::HintSchritte);
  ASSERT_NE(pause, ohr.hinweise.end()) << "the pause's hint follows";
  const std::vector<events::StripLineText>& z =
      ohr.streifen[static_cast<size_t>(pause - ohr.hinweise.begin())];
  EXPECT_EQ(Sprungzeilen(z), 0u) << "the progress went with the jump";
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z[0].text, events::HintSchritte);
}

// Back from step 3000 to step 1500 of Multiplexing: in the pause there the
// strip says the pause's keys and every event of step 1500, as the pause of
// the uninterrupted run would, and nothing else.
TEST(Sprung, ThePauseAJumpArrivesAtShowsThatStepsEventsInTheStrip) {
  Erklaerung::StreifenAnmelden();
  Ohr ohr;
  Erklaerung::Anmelden(&ohr);
  constexpr uint64_t ziel = 1500;
  std::vector<std::string> erwartet;
  bool gesprungen = false;
  EigenerLauf(10, ret, [&] {
    const Vgeschw::Zustand& z = Vgeschw::zustand;
    if (gesprungen) return;
    if (z.schritte == ziel)
      for (const Erklaerung::Ereignis& e : Erklaerung::Ereignisse())
        if (e.schritt >= ziel) erwartet.push_back(Erklaerung::Satz(e));
    if (z.schritte == 3000) {
      gesprungen = true;
      Vgeschw::GeheZuSchritt(ziel);
    }
  });
  Erklaerung::Abmelden(&ohr);
  Erklaerung::StreifenAbmelden();
  ASSERT_TRUE(gesprungen);
  ASSERT_FALSE(erwartet.empty()) << "Multiplexing reports events at every step";
  const auto pause = std::find(ohr.hinweise.begin(), ohr.hinweise.end(), events::HintSchritte);
  ASSERT_NE(pause, ohr.hinweise.end());
  const std::vector<events::StripLineText>& z =
      ohr.streifen[static_cast<size_t>(pause - ohr.hinweise.begin())];
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z[0].text, events::HintSchritte);
  std::vector<std::string> gezeigt;
  for (size_t i = 1; i < z.size(); ++i) {
    gezeigt.push_back(z[i].text);
    EXPECT_EQ(z[i].more, 0u);
  }
  std::sort(gezeigt.begin(), gezeigt.end());
  std::sort(erwartet.begin(), erwartet.end());
  EXPECT_EQ(gezeigt, erwartet);
}

}  // namespace

namespace {

// A run past the tape's budget keeps its start and its newer part: going
// back stops at the first step kept, and every jump above it still arrives
// at the uninterrupted run's picture (and its events, where they do not
// reach back beyond the first step kept).
TEST(Sprung, PastTheTapesBudgetTheOldestStepsGoAndTheRestStaysExact) {
  constexpr uint64_t bis = 30000;
  Vorbereiten(bis, {});
  shell::SetzeBandBudget(16 << 10);
  uint64_t boden = 0, home = 0, geprueft = 0;
  std::mt19937 zufall(7);
  EigenerLauf(10, ret, [&] {
    const Vgeschw::Zustand& z = Vgeschw::zustand;
    const uint64_t s = z.schritte;
    if (!spur.springen) {
      Aufnehmen(s);
      if (s < bis) return;
      spur.springen = true;
      boden = z.boden;
      EXPECT_LE(events::TapeBytes(), size_t{16 << 10} + 4096);
      Vgeschw::GeheZuSchritt(1);  // Home: the first step kept
    }
    if (z.ziel == 0 || s < z.ziel) return;
    if (home == 0) {
      home = s;
    } else {
      // The events of the steps before the first kept went with them: the
      // list is whole where its newest Behalten came after that step.
      Pruefen(s, spur.anzahl[s] >= spur.anzahl[boden] + Erklaerung::Behalten);
      ++geprueft;
    }
    if (geprueft == 20 || ::testing::Test::HasFatalFailure()) throw events::ProgramClosed{};
    throw Vgeschw::Zurueck{std::uniform_int_distribution<uint64_t>(boden, bis)(zufall)};
  });
  shell::SetzeBandBudget(size_t{32} << 20);
  EXPECT_GT(boden, 1u);
  EXPECT_EQ(home, boden);
  EXPECT_EQ(geprueft, 20u);
}

}  // namespace

namespace {

// A jump asked for from outside (the page's toolbar, a diagram) is made at
// the next step.
TEST(Sprung, AJumpAskedForFromOutsideIsMadeAtTheNextStep) {
  Vorbereiten(400, {});
  uint64_t angekommen = 0;
  EigenerLauf(9, ret, [&] {
    const Vgeschw::Zustand& z = Vgeschw::zustand;
    if (!spur.springen) {
      Aufnehmen(z.schritte);
      if (z.schritte < 400) return;
      spur.springen = true;
      Vgeschw::SchrittWuenschen(120);
      return;
    }
    if (z.ziel != 0 && z.schritte >= z.ziel) {
      angekommen = z.schritte;
      Pruefen(z.schritte);
      throw events::ProgramClosed{};
    }
  });
  EXPECT_EQ(angekommen, 120u);
}

}  // namespace

namespace {

// The figure of the diagram as it stands (Diagramme::Aktuell), as one number.
uint64_t FigurHash() {
  const Diagramme::Figur& f = Diagramme::Aktuell();
  uint64_t h = Mischen(f.cursor, f.letzter);
  const auto zahl = [&h](double d) {
    uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    h = Mischen(h, b);
  };
  f.Jedes([&](const Diagramme::Element& e) {
    h = Mischen(h, std::hash<std::string_view>()(e.art));
    h = Mischen(h, e.schritt);
    h = Mischen(h, e.bis);
    h = Mischen(h, static_cast<uint64_t>(e.form) << 32 | static_cast<uint64_t>(e.offen) << 24 |
                       static_cast<uint64_t>(e.farbe) << 16 | static_cast<uint64_t>(e.stil) << 8 |
                       static_cast<uint64_t>(e.zeichen));
    for (double d : {e.t1, e.t2, e.y1, e.y2}) zahl(d);
    h = Mischen(h, std::hash<std::string_view>()(e.text));
    h = Mischen(h, static_cast<uint64_t>(static_cast<uint16_t>(e.von)) << 48 |
                       static_cast<uint64_t>(static_cast<uint16_t>(e.nach)) << 32 |
                       static_cast<uint32_t>(e.wert));
    h = Mischen(h, static_cast<uint64_t>(e.punkt) << 32 | e.punkte);
    h = Mischen(h, e.anzahl);
  });
  for (const Diagramme::Punkt& p : f.punkte) {
    zahl(p.t);
    zahl(p.y);
  }
  for (uint64_t b : f.basis) h = Mischen(h, b);
  return h;
}

// A jump of stepping resumes from a checkpoint, whose events the run's list
// keeps only in part (the newest Erklaerung::Behalten): the diagram's figure
// after the jump is still the uninterrupted run's figure at that step, back
// and forth, far and near, beyond the events the list still holds.
TEST(Sprung, TheDiagramAfterAJumpIsTheUninterruptedRunsFigureAtThatStep) {
  constexpr int punkt = 10;  // Multiplexing, heavy traffic: many events a step
  const std::string menue = "key Down\nwait 100\nkey Down\nwait 100\nkey Return\n";
  constexpr uint64_t bis = 8000;
  const std::vector<uint64_t> ziele{7990, 120, 6000, 5999, 6001, 1, 7000, 8000, 4000, 7999, 64};
  std::map<uint64_t, uint64_t> soll;  // the figure at each target, uninterrupted
  uint64_t ereignisseBeiZiel = 0;     // the most events reported before a target
  size_t naechstes = 0, geprueft = 0;
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  Diagramme::Zuruecksetzen();
  Diagramme::LaufVorbereiten(punkt, v.name, "");
  Diagramme::Anfordern();
  EigenerLauf(punkt, menue, [&] {
    const Vgeschw::Zustand& z = Vgeschw::zustand;
    const uint64_t s = z.schritte;
    if (naechstes == 0 && z.ziel == 0) {
      // Uninterrupted: keep the figure at every target.
      if (std::find(ziele.begin(), ziele.end(), s) != ziele.end()) {
        soll[s] = FigurHash();
        ereignisseBeiZiel = std::max(ereignisseBeiZiel, Erklaerung::Anzahl());
      }
      if (s < bis) return;
    } else {
      if (z.ziel == 0 || s < z.ziel) return;  // on the way
      ASSERT_EQ(s, ziele[naechstes - 1]);
      EXPECT_EQ(FigurHash(), soll[s]) << "the figure after the jump to step " << s;
      ++geprueft;
    }
    if (naechstes == ziele.size() || ::testing::Test::HasFatalFailure())
      throw events::ProgramClosed{};
    const uint64_t ziel = ziele[naechstes++];
    Vgeschw::GeheZuSchritt(ziel);
    throw Vgeschw::Zurueck{ziel};  // the step shown now, too
  });
  Diagramme::Freigeben();
  EXPECT_EQ(soll.size(), std::set<uint64_t>(ziele.begin(), ziele.end()).size());
  EXPECT_EQ(geprueft, ziele.size());
  EXPECT_GT(ereignisseBeiZiel, 2 * Erklaerung::Behalten)
      << "the targets lie beyond the events the run's list keeps";
}

}  // namespace
