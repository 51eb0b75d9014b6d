// Each kind of sentence against the model at the step it is reported, over
// the settings where a wrong sentence once stood, in German and in English.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "sprache/sprache.h"
#include "visual/switching/netz.h"

namespace {

// An event as reported: its kind, steps, numbers and both sentences.
struct Bericht {
  std::string art;
  uint64_t schritt = 0, modellschritt = 0;
  std::map<std::string, int32_t> zahl;
  std::string de, en;
  int32_t Z(const char* name) const {
    auto it = zahl.find(name);
    return it == zahl.end() ? -1 : it->second;
  }
};

std::string Uebersetzt(const char* deutsch) { return Sprache::Tr(deutsch); }

class Mitschrift : public Erklaerung::Zuhoerer {
 public:
  std::vector<Bericht> e;
  void Gemeldet(const Erklaerung::Ereignis& x) override {
    Bericht g{x.art->name, x.schritt, x.modellschritt, {}, Erklaerung::Satz(x), {}};
    for (int i = 0; i < x.anzahl; ++i)
      if (x.werte[i].text == nullptr) g.zahl[x.werte[i].name] = x.werte[i].zahl;
    Sprache::Setze(Sprache::Kennung::En);
    Erklaerung::SetzeUebersetzer(Uebersetzt);
    g.en = Erklaerung::Satz(x);
    Erklaerung::SetzeUebersetzer(nullptr);
    Sprache::Setze(Sprache::Kennung::De);
    e.push_back(std::move(g));
  }
};

class Saetze : public ::testing::Test {
 protected:
  Mitschrift m;
  void SetUp() override {
    session_ = std::make_unique<headless::Session>("wait 100000000\n");
    Grafik::Graf_Auf();
    Vgeschw::zustand.stufe = 11;
    Erklaerung::SetzeUebersetzer(nullptr);
    Erklaerung::Anmelden(&m);
  }
  void TearDown() override {
    Erklaerung::Abmelden(&m);
    Erklaerung::LaufBeginnen();
    Vermitt::Lauf_Beginnen();
    Vermitt::zustand.protokoll = false;
    Sprache::Zuruecksetzen();
    Grafik::Graf_Zu();
    session_.reset();
  }

