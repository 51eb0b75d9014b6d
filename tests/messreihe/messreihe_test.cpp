#include "messreihe/messreihe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "app/headless_run.h"
#include "erklaerung/erklaerung.h"
#include "messreihe/befehl.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

using Erklaerung::Ereignis;
using Messreihe::Auftrag;
using Messreihe::Ergebnis;

bool Ist(const Ereignis& e, const char* art) {
  return e.art != nullptr && std::strcmp(e.art->name, art) == 0;
}
int32_t Wert(const Ereignis& e, const char* name) {
  const Erklaerung::Wert* w = Erklaerung::Finde(e, name);
  return w != nullptr ? w->zahl : -999;
}
size_t Zahl(const std::vector<Ereignis>& l, const char* art) {
  return static_cast<size_t>(
      std::count_if(l.begin(), l.end(), [&](const Ereignis& e) { return Ist(e, art); }));
}
std::vector<const Ereignis*> Alle(const std::vector<Ereignis>& l, const char* art) {
  std::vector<const Ereignis*> v;
  for (const Ereignis& e : l)
    if (Ist(e, art)) v.push_back(&e);
  return v;
}

// One run of a series, with the events it heard.
struct Fester {
  std::vector<Ereignis> ereignisse;
  Ergebnis ergebnis;
};
Fester Laufen(int item, size_t wert, const std::string& auswahl = "", uint32_t samen = 1,
              uint64_t schritte = 0) {
  Auftrag a;
  a.item = item;
  a.variiere = Messreihe::Menue(item) != 0 ? 1 : 0;
  a.auswahl = auswahl;
  a.schritte = schritte;
  Fester f;
  f.ergebnis = Messreihe::Laufen(a, Messreihe::Lauf{1, wert, samen}, &f.ereignisse);
  EXPECT_TRUE(f.ergebnis.ok);
  EXPECT_EQ(f.ergebnis.werte.size(), Messreihe::Groessen(item).size());
  return f;
}

// ---- Each visualisation: the quantities of a fixed run against its events ----

TEST(Messen, SynchronStuffsAfterFiveEqualBitsAndEndsAfterF4) {
  const Fester f = Laufen(5, 0);
  EXPECT_TRUE(f.ergebnis.ende);  // F4 after 300 data bits, then the end of the transmission
  EXPECT_EQ(Zahl(f.ereignisse, "ende"), 1u);
  // The line as the sender puts it on: a stuffed bit exactly after five
  // equal bits (the stuffed ones count into the next run).
  int gleich = 0, vorher = -1;
  size_t daten = 0, gestopft = 0;
  for (const Ereignis& e : f.ereignisse) {
    if (!Ist(e, "datenbit") && !Ist(e, "stopfbit")) continue;
    const int w = Wert(e, "wert");
    if (Ist(e, "stopfbit")) {
      EXPECT_EQ(gleich, 5);
      EXPECT_NE(w, vorher);
      ++gestopft;
    } else {
      EXPECT_LT(gleich, 5);
      ++daten;
    }
    gleich = w == vorher ? gleich + 1 : 1;
    vorher = w;
  }
  EXPECT_GE(daten, 300u);
  EXPECT_GT(gestopft, 0u);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[0], 100.0 * gestopft / daten);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[1], static_cast<double>(daten));
  // Resynchronised where the level changes and where only the kind of bit does.
  const size_t nach = Zahl(f.ereignisse, "nachsynchronisiert") + Zahl(f.ereignisse, "bitgrenze");
  EXPECT_GT(Zahl(f.ereignisse, "bitgrenze"), 0u);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[2], 100.0 * nach / static_cast<double>(daten));
}

