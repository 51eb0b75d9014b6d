// The events of the visualisations, checked against their models' own facts
// in fixed scenarios; the wording once per kind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/netz.h"
#include "visual/sync/rech_syn.h"

namespace {

struct E {
  std::string art;
  uint64_t schritt = 0;
  std::map<std::string, int32_t> z;
  std::string satz;
  int64_t fakt = 0;  // what the test asked the model at the moment of the report
};

class Aufnahme : public Erklaerung::Zuhoerer {
 public:
  std::vector<E> e;
  std::function<int64_t()> fakt;
  void Gemeldet(const Erklaerung::Ereignis& x) override {
    E r{x.art->name, x.schritt, {}, Erklaerung::Satz(x), fakt ? fakt() : 0};
    for (int i = 0; i < x.anzahl; ++i)
      if (x.werte[i].text == nullptr) r.z[x.werte[i].name] = x.werte[i].zahl;
    e.push_back(r);
  }
  std::vector<E> Von(const std::string& art) const {
    std::vector<E> r;
    for (const E& x : e)
      if (x.art == art) r.push_back(x);
    return r;
  }
  // The sentence of the first event of each kind named; every sentence fits the strip.
  void Wortlaut(const std::map<std::string, std::string>& erwartet) const {
    std::map<std::string, std::string> erste;
    for (const E& x : e) {
      erste.emplace(x.art, x.satz);
      EXPECT_LE(Zeichen(x.satz), 78u) << x.satz;
    }
    for (const auto& [art, satz] : erwartet) EXPECT_EQ(erste[art], satz) << art;
  }
  static size_t Zeichen(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
  }
};

class Modelle : public ::testing::Test {
 protected:
  Aufnahme a;
  void SetUp() override {
    session_ = std::make_unique<headless::Session>("wait 100000000\n");
    Grafik::Graf_Auf();
    Vgeschw::zustand.stufe = 11;
    events::RandSeed(7);
    Erklaerung::Anmelden(&a);
  }
  void TearDown() override {
    Erklaerung::Abmelden(&a);
    Erklaerung::LaufBeginnen();
    Rech_Syn::Freigeben();
    Busverf::Signale_Freigeben();
    Vermitt::Lauf_Beginnen();
    Vermitt::zustand.protokoll = false;
    Grafik::Graf_Zu();
    session_.reset();
  }