 private:
  std::unique_ptr<headless::Session> session_;
};

// ---- Message and packet switching ----

const char* const OrtDe[] = {"",
                             "Station 1",
                             "Station 2",
                             "Station 3",
                             "Station 4",
                             "Knoten oben links",
                             "Knoten oben rechts",
                             "Knoten unten links",
                             "Knoten unten rechts",
                             "Knoten in der Mitte"};
const char* const OrtEn[] = {"",         "DTE 1",           "DTE 2",
                             "DTE 3",    "DTE 4",           "the top left node",
                             "the top right node", "the bottom left node", "the bottom right node",
                             "the centre node"};

std::string Gross(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// A data unit: its source, destination, number and stream.
using Einheit = std::tuple<int32_t, int32_t, int32_t, int32_t>;

Einheit Von(const Bericht& g) { return {g.Z("quelle"), g.Z("ziel"), g.Z("nr"), g.Z("strom")}; }
Einheit Von(const Vermitt::Ereignis& e) { return {e.quelle, e.ziel, e.zeichen, e.strom}; }

// What the tallies of one sweep saw, so that a sweep proves it met the cases.
struct Zaehler {
  int erneut = 0, erneutBeiErstemVersuch = 0;  // resends the attempt counter took for first sends
  int inDerReihe = 0, inDerReiheBeiGleicherQuelle = 0;  // in order, though the source had sent higher
  int ueberholt = 0, events = 0;
};

// One run of the model, one pause per step; every event against what the
// model recorded at the same moment, and against an account kept here of
// which node still waits for the acknowledgement of which unit.
void Vermittlung(bool nachrichten, int16_t anzahl, int16_t s1, int16_t e1, int16_t p1, int16_t s2,
                 int16_t e2, int16_t p2, Mitschrift& m, Zaehler& z) {
  using namespace Vermitt;
  SCOPED_TRACE(nachrichten ? "messages " + std::to_string(anzahl)
                           : "packets " + std::to_string(s1) + "," + std::to_string(e1) + "," +
                                 std::to_string(p1) + "," + std::to_string(s2) + "," +
                                 std::to_string(e2) + "," + std::to_string(p2));
  m.e.clear();
  zustand.Paketmodus = !nachrichten;
  zustand.Sender1 = nachrichten ? 0 : s1;
  zustand.Sender2 = nachrichten ? 0 : s2;
  zustand.protokoll = true;
  Lauf_Aufbauen(nachrichten, anzahl, s1, e1, p1, s2, e2, p2);
  // Both streams from one station: its store holds stream 2 first.
  if (!nachrichten && s2 == s1) {
    const auto& sp = zustand.Knoten[s1].speicher;
    ASSERT_EQ(sp.size(), static_cast<size_t>(p1 + p2));
    for (size_t i = 0; i < sp.size(); ++i) {
      const bool zweiter = i < static_cast<size_t>(p2);
      EXPECT_EQ(sp[i]->strom, zweiter ? 2 : 1);
      EXPECT_EQ(sp[i]->zeichen, static_cast<int>(zweiter ? i + 1 : i + 1 - p2));
    }
  }
  Erklaerung::LaufBeginnen();
  for (int s = 0; s < 3000 && !zustand.einheiten.empty(); ++s) {
    Modellschritt();
    Vgeschw::Warte_Zeit();
  }
  const auto& p = zustand.ereignisse;
  ASSERT_EQ(m.e.size(), p.size());
  const bool zwei = !nachrichten && s2 != 0;
  auto NameDe = [&](const Einheit& u) {
    const auto [q, zz, nr, st] = u;
    if (nachrichten) return "Nachricht " + std::to_string(q) + "→" + std::to_string(zz);
    return "Paket " + std::to_string(nr) + (zwei ? " aus Strom " + std::to_string(st) : "");
  };
  auto NameEn = [&](const Einheit& u) {
    const auto [q, zz, nr, st] = u;
    if (nachrichten) return "message " + std::to_string(q) + "→" + std::to_string(zz);
    return "packet " + std::to_string(nr) + (zwei ? " of stream " + std::to_string(st) : "");
  };
  std::map<int16_t, Einheit> offen;                 // node: the unit it waits to have acknowledged
  std::map<std::tuple<int, int, int>, int> hoechste;  // (station, source, stream): highest delivered
  std::map<std::pair<int, int>, int> hoechsteQuelle;  // (station, source): the same over both streams
  for (size_t i = 0; i < p.size(); ++i) {
    const Ereignis& x = p[i];
    const Bericht& g = m.e[i];
    SCOPED_TRACE(std::to_string(i) + ": " + g.de);
    ++z.events;
    EXPECT_EQ(g.modellschritt, static_cast<uint64_t>(x.schritt));
    EXPECT_EQ(g.schritt, static_cast<uint64_t>(x.schritt));  // one picture per step here
    EXPECT_EQ(g.Z("knoten"), x.knoten);
    const std::string ort = OrtDe[x.knoten], place = OrtEn[x.knoten];
    switch (x.art) {
      case Ereignisart::Gesendet: {
        const auto it = offen.find(x.knoten);
        const bool erneut = it != offen.end() && it->second == Von(x);
        offen[x.knoten] = Von(x);
        EXPECT_EQ(Von(g), Von(x));
        if (erneut) {
          ++z.erneut;
          if (x.versuch == 1) ++z.erneutBeiErstemVersuch;
          EXPECT_EQ(g.art, "erneut");
          EXPECT_EQ(g.de, "Zeitablauf: " + ort + " sendet " + NameDe(Von(x)) + " erneut");
          EXPECT_EQ(g.en, "Time-out: " + place + " retransmits " + NameEn(Von(x)));
        } else {
          EXPECT_EQ(g.art, "gesendet");
          EXPECT_EQ(g.de, ort + " sendet " + NameDe(Von(x)) + " an " + OrtDe[x.nach]);
          EXPECT_EQ(g.en, Gross(place + " sends " + NameEn(Von(x)) + " to " + OrtEn[x.nach]));
        }
        break;
      }
      case Ereignisart::Quittiert: {
        // What the node sent is what its acknowledgement deletes there.
        ASSERT_TRUE(offen.count(x.knoten));
        const Einheit u = offen[x.knoten];
        offen.erase(x.knoten);
        EXPECT_EQ(g.art, "quittiert");
        EXPECT_EQ(Von(g), u);
        EXPECT_EQ(g.de, "Quittung an " + ort + ": " + NameDe(u) + " dort gelöscht");
        EXPECT_EQ(g.en, "Acknowledgement to " + place + ": " + NameEn(u) + " deleted there");
        break;
      }
      case Ereignisart::Angenommen:
        EXPECT_EQ(g.art, "gespeichert");
        EXPECT_EQ(Von(g), Von(x));
        EXPECT_EQ(g.de, ort + " speichert " + NameDe(Von(x)) + " und quittiert");
        EXPECT_EQ(g.en, Gross(place + " stores " + NameEn(Von(x)) + " and acknowledges it"));
        break;
      case Ereignisart::Abgewiesen:
        EXPECT_EQ(g.art, "abgewiesen");
        EXPECT_EQ(Von(g), Von(x));
        EXPECT_EQ(g.de, ort + " weist " + NameDe(Von(x)) + " ab: Speicher voll");
        EXPECT_EQ(g.en, Gross(place + " refuses " + NameEn(Von(x)) + ": buffer full"));
        break;
      case Ereignisart::Abgeliefert: {
        int& h = hoechste[{x.knoten, x.quelle, x.strom}];
        int& hq = hoechsteQuelle[{x.knoten, x.quelle}];
        const bool ueberholt = !nachrichten && h > x.zeichen;
        if (ueberholt) ++z.ueberholt;
        if (!ueberholt) ++z.inDerReihe;
        if (!ueberholt && hq > x.zeichen) ++z.inDerReiheBeiGleicherQuelle;
        h = std::max<int>(h, x.zeichen);
        hq = std::max<int>(hq, x.zeichen);
        EXPECT_EQ(Von(g), Von(x));
        const std::string von = " von Station " + std::to_string(x.quelle);
        const std::string from = " from DTE " + std::to_string(x.quelle);
        EXPECT_EQ(g.art, ueberholt ? "ueberholt" : "zugestellt");
        EXPECT_EQ(g.de, ort + " erhält " + NameDe(Von(x)) + von + (ueberholt ? " außer der Reihe" : ""));
        EXPECT_EQ(g.en, place + " receives " + NameEn(Von(x)) + from + (ueberholt ? " out of order" : ""));
        break;
      }
    }
    if (::testing::Test::HasFailure()) return;  // one setting's first fault is enough
  }
}

// Both streams from one station to one station, two packets or more in the
// second (320 settings): a packet is out of order only within its stream.
TEST_F(Saetze, PacketsOfTwoEqualStreamsAreInOrderWithinTheirOwnStream) {
  Zaehler z;
  for (int16_t s = 1; s <= 4 && !HasFailure(); ++s)
    for (int16_t e = 1; e <= 4 && !HasFailure(); ++e)
      for (int16_t p1 = 1; p1 <= 5 && !HasFailure(); ++p1)
        for (int16_t p2 = 2; p2 <= 5 && !HasFailure(); ++p2)
          Vermittlung(false, 0, s, e, p1, s, e, p2, m, z);
  // The case that was named out of order: in its stream's order, after a
  // higher number of the other stream from the same source.
  EXPECT_GT(z.inDerReiheBeiGleicherQuelle, 100);
}

// Every packet setting (6,480) and 1,200 message runs: a unit sent again
// without an acknowledgement in between is a resend, also where an accepted
// unit has restarted the node's attempt counter; messages go by sender and
// receiver, packets by number and stream.
TEST_F(Saetze, EverySwitchingEventSaysWhatTheModelDidInItsStep) {
  Zaehler z;
  for (int16_t s1 = 1; s1 <= 4 && !HasFailure(); ++s1)
    for (int16_t e1 = 1; e1 <= 4 && !HasFailure(); ++e1)
      for (int16_t p1 = 1; p1 <= 5 && !HasFailure(); ++p1)
        for (int16_t s2 = 0; s2 <= 4 && !HasFailure(); ++s2)
          for (int16_t e2 = 1; e2 <= (s2 == 0 ? 1 : 4) && !HasFailure(); ++e2)
            for (int16_t p2 = 1; p2 <= (s2 == 0 ? 1 : 5) && !HasFailure(); ++p2)
              Vermittlung(false, 0, s1, e1, p1, s2, s2 == 0 ? 0 : e2, s2 == 0 ? 0 : p2, m, z);
  EXPECT_GT(z.erneutBeiErstemVersuch, 0);
  EXPECT_GT(z.ueberholt, 0);
  const int erneutBeiPaketen = z.erneut;
  for (uint32_t seed = 1; seed <= 300 && !HasFailure(); ++seed)
    for (int16_t n = 1; n <= 4 && !HasFailure(); ++n) {
      events::RandSeed(seed);
      Vermittlung(true, n, 0, 0, 0, 0, 0, 0, m, z);
    }
  EXPECT_GT(z.erneut, erneutBeiPaketen);  // messages are refused and resent too
}

}  // namespace