TEST(Messen, AsynchronCountsTheFrameAsTheReceiverTakesIt) {
  const Fester f = Laufen(6, 2);  // 1200 baud, odd parity, 8 data bits, 2 stop bits
  EXPECT_TRUE(f.ergebnis.ende);
  const auto start = Alle(f.ereignisse, "startbit");
  const auto stopp = Alle(f.ereignisse, "stoppbit");
  ASSERT_GE(start.size(), 8u);
  EXPECT_EQ(stopp.size(), 8u);
  // Between a frame's start and its stop bit the receiver takes its data
  // bits and its parity bit; start and stop bits come on top.
  for (const Ereignis* s : stopp) {
    size_t daten = 0, paritaet = 0;
    for (const Ereignis& e : f.ereignisse) {
      if (e.schritt > s->schritt) break;
      if (Ist(e, "start")) daten = paritaet = 0;
      daten += Ist(e, "datenbit");
      paritaet += Ist(e, "paritaet") || Ist(e, "paritaetsfehler");
    }
    EXPECT_EQ(daten, 8u);
    EXPECT_EQ(paritaet, 1u);
  }
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[0], 1 + 8 + 1 + 2);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[1], 100.0 * 8 / 12);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[2],
                   static_cast<double>(start.back()->schritt - start.front()->schritt) /
                       static_cast<double>(start.size() - 1));
}

TEST(Messen, UnequalClocksCountBitsUntilTheFirstSlip) {
  for (size_t wert : {size_t{0}, size_t{8}}) {  // 5 % and -5 %
    const Fester f = Laufen(7, wert);
    std::vector<const Ereignis*> schlupf;
    for (const Ereignis& e : f.ereignisse)
      if (Ist(e, "doppelt") || Ist(e, "verloren")) schlupf.push_back(&e);
    ASSERT_EQ(schlupf.size(), 5u);  // the measurement ends at the fifth slip
    const auto bits = Alle(f.ereignisse, "bit");
    ASSERT_FALSE(bits.empty());
    EXPECT_EQ(Wert(*bits[0], "bitlaenge"), 20);
    // The step of the first slip, counted in bits of 20 steps from the first.
    auto InBits = [&](uint64_t s) { return (s - bits[0]->schritt) / 20; };
    EXPECT_DOUBLE_EQ(f.ergebnis.werte[0], static_cast<double>(InBits(schlupf[0]->schritt) + 1));
    EXPECT_DOUBLE_EQ(
        f.ergebnis.werte[1],
        static_cast<double>(InBits(schlupf.back()->schritt) - InBits(schlupf[0]->schritt)) / 4);
    // A slower receiver loses bits, a faster one takes some twice.
    EXPECT_EQ(Ist(*schlupf[0], "verloren"), wert == 0);
  }
}

TEST(Messen, OneMessageIsNeverRefusedAndTakesItsPath) {
  const Fester f = Laufen(8, 0);  // one message
  EXPECT_TRUE(f.ergebnis.ende);
  ASSERT_EQ(Zahl(f.ereignisse, "zugestellt"), 1u);
  EXPECT_EQ(f.ergebnis.werte[1], 0);
  EXPECT_EQ(f.ergebnis.werte[2], 0);
  const Ereignis* z = Alle(f.ereignisse, "zugestellt")[0];
  const Ereignis* g = Alle(f.ereignisse, "gesendet")[0];
  // In the model's steps, which the pictures skip some of.
  EXPECT_GT(g->modellschritt, 0u);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[0], static_cast<double>(z->modellschritt - g->modellschritt));
  EXPECT_GT(z->modellschritt - g->modellschritt, z->schritt - g->schritt);
  // Four messages: every delivery belongs to one station's message.
  const Fester vier = Laufen(8, 3);
  EXPECT_EQ(Zahl(vier.ereignisse, "zugestellt"), 4u);
  EXPECT_DOUBLE_EQ(vier.ergebnis.werte[1], static_cast<double>(Zahl(vier.ereignisse, "erneut")));
  EXPECT_DOUBLE_EQ(vier.ergebnis.werte[2],
                   static_cast<double>(Zahl(vier.ereignisse, "abgewiesen")));
}

