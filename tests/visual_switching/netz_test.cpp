// The switching network and its step engine, driven without the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/events/events.h"
#include "visual/switching/netz.h"

namespace {

using namespace Vermitt;

// A fresh run with nothing drawn: the units of the given streams, the network
// set up, the engine's record of events switched on.
void Pakete(int16_t s1, int16_t e1, int16_t p1, int16_t s2 = 0, int16_t e2 = 0, int16_t p2 = 0) {
  zustand.Paketmodus = true;
  zustand.Sender1 = s1;
  zustand.Sender2 = s2;
  zustand.protokoll = true;
  Lauf_Aufbauen(false, 0, s1, e1, p1, s2, e2, p2);
}

void Laufen(int32_t schritte) {
  for (int32_t i = 0; i < schritte; ++i) Modellschritt();
}

std::vector<Ereignis> Ereignisse(Ereignisart art) {
  std::vector<Ereignis> r;
  for (const auto& e : zustand.ereignisse)
    if (e.art == art) r.push_back(e);
  return r;
}

// The nodes a unit passed through, from the events that moved it on.
std::vector<int16_t> Weg(int16_t quelle, int16_t zeichen) {
  std::vector<int16_t> weg{quelle};
  for (const auto& e : zustand.ereignisse)
    if ((e.art == Ereignisart::Angenommen || e.art == Ereignisart::Abgeliefert) &&
        e.quelle == quelle && e.zeichen == zeichen)
      weg.push_back(e.knoten);
  return weg;
}

std::vector<int16_t> Ankunftsfolge(int16_t station) {
  std::vector<int16_t> r;
  for (const auto& a : zustand.geliefert)
    if (a.station == station) r.push_back(a.zeichen);
  return r;
}

class Netz : public ::testing::Test {
 protected:
  void SetUp() override { Lauf_Beginnen(); }
  void TearDown() override {
    Lauf_Beginnen();
    zustand.protokoll = false;
  }
};

TEST_F(Netz, TopologyDistancesAndTimeouts) {
  Lauf_Aufbauen(false, 0, 0, 0, 0, 0, 0, 0);
  const int16_t erwartet[10][5] = {{},
                                   {0, 0, 130, 130, 140},
                                   {0, 130, 0, 140, 130},
                                   {0, 130, 140, 0, 130},
                                   {0, 140, 130, 130, 0},
                                   {0, 40, 90, 90, 100},
                                   {0, 90, 40, 100, 90},
                                   {0, 90, 100, 40, 90},
                                   {0, 100, 90, 90, 40},
                                   {0, 70, 70, 70, 70}};
  const int16_t grenze[10] = {0, 84, 84, 84, 84, 105, 105, 105, 105, 63};
  for (int16_t i = 1; i <= 9; ++i) {
    const Knotenrec& k = zustand.Knoten[i];
    EXPECT_EQ(k.nr, i);
    EXPECT_EQ(k.art, i <= 4 ? 0 : 1);
    EXPECT_EQ(k.kapazitaet, i <= 4 ? 1000 : 1);
    EXPECT_EQ(k.wartegrenze, grenze[i]) << "node " << i;
    for (int16_t d = 1; d <= 4; ++d) EXPECT_EQ(k.entfernung[d], erwartet[i][d]) << i << "->" << d;
    for (int16_t j = 1; j <= 9; ++j) EXPECT_EQ(k.laenge[j], zustand.Knoten[j].laenge[i]);
  }
  EXPECT_EQ(zustand.Unterwegs, nullptr);
  EXPECT_EQ(zustand.Richtung, (std::array<int16_t, 5>{0, 1, 1, -1, -1}));
}

TEST_F(Netz, NextHopRankingCyclesThroughNeighbours) {
  Lauf_Aufbauen(false, 0, 0, 0, 0, 0, 0, 0);
  struct Fall {
    int16_t knoten, ziel;
    std::vector<int16_t> folge;  // for versuch 1, 2, ...
  };
  const Fall faelle[] = {
      {5, 4, {9, 6, 7, 1, 9}},
      {9, 2, {6, 5, 8, 7, 6}},
      {9, 1, {5, 6, 7, 8, 5}},  // equal distances: lowest number first
      {1, 4, {5, 5}},           // an end station has one neighbour
      {8, 4, {4, 9, 6, 7}},
  };
  for (const auto& f : faelle) {
    for (size_t v = 0; v < f.folge.size(); ++v) {
      zustand.Knoten[f.knoten].versuch = static_cast<int16_t>(v + 1);
      EXPECT_EQ(Naechster_Knoten(f.knoten, f.ziel), f.folge[v])
          << "node " << f.knoten << " to " << f.ziel << " attempt " << v + 1;
    }
  }
}

// One unit from station 1 to station 4, as a message and as a packet: the
// best hops all the way, on time, and nothing left allocated at the end.
TEST_F(Netz, SingleUnitTravelsTheShortestRouteOnTime) {
  for (bool nachricht : {true, false}) {
    SCOPED_TRACE(nachricht ? "message" : "packet");
    Lauf_Beginnen();
    zustand.protokoll = true;
    zustand.Paketmodus = !nachricht;
    zustand.Sender1 = 1;
    Einheiten_Erzeugen(1, 4, 1, 0, nachricht);
    Netz_Initialisieren();
    const int16_t zeichen = nachricht ? 4 : 1;

    Laufen(40);
    auto an = Ereignisse(Ereignisart::Angenommen);
    ASSERT_EQ(an.size(), 1u);
    EXPECT_EQ(an[0].knoten, 5);
    EXPECT_EQ(an[0].schritt, 40);
    // Held by both stores until the acknowledgement is back at station 1.
    EXPECT_EQ(zustand.Knoten[1].speicher.size(), 1u);
    EXPECT_EQ(zustand.Knoten[5].speicher.size(), 1u);

    Laufen(200);
    auto ab = Ereignisse(Ereignisart::Abgeliefert);
    ASSERT_EQ(ab.size(), 1u);
    EXPECT_EQ(ab[0].schritt, 140);
    EXPECT_EQ(ab[0].knoten, 4);
    EXPECT_EQ(Weg(1, zeichen), (std::vector<int16_t>{1, 5, 9, 8, 4}));
    auto gesendet = Ereignisse(Ereignisart::Gesendet);
    ASSERT_EQ(gesendet.size(), 4u);
    EXPECT_EQ(gesendet[1].schritt, 41);
    EXPECT_EQ(gesendet[1].knoten, 5);
    ASSERT_EQ(zustand.geliefert.size(), 1u);
    EXPECT_EQ(zustand.geliefert[0].zeichen, zeichen);
    EXPECT_EQ(zustand.Angekommen[4], 1);
    // The last acknowledgement (8 back from 4) arrived in step 180.
    EXPECT_TRUE(zustand.einheiten.empty());
    EXPECT_EQ(zustand.Unterwegs, nullptr);
    for (int16_t i = 1; i <= 9; ++i) {
      EXPECT_TRUE(zustand.Knoten[i].speicher.empty());
      EXPECT_FALSE(zustand.Knoten[i].sendet);
    }
  }
}

TEST_F(Netz, AcknowledgementArrivesAfterTwiceTheLinkAndFreesTheSender) {
  Pakete(1, 4, 1);
  Laufen(79);
  EXPECT_TRUE(zustand.Knoten[1].sendet);
  EXPECT_EQ(zustand.Knoten[1].zeit, 79);
  Laufen(1);
  EXPECT_FALSE(zustand.Knoten[1].sendet);
  EXPECT_TRUE(zustand.Knoten[1].speicher.empty());
  auto q = Ereignisse(Ereignisart::Quittiert);
  ASSERT_FALSE(q.empty());
  EXPECT_EQ(q[0].knoten, 1);
  EXPECT_EQ(q[0].schritt, 80);
}

// Node 9 is kept full: node 5 is refused there and, after its time-out, sends
// again in step wartegrenze + 2 of its send to the next neighbour, node 6.
TEST_F(Netz, RefusedUnitIsSentAgainAfterTheTimeoutToTheNextNeighbour) {
  Pakete(1, 4, 1);
  zustand.Knoten[9].belegt = 1;
  Laufen(400);
  auto ab = Ereignisse(Ereignisart::Abgewiesen);
  ASSERT_EQ(ab.size(), 1u);
  EXPECT_EQ(ab[0].knoten, 9);
  EXPECT_EQ(ab[0].schritt, 70);
  std::vector<Ereignis> von5;
  for (const auto& e : Ereignisse(Ereignisart::Gesendet))
    if (e.knoten == 5) von5.push_back(e);
  ASSERT_EQ(von5.size(), 2u);
  EXPECT_EQ(von5[0].schritt, 41);
  EXPECT_EQ(von5[0].nach, 9);
  EXPECT_EQ(von5[1].schritt, 41 + zustand.Knoten[5].wartegrenze + 1);
  EXPECT_EQ(von5[1].nach, 6);
  EXPECT_EQ(von5[1].versuch, 2);
  EXPECT_EQ(Weg(1, 1), (std::vector<int16_t>{1, 5, 6, 8, 4}));
  EXPECT_TRUE(zustand.einheiten.empty());
}

// An end station waiting for its own acknowledgement that accepts a unit
// passing through restarts its timer, so its refused unit goes out later.
TEST_F(Netz, EndStationAcceptingATransitUnitRestartsItsTimer) {
  Pakete(1, 4, 1);
  // Node 5 holds a unit for station 4 and has tried 9, 6 and 7 already: its
  // fourth attempt goes to station 1, at the same time as station 1's own.
  Einheiten_Erzeugen(2, 4, 1, 0, true);
  Nachrec* w = zustand.Unterwegs;
  zustand.Unterwegs = nullptr;
  w->ort = 5;
  auto& k5 = zustand.Knoten[5];
  k5.speicher.push_back(w);
  k5.belegt = 1;
  k5.sendet = true;
  k5.versuch = 3;
  k5.zeit = static_cast<int16_t>(k5.wartegrenze + 1);

  Laufen(40);
  auto an = Ereignisse(Ereignisart::Angenommen);
  ASSERT_EQ(an.size(), 1u);
  EXPECT_EQ(an[0].knoten, 1);  // node 5's unit, handled first (newest)
  auto ab = Ereignisse(Ereignisart::Abgewiesen);
  ASSERT_EQ(ab.size(), 1u);
  EXPECT_EQ(ab[0].knoten, 5);  // station 1's own, node 5 still full
  EXPECT_EQ(zustand.Knoten[1].zeit, 1);

  Laufen(200);
  std::vector<int32_t> von1;
  for (const auto& e : Ereignisse(Ereignisart::Gesendet))
    if (e.knoten == 1 && e.zeichen == 1 && e.quelle == 1) von1.push_back(e.schritt);
  ASSERT_GE(von1.size(), 2u);
  EXPECT_EQ(von1[0], 1);
  EXPECT_EQ(von1[1], 40 + zustand.Knoten[1].wartegrenze + 1);  // not 86
}

// Refusals happen here too (a packet reaching node 8 in the step in which the
// previous one's acknowledgement frees it is handled first), yet none is
// overtaken.
TEST_F(Netz, StreamOfFivePacketsArrivesInOrder) {
  Pakete(1, 4, 5);
  ASSERT_EQ(zustand.Knoten[1].speicher.size(), 5u);
  EXPECT_EQ(Speichertext(zustand.Knoten[1]), "1,2,3,4,5");
  Laufen(2000);
  EXPECT_EQ(Ankunftsfolge(4), (std::vector<int16_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(zustand.einheiten.empty());
  EXPECT_EQ(Speichertext(zustand.Knoten[1]), "");
}

// Streams 1 to 4 and 3 to 2 meet in node 9; the unit from node 7, sent later
// in the same step and so nearer the head of the transit list, wins.
TEST_F(Netz, CrossingStreamsProduceRefusalsAndOutOfOrderArrival) {
  Pakete(1, 4, 5, 3, 2, 5);
  Laufen(70);
  auto an = Ereignisse(Ereignisart::Angenommen);
  auto ab = Ereignisse(Ereignisart::Abgewiesen);
  ASSERT_EQ(ab.size(), 1u);
  EXPECT_EQ(ab[0].schritt, 70);
  EXPECT_EQ(ab[0].knoten, 9);
  EXPECT_EQ(ab[0].quelle, 1);
  EXPECT_EQ(an.back().schritt, 70);
  EXPECT_EQ(an.back().knoten, 9);
  EXPECT_EQ(an.back().quelle, 3);

  Laufen(20000);
  EXPECT_GT(Ereignisse(Ereignisart::Abgewiesen).size(), 1u);
  const auto zu4 = Ankunftsfolge(4);
  const auto zu2 = Ankunftsfolge(2);
  EXPECT_TRUE(!std::is_sorted(zu4.begin(), zu4.end()) || !std::is_sorted(zu2.begin(), zu2.end()))
      << "no packet overtook another";
  for (const auto& a : zustand.geliefert) EXPECT_EQ(a.quelle, a.station == 4 ? 1 : 3);
}

// Streams 3 to 2 and 4 to 1: the last packets are refused again and again
// and never delivered. The run goes on regardless, with a fixed handful of
// records alive.
TEST_F(Netz, UnitsRefusedForeverLeaveTheRunGoingWithoutGrowth) {
  Pakete(3, 2, 5, 4, 1, 5);
  Laufen(5000);
  EXPECT_EQ(zustand.geliefert.size(), 8u);
  size_t hoechstens = 0;
  const size_t abgewiesen = Ereignisse(Ereignisart::Abgewiesen).size();
  for (int32_t s = 0; s < 20000; ++s) {
    Modellschritt();
    hoechstens = std::max(hoechstens, zustand.einheiten.size());
  }
  EXPECT_EQ(zustand.geliefert.size(), 8u);
  EXPECT_GT(Ereignisse(Ereignisart::Abgewiesen).size(), abgewiesen + 50);
  EXPECT_LE(hoechstens, 6u);  // two data units and their acknowledgements
}

TEST_F(Netz, StoresHoldUnitsInCreationOrderOfTheirStream) {
  // Both streams from station 2: stream 2's packets leave first.
  Pakete(2, 4, 3, 2, 1, 2);
  const auto& sp = zustand.Knoten[2].speicher;
  ASSERT_EQ(sp.size(), 5u);
  std::vector<std::pair<int16_t, int16_t>> inhalt;
  for (const Nachrec* u : sp) inhalt.push_back({u->ziel, u->zeichen});
  EXPECT_EQ(inhalt, (std::vector<std::pair<int16_t, int16_t>>{{1, 1}, {1, 2}, {4, 1}, {4, 2},
                                                               {4, 3}}));
  EXPECT_EQ(zustand.Knoten[2].belegt, 5);
  EXPECT_EQ(Einheitenfarbe(*sp[0]), Grafik::tuerkis);  // same station: Sender1 wins
}

TEST_F(Netz, SenderStoreTextIsCutToNineCharacters) {
  Lauf_Aufbauen(false, 0, 0, 0, 0, 0, 0, 0);
  Einheiten_Erzeugen(1, 4, 5, 0, false);
  Einheiten_Erzeugen(1, 3, 5, 0, false);
  Netz_Initialisieren();
  EXPECT_EQ(zustand.Knoten[1].speicher.size(), 10u);
  EXPECT_EQ(Speichertext(zustand.Knoten[1]), "1,2,3,4,5");
  zustand.Knoten[1].speicher.front()->zeichen = 12;  // further units: first digit only
  zustand.Knoten[1].speicher[1]->zeichen = 34;
  EXPECT_EQ(Speichertext(zustand.Knoten[1]), "12,3,3,4,");
}

TEST_F(Netz, SameStationAsSenderAndReceiverGoesToNodeFiveAndBack) {
  Pakete(1, 1, 2);
  Laufen(600);
  EXPECT_EQ(Ankunftsfolge(1), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(Weg(1, 1), (std::vector<int16_t>{1, 5, 1}));
  EXPECT_EQ(zustand.geliefert[0].schritt, 80);
  EXPECT_TRUE(zustand.einheiten.empty());
}

// Units whose records would index past the node table are not created.
TEST_F(Netz, OutOfRangeStreamsCreateNothing) {
  Pakete(0, 4, 3, 5, 2, 3);
  EXPECT_TRUE(zustand.einheiten.empty());
  Lauf_Beginnen();
  Pakete(1, 9, 3);
  EXPECT_TRUE(zustand.einheiten.empty());
  Laufen(100);
  EXPECT_TRUE(zustand.geliefert.empty());
}

// Every record is owned once: however long the run and wherever it stops,
// the arena holds exactly the units still referenced, and a new run frees
// the old one's.
TEST_F(Netz, EveryLiveRecordIsReferencedAndEveryReferenceIsLive) {
  Pakete(1, 4, 5, 3, 2, 5);
  for (int32_t s = 0; s < 5000; ++s) {
    Modellschritt();
    std::vector<const Nachrec*> erreichbar;
    for (const Nachrec* p = zustand.Unterwegs; p != nullptr; p = p->next) erreichbar.push_back(p);
    for (int16_t i = 1; i <= 9; ++i)
      for (const Nachrec* u : zustand.Knoten[i].speicher) erreichbar.push_back(u);
    std::sort(erreichbar.begin(), erreichbar.end());
    erreichbar.erase(std::unique(erreichbar.begin(), erreichbar.end()), erreichbar.end());
    std::vector<const Nachrec*> besessen;
    for (const auto& p : zustand.einheiten) besessen.push_back(p.get());
    std::sort(besessen.begin(), besessen.end());
    ASSERT_EQ(erreichbar, besessen) << "step " << zustand.schritt;
  }
  Lauf_Beginnen();
  EXPECT_TRUE(zustand.einheiten.empty());
  EXPECT_EQ(zustand.Unterwegs, nullptr);
}

// A backend that only answers the time of day, for the seeding.
class Uhr : public events::NullBackend {
 public:
  explicit Uhr(uint32_t ms) : ms_(ms) {}
  uint32_t TimeOfDayMs() override { return ms_; }

 private:
  uint32_t ms_;
};

TEST_F(Netz, MessagesComeFromDistinctStationsToOtherStations) {
  events::Backend* vorher = events::GetBackend();
  for (uint32_t uhr : {1u, 7u, 4711u, 86399999u}) {
    Uhr b(uhr);
    events::SetBackend(&b);
    for (int16_t anzahl : {1, 3, 4, 9}) {
      Lauf_Aufbauen(true, anzahl, 0, 0, 0, 0, 0, 0);
      std::vector<int16_t> quellen;
      for (int16_t i = 1; i <= 4; ++i) {
        for (const Nachrec* u : zustand.Knoten[i].speicher) {
          quellen.push_back(u->quelle);
          EXPECT_EQ(u->quelle, i);
          EXPECT_NE(u->ziel, u->quelle);
          EXPECT_EQ(u->zeichen, u->ziel);
        }
      }
      EXPECT_EQ(quellen.size(), static_cast<size_t>(std::min<int16_t>(anzahl, 4)));
      std::sort(quellen.begin(), quellen.end());
      EXPECT_EQ(std::unique(quellen.begin(), quellen.end()), quellen.end());
    }
  }
  events::SetBackend(vorher);
}

}  // namespace