 private:
  std::unique_ptr<headless::Session> session_;
};

// ---- Message and packet switching ----

// Every event the model records is reported once, in the same step and order,
// with the node where it happened.
void WieDasModell(const Aufnahme& a) {
  using Vermitt::Ereignisart;
  static const std::map<Ereignisart, std::set<std::string>> arten = {
      {Ereignisart::Gesendet, {"gesendet", "erneut"}},
      {Ereignisart::Angenommen, {"gespeichert"}},
      {Ereignisart::Abgewiesen, {"abgewiesen"}},
      {Ereignisart::Quittiert, {"quittiert"}},
      {Ereignisart::Abgeliefert, {"zugestellt", "ueberholt"}}};
  const auto& m = Vermitt::zustand.ereignisse;
  ASSERT_EQ(a.e.size(), m.size());
  for (size_t i = 0; i < m.size(); ++i) {
    EXPECT_TRUE(arten.at(m[i].art).count(a.e[i].art)) << i << " " << a.e[i].art;
    EXPECT_EQ(a.e[i].schritt, static_cast<uint64_t>(m[i].schritt)) << i;
    EXPECT_EQ(a.e[i].z.at("knoten"), m[i].knoten) << i;
  }
}

// One model step per pause, as if the driver paused after every step.
void Schritte(int n) {
  for (int i = 0; i < n; ++i) {
    Vermitt::Modellschritt();
    Vgeschw::Warte_Zeit();
  }
}

TEST_F(Modelle, MessageFromOneToFourIsDeliveredWhenAndWhereTheModelDeliversIt) {
  using namespace Vermitt;
  zustand.Paketmodus = false;
  zustand.protokoll = true;
  Lauf_Beginnen();
  Einheiten_Erzeugen(1, 4, 1, 0, true);  // what Nach_Vermitt makes of one message
  Netz_Initialisieren();
  Erklaerung::LaufBeginnen();
  Schritte(400);

  WieDasModell(a);
  const auto zu = a.Von("zugestellt");
  ASSERT_EQ(zu.size(), 1u);
  ASSERT_EQ(zustand.geliefert.size(), 1u);
  EXPECT_EQ(zu[0].schritt, static_cast<uint64_t>(zustand.geliefert[0].schritt));
  EXPECT_EQ(zu[0].z.at("knoten"), 4);
  EXPECT_EQ(zu[0].z.at("quelle"), 1);
  std::vector<int32_t> weg{1};
  for (const E& x : a.e)
    if (x.art == "gespeichert" || x.art == "zugestellt") weg.push_back(x.z.at("knoten"));
  EXPECT_EQ(weg, (std::vector<int32_t>{1, 5, 9, 8, 4}));  // the shortest route
  a.Wortlaut({{"gesendet", "Station 1 sendet Nachricht 1→4 an Knoten oben links"},
              {"gespeichert", "Knoten oben links speichert Nachricht 1→4 und quittiert"},
              {"quittiert", "Quittung an Station 1: Nachricht 1→4 dort gelöscht"},
              {"zugestellt", "Station 4 erhält Nachricht 1→4 von Station 1"}});
}

// Crossing streams 1 to 4 and 3 to 2: refusals, resending after the time-out,
// and packets that arrive out of order are named as such.
TEST_F(Modelle, CrossingPacketStreamsRefuseResendAndOvertake) {
  using namespace Vermitt;
  zustand.Paketmodus = true;
  zustand.Sender1 = 1;
  zustand.Sender2 = 3;
  zustand.protokoll = true;
  Lauf_Aufbauen(false, 0, 1, 4, 5, 3, 2, 5);
  Erklaerung::LaufBeginnen();
  Schritte(20000);

  WieDasModell(a);
  EXPECT_EQ(zustand.geliefert.size(), 10u);
  const auto ab = a.Von("abgewiesen");
  ASSERT_FALSE(ab.empty());
  EXPECT_EQ(ab[0].schritt, 70u);
  EXPECT_EQ(ab[0].z.at("knoten"), 9);
  EXPECT_FALSE(a.Von("erneut").empty());
  // Out of order exactly where an earlier delivery from the same source had a higher number.
  std::vector<std::string> erwartet, gemeldet;
  const auto& g = zustand.geliefert;
  for (size_t i = 0; i < g.size(); ++i) {
    bool ueberholt = false;
    for (size_t j = 0; j < i; ++j)
      ueberholt |= g[j].station == g[i].station && g[j].quelle == g[i].quelle &&
                   g[j].zeichen > g[i].zeichen;
    erwartet.push_back(ueberholt ? "ueberholt" : "zugestellt");
  }
  for (const E& x : a.e)
    if (x.art == "zugestellt" || x.art == "ueberholt") gemeldet.push_back(x.art);
  EXPECT_EQ(gemeldet, erwartet);
  EXPECT_NE(std::count(erwartet.begin(), erwartet.end(), "ueberholt"), 0);
  a.Wortlaut({{"gesendet", "Station 1 sendet Paket 1 aus Strom 1 an Knoten oben links"},
              {"abgewiesen", "Knoten in der Mitte weist Paket 1 aus Strom 1 ab: Speicher voll"},
              {"erneut", "Zeitablauf: Knoten oben links sendet Paket 1 aus Strom 1 erneut"},
              {"ueberholt", "Station 2 erhält Paket 3 aus Strom 2 von Station 3 außer der Reihe"}});
}

// ---- CSMA/CD and Token-Bus ----

void BusBeginnen(bool csma) {
  using namespace Busverf;
  Signale_Freigeben();
  zustand = Zustand{};
  zustand.Modus_CSMA = csma;
  zustand.Modus_TokenBus = !csma;
  Bus_Initialisieren();
  Stationen_Initialisieren();
  Netzbild_Zeichnen();
  Erklaerung::LaufBeginnen();
}

std::set<int16_t> Sendende() {
  std::set<int16_t> s;
  for (auto* p = Busverf::zustand.Signalliste; p != nullptr; p = p->next) s.insert(p->station);
  return s;
}

TEST_F(Modelle, CsmaCdNamesTheCollidingPairJamOrderAndRetransmission) {
  using namespace Busverf;
  BusBeginnen(true);
  std::vector<std::set<int16_t>> sendend{{}};  // after each step
  std::vector<std::pair<int16_t, int16_t>> paare;
  std::vector<uint64_t> kollisionsschritte;
  std::vector<std::pair<int16_t, int16_t>> reihenfolge;  // Kollision_A, _B after each collision
  for (uint64_t k = 1; k <= 6000; ++k) {
    Sendung_Planen();
    Signale_Bewegen();
    Signalrec *p = nullptr, *r = nullptr;
    if (Kollision_Finden(p, r)) {
      paare.emplace_back(p->station, r->station);
      kollisionsschritte.push_back(k);
    }
    Kollision_Pruefen();
    if (paare.size() > reihenfolge.size())
      reihenfolge.emplace_back(zustand.Kollision_A, zustand.Kollision_B);
    sendend.push_back(Sendende());
    Vgeschw::Warte_Zeit();
  }
  ASSERT_GE(paare.size(), 2u);
  const auto frei = a.Von("frei");
  ASSERT_FALSE(frei.empty());
  EXPECT_EQ(frei[0].schritt, 1u);
  EXPECT_EQ(std::set<int16_t>({static_cast<int16_t>(frei[0].z.at("a")),
                               static_cast<int16_t>(frei[0].z.at("b"))}),
            sendend[1]);
  const auto kol = a.Von("kollision");
  ASSERT_EQ(kol.size(), paare.size());
  for (size_t i = 0; i < kol.size(); ++i) {
    EXPECT_EQ(kol[i].schritt, kollisionsschritte[i]);
    EXPECT_EQ(kol[i].z.at("a"), paare[i].first);
    EXPECT_EQ(kol[i].z.at("b"), paare[i].second);
  }
  // Collision, jam and the order of retransmission follow each other; then
  // the first one retransmits.
  for (size_t i = 0; i + 3 < a.e.size(); ++i) {
    if (a.e[i].art != "kollision") continue;
    EXPECT_EQ(a.e[i + 1].art, "stoersignal");
    EXPECT_EQ(a.e[i + 2].art, "reihenfolge");
    EXPECT_EQ(a.e[i + 2].schritt, a.e[i].schritt);
    EXPECT_EQ(a.e[i + 3].art, "wiederholt");
  }
  const auto bo = a.Von("reihenfolge");
  for (size_t i = 0; i < bo.size(); ++i) {
    EXPECT_EQ(bo[i].z.at("erster"), reihenfolge[i].first);
    EXPECT_EQ(bo[i].z.at("zweiter"), reihenfolge[i].second);
  }
  // A frame is received in the step its station's signal leaves the bus.
  const auto emp = a.Von("empfangen");
  ASSERT_FALSE(emp.empty());
  for (const E& x : emp) {
    const auto s = static_cast<int16_t>(x.z.at("station"));
    EXPECT_TRUE(sendend[x.schritt - 1].count(s)) << x.schritt;
    EXPECT_FALSE(sendend[x.schritt].count(s)) << x.schritt;
  }
  a.Wortlaut({{"frei", "Bus frei: DEE 1 und DEE 2 beginnen zu senden"},
              {"kollision", "Kollision zwischen DEE 1 und DEE 2"},
              {"stoersignal", "Störsignal: DEE 1 und DEE 2 brechen ab"},
              {"reihenfolge",
               "DEE 1 sendet als Erste, sobald der Bus frei ist; DEE 2 danach mit Chance 1/3"},
              {"wiederholt", "DEE 1 wiederholt die Sendung"}});
  for (const std::string art : {"belegt", "empfangen"}) EXPECT_FALSE(a.Von(art).empty()) << art;
  EXPECT_NE(a.Von("belegt")[0].satz.find("hört den Bus belegt und wartet"), std::string::npos);
  EXPECT_EQ(emp[0].satz,
            "Rahmen von DEE " + std::to_string(emp[0].z.at("station")) +
                " von allen Stationen empfangen");
}

TEST_F(Modelle, TokenBusPassesTheTokenAroundTheLogicalRingAndTheHolderSends) {
  using namespace Busverf;
  BusBeginnen(false);
  a.fakt = [] { return Tokenhalter() * 1000 + zustand.Stationen[Tokenhalter()].wartend; };
  for (int k = 1; k <= 20000; ++k) {
    TokenBus_Schritt();
    Signale_Bewegen();
    Vgeschw::Warte_Zeit();
  }
  ASSERT_FALSE(a.e.empty());
  EXPECT_EQ(a.e[0].art, "sendet");
  EXPECT_EQ(a.e[0].z.at("station"), 1);
  EXPECT_EQ(a.e[0].z.at("einheiten"), 20);
  const auto token = a.Von("token");
  ASSERT_GE(token.size(), 5u);
  int32_t halter = 1;
  for (const E& t : token) {
    EXPECT_EQ(t.z.at("von"), halter);
    EXPECT_EQ(t.z.at("nach"), zustand.Nachfolger[halter]);
    halter = t.z.at("nach");
  }
  // Whoever sends, has nothing, or finishes is the token holder; it sends what waits.
  for (const E& x : a.e) {
    if (x.art == "token") continue;
    if (x.art == "erreicht") {  // the holder's frame reaches another station
      EXPECT_EQ(x.fakt / 1000, x.z.at("sender")) << x.schritt;
      EXPECT_NE(x.z.at("station"), x.z.at("sender")) << x.schritt;
      continue;
    }
    EXPECT_EQ(x.fakt / 1000, x.z.at("station")) << x.art << " " << x.schritt;
    if (x.art == "sendet") {
      EXPECT_EQ(x.fakt % 1000, x.z.at("einheiten"));
    }
  }
  a.Wortlaut({{"sendet", "DEE 1 hat das Token und sendet 20 Einheiten"},
              {"empfangen", "Rahmen von DEE 1 von allen Stationen empfangen"},
              {"token", "Token geht von DEE 1 an DEE 3"}});

  // A quiet bus: the token reaches station 3, which has nothing to send.
  a.e.clear();
  BusBeginnen(false);
  zustand.gestartet = true;
  TokenBus_Schritt();
  ASSERT_EQ(a.e.size(), 2u);
  EXPECT_EQ(a.e[1].art, "nichts");
  EXPECT_EQ(a.e[1].satz, "DEE 3 hat nichts zu senden");
  EXPECT_EQ(Tokenhalter(), 3);
}

// ---- Asynchron and unequal clocks ----

// Runs from the latched F2 until the frame is sent and the line idle again,
// and on until the receiver has taken the stop bit; the step of the
// receiver's start edge.
uint64_t EinZeichen(const std::function<void()>& nachStart = {}) {
  using namespace Rech_Syn;
  zustand.aktion = 1;
  bool imRahmen = false;
  uint64_t kante = 0;
  for (int i = 0; i < 5000; ++i) {
    const bool scharf = zustand.scharf;
    const Phase vorher = zustand.phase;
    EXPECT_TRUE(AsynchronTakt());
    if (scharf && !zustand.scharf) kante = Erklaerung::Schritt();
    if (vorher == Phase::leerlauf && zustand.phase == Phase::senden && nachStart) nachStart();
    if (zustand.phase != Phase::leerlauf) imRahmen = true;
    if (imRahmen && zustand.phase == Phase::leerlauf) {
      zustand.aktion = 0;  // no further frame
      for (int16_t j = 0; j <= zustand.P + 1; ++j) EXPECT_TRUE(AsynchronTakt());
      return kante;
    }
  }
  ADD_FAILURE() << "the frame did not end";
  return kante;
}

TEST_F(Modelle, AsynchronReportsStartEachDataBitParityAndStop) {
  using namespace Rech_Syn;
  Freigeben();
  zustand = Zustand{};
  AsynchronAufbau(11, 12, 17, 18);  // 9600 E 8,1
  Erklaerung::LaufBeginnen();
  const uint64_t kante = EinZeichen();
  std::vector<std::string> arten;
  for (const E& x : a.e) arten.push_back(x.art);
  EXPECT_EQ(arten, (std::vector<std::string>{"startbit", "start", "datenbit", "datenbit",
                                             "datenbit", "datenbit", "datenbit", "datenbit",
                                             "datenbit", "datenbit", "paritaet", "stoppbit"}));
  const auto start = a.Von("start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].schritt, kante);
  const auto bits = a.Von("datenbit");
  ASSERT_EQ(bits.size(), 8u);
  int32_t einsen = 0;
  for (int k = 1; k <= 8; ++k) {
    // The receiver, one step slower per bit, samples 12 steps apart from the edge.
    EXPECT_EQ(bits[k - 1].schritt, kante + 12u * k) << k;
    EXPECT_EQ(bits[k - 1].z.at("k"), k);
    EXPECT_EQ(bits[k - 1].z.at("wert"), zustand.rahmen[k].Wert) << k;
    einsen += zustand.rahmen[k].Wert;
  }
  const auto par = a.Von("paritaet");
  ASSERT_EQ(par.size(), 1u);
  EXPECT_EQ(par[0].schritt, kante + 108u);
  EXPECT_EQ(par[0].z.at("wert"), zustand.rahmen[9].Wert);
  EXPECT_EQ(par[0].z.at("einsen"), einsen);
  a.Wortlaut(
      {{"startbit", "Sender beginnt ein Zeichen mit dem Startbit 0"},
       {"start", "Empfänger erkennt das Startbit und synchronisiert seinen Takt"},
       {"datenbit", "Datenbit 1 abgetastet: " + std::to_string(zustand.rahmen[1].Wert)},
       {"paritaet",
        "Paritätsbit " + std::to_string(zustand.rahmen[9].Wert) + ": " + std::to_string(einsen) +
            " Einsen in den Daten + " + std::to_string(zustand.rahmen[9].Wert) + " = " +
            std::to_string(einsen + zustand.rahmen[9].Wert) + ", gerade Parität stimmt"},
       {"stoppbit", "Stoppbit erkannt: Zeichen vollständig empfangen"}});

  // A parity bit flipped on its way is a parity error.
  a.e.clear();
  EinZeichen([] { zustand.rahmen[9].Wert = static_cast<uint8_t>(1 - zustand.rahmen[9].Wert); });
  const auto fehler = a.Von("paritaetsfehler");
  ASSERT_EQ(fehler.size(), 1u);
  EXPECT_TRUE(a.Von("paritaet").empty());
  const int32_t w = fehler[0].z.at("wert"), n = fehler[0].z.at("einsen");
  EXPECT_EQ(fehler[0].z.at("gesamt"), n + w);
  EXPECT_EQ((n + w) % 2, 1);  // even parity broken
  EXPECT_EQ(fehler[0].satz, "Paritätsbit " + std::to_string(w) + ": " + std::to_string(n) +
                                " Einsen in den Daten + " + std::to_string(w) + " = " +
                                std::to_string(n + w) + ", Fehler: nicht gerade");
}

// With the alternating sender, the bit in the channel has a number; a sample
// that takes the same number again is reported as doubled, one that skips a
// number as a lost bit, any other as a plain sample.
TEST_F(Modelle, UnequalClocksReportBitsTakenTwiceOrLost) {
  using namespace Rech_Syn;
  struct Fall {
    int16_t k;
    const char* art;
    const char* satz;
  };
  for (const Fall& f : {Fall{2, "verloren", "Ein Bit verloren: der Empfänger taktet zu langsam"},
                        Fall{10, "doppelt", "doppelt gelesen: der Empfänger taktet zu schnell"}}) {
    SCOPED_TRACE(f.k);
    a.e.clear();
    Freigeben();
    zustand = Zustand{};
    OhnesynchronAufbau(f.k);
    Erklaerung::LaufBeginnen();
    int kanalbit = 0;
    int letztes = -1;
    std::vector<std::string> erwartet;
    for (int t = 0; t < 3000; ++t) {
      const Kanalwert vorher = zustand.kanal;
      ASSERT_TRUE(OhnesynchronTakt());
      if (zustand.kanal != vorher) ++kanalbit;
      if (zustand.empfaenger->Zaehler != 1 || !zustand.kanal.Datenbit) continue;
      const int d = letztes < 0 ? 1 : kanalbit - letztes;
      erwartet.push_back(d == 1 ? "abgetastet" : d == 0 ? "doppelt" : "verloren");
      letztes = kanalbit;
    }
    std::vector<std::string> gemeldet;
    int bits = 0;  // every bit that reaches the receiver is reported
    for (const E& x : a.e)
      if (x.art == "bit")
        ++bits;
      else
        gemeldet.push_back(x.art);
    EXPECT_EQ(gemeldet, erwartet);
    EXPECT_EQ(bits, kanalbit);
    const auto besondere = a.Von(f.art);
    ASSERT_GT(besondere.size(), 5u);
    EXPECT_NE(besondere[0].satz.find(f.satz), std::string::npos) << besondere[0].satz;
    EXPECT_EQ(a.Von("abgetastet")[0].satz.rfind("Empfänger tastet ab: ", 0), 0u);
  }
}

// ---- Synchron ----

// A frame of random data: the start flag, every stuffed bit after five equal
// bits, every resynchronisation on a change, the stop flag and the end, each
// in the step where the model does it.
TEST_F(Modelle, SynchronReportsFlagsStuffedBitsAndResynchronisation) {
  using namespace Rech_Syn;
  SynchronAufbau();
  Erklaerung::LaufBeginnen();
  zustand.aktion = 1;  // F2: the start flag
  std::map<std::string, std::vector<uint64_t>> schritte;  // what the model did, by kind
  std::vector<Bit> gesendet;
  for (int t = 0; t < 6000 && zustand.phase != Phase::ende; ++t) {
    const Phase vorher = zustand.phase;
    const bool neu = vorher == Phase::daten && zustand.neuesBit;
    const Kanalwert kanal = zustand.kanal;
    const uint64_t davor = Erklaerung::Schritt();  // a new bit is chosen before the step's pause
    if (vorher == Phase::daten && t > 2500) zustand.aktion = 3;  // F4: the stop flag
    ASSERT_TRUE(SynchronTakt());
    const uint64_t jetzt = Erklaerung::Schritt();
    const bool zieht = vorher == Phase::startflagge || vorher == Phase::daten ||
                       vorher == Phase::stoppflagge;
    // The receiver resynchronises on every change of what reaches it; the
    // sentence says whether the level changed or only the kind of bit.
    if (zieht && zustand.kanal != kanal) {
      schritte[zustand.kanal.Wert != kanal.Wert ? "nachsynchronisiert" : "bitgrenze"].push_back(
          jetzt);
      EXPECT_EQ(zustand.empfaenger->Zaehler, 1);
    }
    if (neu) {
      gesendet.push_back(zustand.bit);
      schritte[zustand.bit.Datenbit ? "datenbit" : "stopfbit"].push_back(davor);
    }
    if (vorher != zustand.phase) {
      if (zustand.phase == Phase::startflagge) schritte["startflagge"].push_back(jetzt);
      if (zustand.phase == Phase::stoppflagge) schritte["stoppflagge"].push_back(jetzt);
      if (zustand.phase == Phase::ende) schritte["ende"].push_back(jetzt);
    }
  }
  ASSERT_EQ(zustand.phase, Phase::ende);
  ASSERT_FALSE(schritte["stopfbit"].empty());
  std::map<std::string, std::vector<uint64_t>> gemeldet;
  for (const E& x : a.e) gemeldet[x.art].push_back(x.schritt);
  EXPECT_EQ(gemeldet, schritte);
  // A stuffed bit follows five equal bits and is their opposite.
  size_t k = 0;
  for (size_t i = 0; i < gesendet.size(); ++i) {
    if (gesendet[i].Datenbit) continue;
    ASSERT_GE(i, 5u);
    for (size_t j = i - 5; j < i; ++j) EXPECT_EQ(gesendet[j].Wert, 1 - gesendet[i].Wert) << i;
    EXPECT_EQ(a.Von("stopfbit")[k++].z.at("wert"), gesendet[i].Wert);
  }
  a.Wortlaut(
      {{"startflagge", "Sender beginnt mit der Startflagge 01111110"},
       {"stopfbit", "Nach fünf gleichen Bits fügt der Sender das Stopfbit " +
                        std::to_string(a.Von("stopfbit")[0].z.at("wert")) + " ein"},
       {"nachsynchronisiert", "Wechsel auf der Leitung: Empfänger synchronisiert seinen Takt"},
       {"bitgrenze", "Datenbit nach der Startflagge: Empfänger synchronisiert seinen Takt"},
       {"stoppflagge", "Sender schließt mit der Stoppflagge 01111110"},
       {"ende", "Übertragung beendet: die Leitung ist wieder frei"}});
}

// ---- Multiplexing ----

// The same messages on both halves, first in first out: the k-th new pair is
// the k-th served channel, the k-th demultiplexed and the k-th delivered on
// each side; what is still on its way is what the lists hold.
TEST_F(Modelle, MultiplexingServesTheSendersChannelAndDeliversEachMessageOnBothSides) {
  using namespace MULTIPLEXING;
  Multi_Initialisieren();
  Erklaerung::LaufBeginnen();
  for (int schritt = 0; schritt < 60; ++schritt) {
    Vgeschw::Warte_Zeit();
    Neues_Paar();
    for (int i = 0; i < 12; ++i) Nachrichten_Bewegen();
  }
  const auto neu = a.Von("neu"), kanal = a.Von("multiplexer"), demux = a.Von("demultiplexer");
  std::vector<E> direkt, gemeinsam;
  for (const E& x : a.Von("zugestellt"))
    (x.satz.find("direkte") != std::string::npos ? direkt : gemeinsam).push_back(x);
  ASSERT_EQ(neu.size(), 60u);
  EXPECT_EQ(neu[0].schritt, 2u);  // the first pair comes after the first pause
  ASSERT_GT(gemeinsam.size(), 40u);
  EXPECT_EQ(static_cast<size_t>(Anzahl(zustand.Liste_direkt)), neu.size() - direkt.size());
  EXPECT_EQ(static_cast<size_t>(Anzahl(zustand.Liste_gebuendelt)), neu.size() - gemeinsam.size());
  for (size_t k = 0; k < gemeinsam.size(); ++k) {
    SCOPED_TRACE(k);
    const int32_t sender = neu[k].z.at("sender"), empfaenger = neu[k].z.at("empfaenger");
    EXPECT_TRUE(sender >= 1 && sender <= 3 && empfaenger >= 4 && empfaenger <= 6);
    EXPECT_EQ(kanal[k].z.at("sender"), sender);
    EXPECT_EQ(demux[k].z.at("ziel"), empfaenger);
    EXPECT_EQ(direkt[k].z.at("ziel"), empfaenger);
    EXPECT_EQ(gemeinsam[k].z.at("ziel"), empfaenger);
    EXPECT_LT(neu[k].schritt, kanal[k].schritt);
    EXPECT_LT(kanal[k].schritt, demux[k].schritt);
    EXPECT_LE(demux[k].schritt, gemeinsam[k].schritt);
  }
  a.Wortlaut(
      {{"neu", "DEE " + std::to_string(neu[0].z.at("sender")) + " schickt eine Nachricht an DEE " +
                   std::to_string(neu[0].z.at("empfaenger"))},
       {"multiplexer", "Multiplexer schickt die Nachricht von DEE " +
                           std::to_string(kanal[0].z.at("sender")) +
                           " über die gemeinsame Leitung"},
       {"demultiplexer", "Demultiplexer gibt die Nachricht an DEE " +
                             std::to_string(demux[0].z.at("ziel")) + " weiter"}});
  EXPECT_EQ(direkt[0].satz, "DEE " + std::to_string(direkt[0].z.at("ziel")) +
                                " erhält die Nachricht über die direkte Leitung");
  Listen_Freigeben();
}

// ---- Token-Ring ----

// The token passes stations 1 and 2 with nothing to send; station 3 takes
// it and sends its frame; the stations copy it where the frame passes their
// tap, in the model's order; the frame comes back to the sender, which takes
// it off the ring and frees the token.
TEST_F(Modelle, TokenRingTokenCopiesRemovalAndFreeToken) {
  using namespace Busverf;
  Signale_Freigeben();
  zustand = Zustand{};
  zustand.Modus_Ring = true;
  Stationen_Initialisieren();
  Netzbild_Zeichnen();
  zustand.Stationen[3].wartend = 40;
  zustand.Winkel = 90;
  a.fakt = [] { return static_cast<int64_t>(zustand.rahmen.w) * 1000 + zustand.rahmen.j; };
  std::vector<int16_t> folge;
  int16_t sender = 0;
  for (int t = 0; t < 400 && folge.empty(); ++t) {
    Token_Kreisen();
    Vgeschw::Warte_Zeit();
    Ring_Pruefen();
    if (zustand.rahmen.sender != 0) {
      sender = zustand.rahmen.sender;
      folge.assign(zustand.rahmen.kopie_folge, zustand.rahmen.kopie_folge + zustand.rahmen.kopien);
    }
  }
  ASSERT_EQ(sender, 3);
  ASSERT_EQ(folge, (std::vector<int16_t>{4, 1, 2, 3}));
  std::vector<std::string> arten;
  for (const E& x : a.e) arten.push_back(x.art);
  // The free token passes stations 1 and 2, which have nothing to send.
  EXPECT_EQ(arten, (std::vector<std::string>{"vorbei", "vorbei", "token", "kopiert", "kopiert",
                                             "kopiert", "zurueck", "entfernt", "frei"}));
  EXPECT_EQ(a.e[0].z.at("station"), 1);
  EXPECT_EQ(a.e[1].z.at("station"), 2);
  EXPECT_EQ(a.e[1].z.at("einheiten"), 0);
  EXPECT_EQ(a.e[2].z.at("station"), 3);
  EXPECT_EQ(a.e[2].z.at("einheiten"), 40);
  const auto kopiert = a.Von("kopiert");
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(kopiert[k].z.at("station"), folge[k]);
    EXPECT_EQ(kopiert[k].z.at("sender"), 3);
    // Reported where the frame's head stands at the station's tap.
    EXPECT_EQ(kopiert[k].fakt / 1000, Pruefwinkel(folge[k]));
  }
  EXPECT_EQ(a.Von("zurueck")[0].fakt % 1000, 180);  // the head has come round
  for (size_t i = 1; i < a.e.size(); ++i) EXPECT_LE(a.e[i - 1].schritt, a.e[i].schritt);
  EXPECT_LT(a.e.front().schritt, a.e.back().schritt);
  a.Wortlaut({{"vorbei", "DEE 1 lässt das Token vorbei: 0 Einheiten sind weniger als 35"},
              {"token", "DEE 3 nimmt das freie Token und sendet 40 Einheiten"},
              {"kopiert", "DEE 4 kopiert den Rahmen von DEE 3"},
              {"zurueck", "Der Rahmen ist zurück bei DEE 3: sie nimmt ihn vom Ring"},
              {"entfernt", "DEE 3 hat ihren Rahmen ganz vom Ring genommen"},
              {"frei", "DEE 3 gibt das Token wieder frei"}});
}

}  // namespace