TEST(Messen, PacketsOutOfOrderAreThoseBehindAHigherNumber) {
  // Two crossing streams of five packets: 1 to 4 and 3 to 2.
  const Fester f = Laufen(9, 0, "1,4,5,3,2,5");
  EXPECT_TRUE(f.ergebnis.ende);
  // Out of order: behind a higher number of the same stream.
  int hoechste[3] = {0, 0, 0};
  size_t ausser = 0, zugestellt = 0;
  uint64_t letzte = 0;
  for (const Ereignis& e : f.ereignisse) {
    if (!Ist(e, "zugestellt") && !Ist(e, "ueberholt")) continue;
    ++zugestellt;
    const int strom = Wert(e, "strom"), nr = Wert(e, "nr");
    ASSERT_TRUE(strom == 1 || strom == 2) << strom;
    ausser += nr < hoechste[strom];
    EXPECT_EQ(Ist(e, "ueberholt"), nr < hoechste[strom]) << nr;
    hoechste[strom] = std::max(hoechste[strom], nr);
    letzte = e.modellschritt;
  }
  EXPECT_EQ(zugestellt, 10u);
  EXPECT_GT(ausser, 0u);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[1], static_cast<double>(ausser));
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[0],
                   static_cast<double>(letzte - Alle(f.ereignisse, "gesendet")[0]->modellschritt));
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[2], static_cast<double>(Zahl(f.ereignisse, "abgewiesen")));
  EXPECT_GT(f.ergebnis.werte[2], 0);
  // Cut short, the last packet's time is not known.
  const Fester kurz = Laufen(9, 0, "1,4,5,3,2,5", 1, 100);
  EXPECT_FALSE(kurz.ergebnis.ende);
  EXPECT_TRUE(std::isnan(kurz.ergebnis.werte[0]));
}

TEST(Messen, MultiplexingStartsOnePairAStepAndDeliversInOrder) {
  const Fester f = Laufen(10, 2, "", 1, 200);  // "hoch"
  EXPECT_FALSE(f.ergebnis.ende);
  EXPECT_EQ(f.ergebnis.schritte, 200u);
  const auto neu = Alle(f.ereignisse, "neu");
  // One pair per step: the new message of step s is reported in step s + 1.
  for (size_t i = 0; i < neu.size(); ++i) EXPECT_EQ(neu[i]->schritt, i + 2);
  // Every message delivered on either side was started before.
  size_t direkt = 0;
  for (const Ereignis& e : f.ereignisse) {
    if (!Ist(e, "zugestellt")) continue;
    const Erklaerung::Wert* w = Erklaerung::Finde(e, "leitung");
    ASSERT_NE(w, nullptr);
    if (std::strcmp(w->text, "direkte") == 0) {
      ASSERT_LT(direkt, neu.size());
      EXPECT_DOUBLE_EQ(static_cast<double>(e.schritt - neu[direkt]->schritt), f.ergebnis.werte[1]);
      ++direkt;
    }
  }
  EXPECT_GT(direkt, 0u);
}

TEST(Messen, TokenBusPassesTheTokenAroundItsLogicalRing) {
  const Fester f = Laufen(11, 0);
  const int nachfolger[5] = {0, 3, 4, 2, 1};
  const auto token = Alle(f.ereignisse, "token");
  ASSERT_GT(token.size(), 8u);
  for (const Ereignis* t : token) {
    const int von = Wert(*t, "von");
    ASSERT_TRUE(von >= 1 && von <= 4);
    EXPECT_EQ(Wert(*t, "nach"), nachfolger[von]);
  }
  const auto sendet = Alle(f.ereignisse, "sendet");
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[0], static_cast<double>(sendet.size()));
  EXPECT_EQ(Wert(*sendet[0], "einheiten"), 20);  // station 1 begins with 20 units
  double summe = 0;
  for (const Ereignis* s : sendet) summe += Wert(*s, "einheiten");
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[1], summe / static_cast<double>(sendet.size()));
  // A round of the token is at least its wait for every frame on the way;
  // both in bus steps, from station 1's hand-over to its next.
  EXPECT_GT(f.ergebnis.werte[2], 0);
  EXPECT_GT(f.ergebnis.werte[3], 0);
  std::vector<uint64_t> ab1;
  for (const Ereignis* t : token)
    if (Wert(*t, "von") == 1) ab1.push_back(t->modellschritt);
  ASSERT_GE(ab1.size(), 2u);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[2], static_cast<double>(ab1.back() - ab1.front()) /
                                            static_cast<double>(ab1.size() - 1));
}

TEST(Messen, CsmaCdCollidesWheneverTheBusFallsSilent) {
  const Fester f = Laufen(12, 0);
  const size_t frei = Zahl(f.ereignisse, "frei"), kollision = Zahl(f.ereignisse, "kollision");
  ASSERT_GT(frei, 2u);
  // The two busiest stations start in the same step: they always collide.
  EXPECT_EQ(kollision, frei);
  const double rahmen = static_cast<double>(Zahl(f.ereignisse, "empfangen"));
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[0], rahmen);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[1], static_cast<double>(kollision) / rahmen);
  // One draw of the second station after every collision whose first
  // station has sent all: lapsed ("verfallen"), or taken, its "wiederholt"
  // with the draw 1 and data waiting.
  size_t genommen = 0;
  for (const Ereignis* w : Alle(f.ereignisse, "wiederholt")) {
    if (Erklaerung::Finde(*w, "los") == nullptr) continue;
    EXPECT_EQ(Wert(*w, "los"), 1);
    EXPECT_GT(Wert(*w, "wartend"), 0);
    ++genommen;
  }
  for (const Ereignis* v : Alle(f.ereignisse, "verfallen"))
    EXPECT_TRUE(Wert(*v, "los") != 1 || Wert(*v, "wartend") == 0);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[2],
                   static_cast<double>(Zahl(f.ereignisse, "verfallen") + genommen));
  EXPECT_GT(f.ergebnis.werte[2], 0);
  EXPECT_LE(f.ergebnis.werte[2], static_cast<double>(kollision));
  EXPECT_GT(f.ergebnis.werte[3], 0);
}

TEST(Messen, TokenRingTakesAtLeastItsCircuitARound) {
  const Fester f = Laufen(13, 0);
  const auto token = Alle(f.ereignisse, "token");
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(Wert(*token[0], "station"), 3);  // the one station with data at the start
  EXPECT_EQ(Wert(*token[0], "einheiten"), 40);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[0], static_cast<double>(token.size()));
  // Only a station with 35 units or more takes the token.
  for (const Ereignis* t : token) EXPECT_GE(Wert(*t, "einheiten"), 35);
  for (const Ereignis* v : Alle(f.ereignisse, "vorbei")) EXPECT_LT(Wert(*v, "einheiten"), 35);
  EXPECT_GE(f.ergebnis.werte[1], 35);
  // The free token circles at 2 degrees a step: 180 steps a round at least.
  EXPECT_GE(f.ergebnis.werte[2], 180);
}

TEST(Messen, AnalogDigitalCodesLieWithinOneStepBelowTheSample) {
  const Fester f = Laufen(14, 6);  // 35 samples asked for
  EXPECT_TRUE(f.ergebnis.ende);
  const auto proben = Alle(f.ereignisse, "abgetastet");
  EXPECT_EQ(proben.size(), 36u);
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[0], 36);
  double groesster = 0;
  for (const Ereignis* p : proben) {
    const double stufe = Wert(*p, "wert") * 255.0 / Wert(*p, "hoehe");
    groesster = std::max(groesster, std::abs(stufe - Wert(*p, "code")));
  }
  EXPECT_DOUBLE_EQ(f.ergebnis.werte[1], groesster);
  EXPECT_LT(f.ergebnis.werte[1], 1);
  EXPECT_LE(f.ergebnis.werte[2], f.ergebnis.werte[1]);
  EXPECT_GT(f.ergebnis.werte[3], 0);
  // The same seed, the same curve: twelve times the samples hold it closer.
  const Fester fein = Laufen(14, 11);  // 60
  const Fester grob = Laufen(14, 0);   // 5
  EXPECT_EQ(Alle(fein.ereignisse, "abgetastet")[0]->werte[1].zahl,
            Alle(grob.ereignisse, "abgetastet")[0]->werte[1].zahl);
  EXPECT_LT(fein.ergebnis.werte[3], grob.ergebnis.werte[3] / 4);
}

TEST(Messen, DigitalAnalogHoldsOneOfItsStandardCounts) {
  const Fester f = Laufen(15, 1);  // "nein": standard values
  EXPECT_TRUE(f.ergebnis.ende);
  const double n = f.ergebnis.werte[0];
  EXPECT_DOUBLE_EQ(n, static_cast<double>(Zahl(f.ereignisse, "gesetzt")));
  EXPECT_TRUE(n == 6 || n == 12 || n == 18 || n == 24 || n == 30) << n;
  EXPECT_GT(f.ergebnis.werte[1], 0);
}

// ---- The rules drawn, against series of the model ----

int Ggt(int a, int b) { return b == 0 ? a : Ggt(b, a % b); }

TEST(Regeln, HoldForEveryRunWhereTheyAreExact) {
  struct Fall {
    int item, variiere;
    const char* auswahl;
    uint64_t schritte;
  };
  const Fall faelle[] = {
      {6, 1, "", 0},           {6, 2, "", 0},
      {6, 3, "", 0},           {6, 4, "", 0},
      {6, 1, "300,no,6,1", 0}, {6, 4, "9600,even,7", 0},  // a run-out longer than a bit
      {7, 1, "", 0},           {10, 1, "", 300},
      {14, 1, "", 0},
  };
  for (const Fall& fall : faelle) {
    Auftrag a;
    a.item = fall.item;
    a.variiere = fall.variiere;
    a.laeufe = 2;
    a.auswahl = fall.auswahl;
    a.schritte = fall.schritte;
    const Messreihe::Reihe r = Messreihe::Ausfuehren(a, Messreihe::Kerne(), nullptr);
    const auto werte = Messreihe::Werte(a);
    size_t geprueft = 0;
    for (size_t i = 0; i < r.laeufe.size(); ++i) {
      const Ergebnis& e = r.ergebnisse[i];
      ASSERT_TRUE(e.ok);
      for (size_t g = 0; g < e.werte.size(); ++g) {
        if (Messreihe::Groessen(a.item)[g].regel == nullptr) continue;
        const std::string was = std::to_string(a.item) + " " + fall.auswahl + " [" +
                                werte[r.laeufe[i].wert] + "] " + std::to_string(g);
        ASSERT_FALSE(std::isnan(e.regeln[g])) << was;
        ++geprueft;
        // Unequal clocks: bits between slips and the share are means over
        // the four gaps between five slips; exact where those make whole
        // cycles of the pattern. Elsewhere the four gaps hold their 4 p/|d|
        // bits and 80/|d| samples give or take less than one.
        if (a.item == 7 && g >= 1) {
          const int d = std::abs(std::stoi(werte[r.laeufe[i].wert])) / 5;
          if (4 % (d / Ggt(d, 20)) != 0) {
            const double rand = g == 1 ? 0.25 : e.regeln[g] * d / (80.0 - d);
            EXPECT_NEAR(e.werte[g], e.regeln[g], rand) << was;
            EXPECT_NE(e.werte[g], e.regeln[g]) << was;
            continue;
          }
        }
        EXPECT_DOUBLE_EQ(e.werte[g], e.regeln[g]) << was;
      }
    }
    EXPECT_GT(geprueft, 0u);
  }
}

// ---- The series as a whole ----

TEST(Reihe, GivesTheSameFilesForAnyNumberOfJobs) {
  Auftrag a;
  a.item = 7;
  a.variiere = 1;
  a.laeufe = 3;
  const Messreihe::Reihe eins = Messreihe::Ausfuehren(a, 1, nullptr);
  const Messreihe::Reihe vier = Messreihe::Ausfuehren(a, 4, nullptr);
  const Messreihe::Reihe nochmal = Messreihe::Ausfuehren(a, 4, nullptr);
  EXPECT_EQ(Messreihe::Csv(eins), Messreihe::Csv(vier));
  EXPECT_EQ(Messreihe::Csv(vier), Messreihe::Csv(nochmal));
  EXPECT_EQ(Messreihe::Svg(eins), Messreihe::Svg(vier));
  EXPECT_EQ(Messreihe::Svg(vier), Messreihe::Svg(nochmal));
  // Every run and its quantities: a point each in the plot.
  const std::string svg = Messreihe::Svg(vier);
  size_t punkte = 0;
  for (size_t p = svg.find("data-art=\"lauf\""); p != std::string::npos;
       p = svg.find("data-art=\"lauf\"", p + 1))
    ++punkte;
  EXPECT_EQ(punkte, 16u * 3 * 3);
  EXPECT_NE(svg.find("data-art=\"regel\""), std::string::npos);
}

// RFC 4180 fields of one CSV text.
std::vector<std::vector<std::string>> Zeilen(const std::string& t) {
  std::vector<std::vector<std::string>> zeilen(1);
  std::string feld;
  bool zitat = false, hatFeld = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (zitat) {
      if (c == '"' && i + 1 < t.size() && t[i + 1] == '"') {
        feld += '"';
        ++i;
      } else if (c == '"') {
        zitat = false;
      } else {
        feld += c;
      }
    } else if (c == '"') {
      zitat = true;
    } else if (c == ',') {
      zeilen.back().push_back(feld);
      feld.clear();
    } else if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      zeilen.back().push_back(feld);
      feld.clear();
      zeilen.emplace_back();
      ++i;
    } else {
      feld += c;
    }
    hatFeld = true;
  }
  if (zeilen.back().empty()) zeilen.pop_back();
  EXPECT_TRUE(hatFeld);
  return zeilen;
}

TEST(Reihe, CsvHasOneRowPerRunAndQuantityQuotedWhereNeeded) {
  Auftrag a;
  a.item = 10;
  a.variiere = 1;
  a.laeufe = 2;
  a.schritte = 50;
  const Messreihe::Reihe r = Messreihe::Ausfuehren(a, 2, nullptr);
  const std::string csv = Messreihe::Csv(r);
  // "Schritte bis zur Zustellung, direkt" holds a comma.
  EXPECT_NE(csv.find("\"Schritte bis zur Zustellung, direkt (Schritte)\""), std::string::npos);
  const auto zeilen = Zeilen(csv);
  ASSERT_EQ(zeilen.size(), 1 + 3 * 2 * 3u);
  const std::vector<std::string> kopf = {"Lauf", "Einstellung", "Wert",
                                         "Seed", "Größe",       "Messwert"};
  EXPECT_EQ(zeilen[0], kopf);
  for (size_t i = 1; i < zeilen.size(); ++i) {
    ASSERT_EQ(zeilen[i].size(), 6u) << i;
    EXPECT_EQ(zeilen[i][0], std::to_string((i - 1) / 3 + 1));
    EXPECT_EQ(zeilen[i][1], "Verkehr");
    EXPECT_EQ(zeilen[i][3], std::to_string((i - 1) / 3 % 2 + 1));
  }
  EXPECT_EQ(zeilen[1][2], "niedrig");
  EXPECT_EQ(zeilen.back()[2], "hoch");
}

TEST(Reihe, ResultsCrossThePipeUnchanged) {
  Ergebnis e;
  e.werte = {1.0 / 3, NAN, -2.5, 1e300};
  e.regeln = {NAN, 21, 0, -0.0};
  e.auswahl = "1200,odd,8,2";
  e.schritte = 4711;
  e.ende = true;
  Ergebnis zurueck;
  ASSERT_TRUE(Messreihe::AusText(Messreihe::Text(e), zurueck));
  EXPECT_EQ(Messreihe::Text(zurueck), Messreihe::Text(e));
  EXPECT_EQ(zurueck.werte[0], 1.0 / 3);
  EXPECT_TRUE(std::isnan(zurueck.werte[1]));
  EXPECT_EQ(zurueck.auswahl, e.auswahl);
  EXPECT_TRUE(zurueck.ok);
  for (const char* kaputt : {"", "x", "12 1 2 0.5", "12 2 0 | 0 | a"})
    EXPECT_FALSE(Messreihe::AusText(kaputt, zurueck)) << kaputt;
}

// ---- The command line ----

TEST(Befehl, RefusesBeforeAnythingIsCreated) {
  const fs::path dir = testsupport::FreshDirForTest("messreihe");
  fs::create_directories(dir / "rechtdat");
  fs::create_directories(dir / "ordner.svg");
  const std::string d = dir.string();
  const std::vector<std::vector<std::string>> faelle = {
      {"--messreihe", "7"},                                                 // no output
      {"--messreihe", "7", "--plot", d + "/p.png"},                         // not .svg
      {"--messreihe", "7", "--plot", d + "/ordner.svg"},                    // a folder
      {"--messreihe", "7", "--csv", d + "/fehlt/m.csv"},                    // no such folder
      {"--messreihe", "7", "--csv", d + "/m.svg", "--plot", d + "/m.svg"},  // the same file
      {"--messreihe", "7", "--csv", d + "/rechtdat/Datei3", "--data-dir", d + "/rechtdat"},
      {"--messreihe", "12", "--variiere", "1", "--csv", d + "/m.csv"},  // no setting
      {"--messreihe", "6", "--variiere", "5", "--csv", d + "/m.csv"},
      {"--messreihe", "7", "--auswahl", "7", "--csv", d + "/m.csv"},  // not a value of the menu
      {"--messreihe", "7", "--seed", "3", "--csv", d + "/m.csv"},
      {"--messreihe", "4", "--csv", d + "/m.csv"},
      {"--messreihe", "7", "--laeufe", "0", "--csv", d + "/m.csv"},
      {"--laeufe", "3"},
      {"--plot", d + "/m.svg"},
  };
  for (const auto& args : faelle) {
    std::string text;
    for (const auto& a : args) text += a + " ";
    EXPECT_EQ(app::Main(args, nullptr), 2) << text;
  }
  std::vector<std::string> da;
  for (const auto& e : fs::recursive_directory_iterator(dir)) da.push_back(e.path().string());
  EXPECT_EQ(da.size(), 2u);  // the two folders made above
}

TEST(Befehl, WritesBothFilesOfASeries) {
  const fs::path dir = testsupport::FreshDirForTest("messreihe");
  const std::string csv = (dir / "m.csv").string(), svg = (dir / "m.svg").string();
  ASSERT_EQ(
      app::Main({"--messreihe", "14", "--laeufe", "2", "--jobs", "3", "--csv", csv, "--plot", svg},
                nullptr),
      0);
  const std::string text = testsupport::ReadFile(csv);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 12 * 2 * 4);
  EXPECT_EQ(testsupport::ReadFile(svg).rfind("<?xml", 0), 0u);
  // Written whole: no temporary file stays beside them.
  std::vector<std::string> da;
  for (const auto& e : fs::directory_iterator(dir)) da.push_back(e.path().filename().string());
  std::sort(da.begin(), da.end());
  EXPECT_EQ(da, (std::vector<std::string>{"m.csv", "m.svg"}));
}

}  // namespace

// The series shown in the README are what the program makes today.
TEST(Reihe, DocsAreCurrent) {
  struct Fall {
    int item, variiere;
    const char* auswahl;
    const char* name;
  };
  for (const Fall& f :
       {Fall{7, 1, "", "07_ohnesynchron"}, Fall{6, 1, "1200,odd,8,1", "06_asynchron"}}) {
    Auftrag a;
    a.item = f.item;
    a.variiere = f.variiere;
    a.auswahl = f.auswahl;
    const Messreihe::Reihe r = Messreihe::Ausfuehren(a, Messreihe::Kerne(), nullptr);
    const fs::path docs = fs::path(NL_SOURCE_DIR) / "docs" / "messreihe";
    EXPECT_TRUE(testsupport::ReadFile(docs / (std::string(f.name) + ".svg")) == Messreihe::Svg(r))
        << f.name << ".svg differs from what the series makes: run scripts/make_docs.sh";
    EXPECT_TRUE(testsupport::ReadFile(docs / (std::string(f.name) + ".csv")) == Messreihe::Csv(r))
        << f.name << ".csv differs from what the series makes: run scripts/make_docs.sh";
  }
}
