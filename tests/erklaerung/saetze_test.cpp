// Each kind of sentence against the model at the step it is reported, over
// the settings where a wrong sentence once stood, in German and in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "platform/text/text.h"
#include "sprache/sprache.h"
#include "support/module.h"
#include "support/support.h"
#include "visual/conversion/dauadu.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/netz.h"
#include "visual/sync/rech_syn.h"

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

size_t Zeichen(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

class Mitschrift : public Erklaerung::Zuhoerer {
 public:
  std::vector<Bericht> e;
  // Called as each event is reported, with the model as it stands then.
  std::function<void(const Bericht&)> jetzt;
  void Gemeldet(const Erklaerung::Ereignis& x) override {
    Bericht g{x.art->name, x.schritt, x.modellschritt, {}, Erklaerung::Satz(x), {}};
    for (int i = 0; i < x.anzahl; ++i)
      if (x.werte[i].text == nullptr) g.zahl[x.werte[i].name] = x.werte[i].zahl;
    Sprache::Setze(Sprache::Kennung::En);
    text::SetTranslator(Uebersetzt);
    g.en = Erklaerung::Satz(x);
    text::SetTranslator(nullptr);
    Sprache::Setze(Sprache::Kennung::De);
    // Every sentence fits the strip's 78 characters, in both languages.
    EXPECT_LE(Zeichen(g.de), 78u) << g.de;
    EXPECT_LE(Zeichen(g.en), 78u) << g.en;
    if (jetzt) jetzt(g);
    e.push_back(std::move(g));
  }
};

class Saetze : public ::testing::Test {
 protected:
  Mitschrift m;
  void SetUp() override {
    testsupport::ResetModules();
    text::SetTranslator(nullptr);
    Erklaerung::Anmelden(&m);
  }
  void TearDown() override {
    Erklaerung::Abmelden(&m);
    Erklaerung::LaufBeginnen();
    Vermitt::Lauf_Beginnen();
    Vermitt::zustand.protokoll = false;
    Busverf::Signale_Freigeben();
    Rech_Syn::Freigeben();
    Sprache::Zuruecksetzen();
    testsupport::ResetModules();
  }
  // f in a headless run of the script, on the screen with the menus up, at
  // the usual speed level.
  void Lauf(const std::string& skript, uint32_t seed, const std::function<void()>& f) {
    m.e.clear();
    headless::Session sitzung(skript, ".", seed);
    Grafik::Graf_Auf();
    Menue::Init_menue();
    Vgeschw::Init_Zeit();
    Erklaerung::LaufBeginnen();
    try {
      f();
    } catch (const std::exception& x) {
      ADD_FAILURE() << "the run threw: " << x.what();
    } catch (...) {
      ADD_FAILURE() << "the run threw after " << m.e.size() << " events, the last "
                    << (m.e.empty() ? "" : m.e.back().de) << " in picture "
                    << (m.e.empty() ? 0 : m.e.back().schritt);
    }
    Menue::Ende_menue();
    Grafik::Graf_Zu();
  }
  // The model alone, one pause per step at the top speed level.
  void Modell(const std::function<void()>& f) {
    headless::Session sitzung("wait 100000000\n");
    Grafik::Graf_Auf();
    Vgeschw::zustand.stufe = 11;
    f();
    Grafik::Graf_Zu();
  }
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
const char* const OrtEn[] = {"",
                             "DTE 1",
                             "DTE 2",
                             "DTE 3",
                             "DTE 4",
                             "the top left node",
                             "the top right node",
                             "the bottom left node",
                             "the bottom right node",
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
  int inDerReihe = 0,
      inDerReiheBeiGleicherQuelle = 0;  // in order, though the source had sent higher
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
  std::map<int16_t, Einheit> offen;  // node: the unit it waits to have acknowledged
  std::map<std::tuple<int, int, int>, int>
      hoechste;  // (station, source, stream): highest delivered
  std::map<std::pair<int, int>, int>
      hoechsteQuelle;  // (station, source): the same over both streams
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
        EXPECT_EQ(g.de,
                  ort + " erhält " + NameDe(Von(x)) + von + (ueberholt ? " außer der Reihe" : ""));
        EXPECT_EQ(g.en, place + " receives " + NameEn(Von(x)) + from +
                            (ueberholt ? " out of order" : ""));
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
  Modell([&] {
    for (int16_t s = 1; s <= 4 && !HasFailure(); ++s)
      for (int16_t e = 1; e <= 4 && !HasFailure(); ++e)
        for (int16_t p1 = 1; p1 <= 5 && !HasFailure(); ++p1)
          for (int16_t p2 = 2; p2 <= 5 && !HasFailure(); ++p2)
            Vermittlung(false, 0, s, e, p1, s, e, p2, m, z);
  });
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
  int erneutBeiPaketen = 0;
  Modell([&] {
    for (int16_t s1 = 1; s1 <= 4 && !HasFailure(); ++s1)
      for (int16_t e1 = 1; e1 <= 4 && !HasFailure(); ++e1)
        for (int16_t p1 = 1; p1 <= 5 && !HasFailure(); ++p1)
          for (int16_t s2 = 0; s2 <= 4 && !HasFailure(); ++s2)
            for (int16_t e2 = 1; e2 <= (s2 == 0 ? 1 : 4) && !HasFailure(); ++e2)
              for (int16_t p2 = 1; p2 <= (s2 == 0 ? 1 : 5) && !HasFailure(); ++p2)
                Vermittlung(false, 0, s1, e1, p1, s2, s2 == 0 ? 0 : e2, s2 == 0 ? 0 : p2, m, z);
    erneutBeiPaketen = z.erneut;
    for (uint32_t seed = 1; seed <= 300 && !HasFailure(); ++seed)
      for (int16_t n = 1; n <= 4 && !HasFailure(); ++n) {
        events::RandSeed(seed);
        Vermittlung(true, n, 0, 0, 0, 0, 0, 0, m, z);
      }
  });
  EXPECT_GT(z.erneutBeiErstemVersuch, 0);
  EXPECT_GT(z.ueberholt, 0);
  EXPECT_GT(z.erneut, erneutBeiPaketen);  // messages are refused and resent too
}

// ---- Pictures ----

// Whether the virtual rectangle shows a pixel of that colour.
bool Zeigt(Grafik::Farbtyp farbe, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const uint16_t f = Grafik::Geraetefarbe(farbe);
  for (int16_t y = Grafik::SkaliereY(y1); y <= Grafik::SkaliereY(y2); ++y)
    for (int16_t x = Grafik::SkaliereX(x1); x <= Grafik::SkaliereX(x2); ++x)
      if (bgi::GetPixel(x, y) == f) return true;
  return false;
}

std::string Zahl(int32_t n) { return std::to_string(n); }

// ---- CSMA/CD ----

// Ten runs as the program runs them (five bus steps a picture): who waits,
// and whether the picture shows the bus busy yet; the colliding pair, the
// jam of just those two, the order afterwards, the second station's chance
// taken or lapsed.
TEST_F(Saetze, CsmaCdSaysWhoWaitsCollidesAndGetsTheBusAfterwards) {
  using namespace Busverf;
  std::map<std::string, int> anzahl;
  for (uint32_t seed = 1; seed <= 10 && !HasFailure(); ++seed) {
    SCOPED_TRACE(seed);
    std::set<int32_t> paar;
    int32_t erster = 0, zweiter = 0;
    m.jetzt = [&](const Bericht& g) {
      SCOPED_TRACE(g.de);
      ++anzahl[g.art];
      EXPECT_EQ(g.modellschritt, zustand.takt);
      const int32_t st = g.Z("station");
      const std::string a = Zahl(g.Z("a")), b = Zahl(g.Z("b"));
      if (g.art == "belegt" || g.art == "wartet") {
        EXPECT_FALSE(Station_Sendet(static_cast<int16_t>(st)));
        EXPECT_NE(zustand.Signalliste, nullptr);
        EXPECT_EQ(zustand.Stationen[st].wartend, 5);
        // What the picture shows: the band on the bus, or only on a drop line.
        const bool bus = Zeigt(Grafik::weiss, BusLinks, BusOben, BusRechts, BusUnten);
        EXPECT_EQ(g.art == "belegt", bus);
        EXPECT_TRUE(bus || Zeigt(Grafik::weiss, BusLinks, 401, BusRechts, BusOben - 1));
        if (g.art == "belegt") {
          EXPECT_EQ(g.de, "DEE " + Zahl(st) + " hat Daten, hört den Bus belegt und wartet");
          EXPECT_EQ(g.en, "DTE " + Zahl(st) + " has data, senses the bus busy and waits");
        } else {
          EXPECT_EQ(g.de, "DEE " + Zahl(st) + " hat Daten und wartet, solange gesendet wird");
          EXPECT_EQ(g.en,
                    "DTE " + Zahl(st) + " has data and waits while a transmission is under way");
        }
      } else if (g.art == "frei") {
        EXPECT_EQ(zustand.Signalliste, nullptr);
        EXPECT_FALSE(zustand.nach_Kollision);
        EXPECT_EQ(g.de, "Bus frei: DEE " + a + " und DEE " + b + " beginnen zu senden");
        EXPECT_EQ(g.en, "Bus free: DTE " + a + " and DTE " + b + " begin to send");
      } else if (g.art == "kollision") {
        Signalrec *p = nullptr, *r = nullptr;
        ASSERT_TRUE(Kollision_Finden(p, r));
        EXPECT_EQ(p->station, g.Z("a"));
        EXPECT_EQ(r->station, g.Z("b"));
        std::set<int32_t> sendend;
        for (Signalrec* x = zustand.Signalliste; x != nullptr; x = x->next)
          sendend.insert(x->station);
        paar = {g.Z("a"), g.Z("b")};
        EXPECT_EQ(sendend, paar);  // only the two were sending
        EXPECT_EQ(g.de, "Kollision zwischen DEE " + a + " und DEE " + b);
        EXPECT_EQ(g.en, "Collision between DTE " + a + " and DTE " + b);
      } else if (g.art == "stoersignal") {
        EXPECT_EQ(zustand.Signalliste, nullptr);
        EXPECT_EQ(std::set<int32_t>({g.Z("a"), g.Z("b")}), paar);
        EXPECT_EQ(g.de, "Störsignal: DEE " + a + " und DEE " + b + " brechen ab");
        EXPECT_EQ(g.en, "Jam signal: DTE " + a + " and DTE " + b + " stop sending");
      } else if (g.art == "reihenfolge") {
        erster = g.Z("erster");
        zweiter = g.Z("zweiter");
        EXPECT_EQ(std::set<int32_t>({erster, zweiter}), paar);
        EXPECT_TRUE(zustand.nach_Kollision);
        EXPECT_EQ(g.de, "DEE " + Zahl(erster) + " sendet als Erste, sobald der Bus frei ist; DEE " +
                            Zahl(zweiter) + " danach mit Chance 1/3");
        EXPECT_EQ(g.en, "DTE " + Zahl(erster) + " sends first once the bus is free; then DTE " +
                            Zahl(zweiter) + " with a chance of 1/3");
      } else if (g.art == "wiederholt") {
        // The bus is silent; the first of the pair, then perhaps the second.
        EXPECT_EQ(zustand.Signalliste, nullptr);
        EXPECT_TRUE(st == erster || st == zweiter);
        // The second sends on the draw 1 with data waiting; the draw is in the event.
        if (st == zweiter) {
          EXPECT_EQ(g.Z("los"), 1);
          EXPECT_GT(g.Z("wartend"), 0);
          zweiter = 0;
        }
        EXPECT_EQ(g.de, "DEE " + Zahl(st) + " wiederholt die Sendung");
        EXPECT_EQ(g.en, "DTE " + Zahl(st) + " retransmits its frame");
      } else if (g.art == "verfallen") {
        // After the first one's frame, the second's chance: the bus stays silent.
        EXPECT_EQ(st, zweiter);
        EXPECT_EQ(zustand.Signalliste, nullptr);
        EXPECT_FALSE(zustand.nach_Kollision);
        // Its draw of 0, 1, 2 was not 1, or it had nothing left to send.
        EXPECT_TRUE(g.Z("los") == 0 || g.Z("los") == 2 || g.Z("wartend") <= 0) << g.Z("los");
        EXPECT_EQ(g.Z("wartend"), zustand.Stationen[st].wartend);
        zweiter = 0;
        EXPECT_EQ(g.de,
                  "DEE " + Zahl(st) + " bekommt den Bus nicht: ihre Chance von 1/3 ist verfallen");
        EXPECT_EQ(g.en, "DTE " + Zahl(st) + " does not get the bus: its chance of 1/3 has lapsed");
      } else if (g.art == "empfangen") {
        EXPECT_FALSE(Station_Sendet(static_cast<int16_t>(st)));
        EXPECT_EQ(g.en, "Frame of DTE " + Zahl(st) + " received by all DTEs");
      } else if (g.art == "erreicht") {
        // The sender's front has just come up another station's drop line.
        const int32_t sender = g.Z("sender");
        EXPECT_NE(st, sender);
        EXPECT_TRUE(Station_Sendet(static_cast<int16_t>(sender)));
        EXPECT_EQ(g.de, "Das Signal von DEE " + Zahl(sender) + " erreicht DEE " + Zahl(st));
        EXPECT_EQ(g.en, "The signal of DTE " + Zahl(sender) + " reaches DTE " + Zahl(st));
      } else {
        ADD_FAILURE() << "unknown kind " << g.art;
      }
    };
    Lauf("wait 1000000\nkey Esc\nwait 5000\n", seed, [] { SteuerCSMA_CD(); });
  }
  m.jetzt = nullptr;
  for (const char* art : {"belegt", "wartet", "frei", "kollision", "stoersignal", "reihenfolge",
                          "wiederholt", "verfallen", "empfangen", "erreicht"})
    EXPECT_GT(anzahl[art], 0) << art;
}

// ---- Token-Ring ----

// The share of the ring, away from the four connection lines, that shows no
// frame (no white or red pixel near it).
double RingFrei() {
  int frei = 0, alle = 0;
  for (int grad = 0; grad < 360; ++grad) {
    if (grad % 90 < 12 || grad % 90 > 78) continue;
    const double w = grad * 3.14159265358979 / 180;
    const int32_t x = 500 + static_cast<int32_t>(std::lround(105 * std::cos(w)));
    const int32_t y = 450 - static_cast<int32_t>(std::lround(105 * std::sin(w)));
    ++alle;
    if (!Zeigt(Grafik::weiss, x - 4, y - 4, x + 4, y + 4) &&
        !Zeigt(Grafik::rot, x - 4, y - 4, x + 4, y + 4))
      ++frei;
  }
  return static_cast<double>(frei) / alle;
}

// Runs as the program runs them: a sentence from the first picture on and
// at every station the token passes; the token taken as it leaves the ring;
// copies at the other stations' taps; the sender sees its frame come back
// and has taken it off the ring once the picture shows the ring clear.
TEST_F(Saetze, TokenRingSpeaksFromItsStartAndTheSenderTakesItsFrameOffTheRing) {
  using namespace Busverf;
  std::map<std::string, int> anzahl;
  for (uint32_t seed = 1; seed <= 3 && !HasFailure(); ++seed) {
    SCOPED_TRACE(seed);
    int32_t sender = 0;
    uint64_t letzter = 0, luecke = 0;
    m.jetzt = [&](const Bericht& g) {
      SCOPED_TRACE(g.de);
      ++anzahl[g.art];
      if (m.e.empty()) {
        EXPECT_EQ(g.art, "kreist");
        EXPECT_EQ(g.schritt, 1u);
      }
      if (anzahl["token"] == 0) luecke = std::max(luecke, g.schritt - letzter);
      letzter = g.schritt;
      const int32_t st = g.Z("station");
      const std::string n = Zahl(st), e = Zahl(g.Z("einheiten"));
      if (g.art == "kreist") {
        EXPECT_EQ(g.en, "The free token circles; a DTE with at least 35 units takes it");
      } else if (g.art == "vorbei") {
        EXPECT_EQ(zustand.Winkel, Pruefwinkel(static_cast<int16_t>(st)));
        EXPECT_LT(zustand.Stationen[st].wartend, 35);
        // A sender's count may have run below zero: it holds nothing.
        EXPECT_EQ(g.Z("einheiten"), std::max<int32_t>(zustand.Stationen[st].wartend, 0));
        EXPECT_GE(g.Z("einheiten"), 0);
        EXPECT_EQ(g.de,
                  "DEE " + n + " lässt das Token vorbei: " + e + " Einheiten sind weniger als 35");
        EXPECT_EQ(g.en, "DTE " + n + " lets the token pass: " + e + " units are fewer than 35");
      } else if (g.art == "token") {
        // Reported as the token leaves the ring, before it reaches the station.
        EXPECT_EQ(zustand.Winkel, Pruefwinkel(static_cast<int16_t>(st)));
        EXPECT_GE(zustand.Stationen[st].wartend, 35);
        EXPECT_EQ(g.Z("einheiten"), zustand.Stationen[st].wartend);
        EXPECT_FALSE(zustand.Stationen[st].token);
        sender = st;
        EXPECT_EQ(g.en, "DTE " + n + " takes the free token and sends " + e + " units");
      } else if (g.art == "kopiert") {
        EXPECT_NE(st, sender);
        EXPECT_EQ(g.Z("sender"), sender);
        EXPECT_EQ(zustand.rahmen.w, Pruefwinkel(static_cast<int16_t>(st)));
        EXPECT_EQ(g.en, "DTE " + n + " copies the frame from DTE " + Zahl(sender));
      } else if (g.art == "zurueck") {
        EXPECT_EQ(st, sender);
        EXPECT_EQ(zustand.rahmen.j, 180);  // the head has gone round once
        EXPECT_LT(RingFrei(), 0.7);        // much of the ring still carries the frame
        EXPECT_EQ(zustand.rahmen.w, Pruefwinkel(static_cast<int16_t>(st)));
        EXPECT_EQ(g.de, "Der Rahmen ist zurück bei DEE " + n + ": sie nimmt ihn vom Ring");
        EXPECT_EQ(g.en, "The frame is back at DTE " + n + ", which takes it off the ring");
      } else if (g.art == "entfernt") {
        EXPECT_EQ(st, sender);
        EXPECT_GE(RingFrei(), 0.9);
        EXPECT_EQ(g.de, "DEE " + n + " hat ihren Rahmen ganz vom Ring genommen");
        EXPECT_EQ(g.en, "DTE " + n + " has taken its frame completely off the ring");
      } else if (g.art == "frei") {
        EXPECT_EQ(st, sender);
        EXPECT_TRUE(zustand.rahmen.fertig || zustand.Ring_Ende);  // or cut short by Esc
        EXPECT_EQ(g.en, "DTE " + n + " releases the token again");
      } else {
        ADD_FAILURE() << "unknown kind " << g.art;
      }
    };
    Lauf("wait 3000000\nkey Esc\nwait 5000\n", seed, [] { TokenRing(); });
    // Before the first send, no picture waits long for a sentence: at most
    // the token's way from one station to the next.
    EXPECT_LE(luecke, 46u);
  }
  m.jetzt = nullptr;
  EXPECT_GE(anzahl["token"], 6);
  EXPECT_EQ(anzahl["kreist"], 3);
  for (const char* art : {"vorbei", "kopiert", "zurueck", "entfernt", "frei"})
    EXPECT_GE(anzahl[art], anzahl["token"] - 3) << art;
}

// ---- Synchronous transmission ----

// Eight frames of random data: every resynchronisation the model makes is
// said once, in its step, as a change of level or, where the level stays,
// as the change of the kind of bit the receiver sees.
TEST_F(Saetze, SynchronSaysWhyTheReceiverResynchronises) {
  using namespace Rech_Syn;
  std::map<std::string, int> anzahl;
  Modell([&] {
    for (uint32_t seed = 1; seed <= 8 && !HasFailure(); ++seed) {
      SCOPED_TRACE(seed);
      events::RandSeed(seed);
      m.e.clear();
      SynchronAufbau();
      Erklaerung::LaufBeginnen();
      zustand.aktion = 1;  // F2: the opening flag
      bool daten = false;  // a data bit has reached the receiver
      std::vector<std::tuple<uint64_t, std::string, std::string>> erwartet;
      for (int t = 0; t < 6000 && zustand.phase != Phase::ende; ++t) {
        const Phase vorher = zustand.phase;
        const Kanalwert kanal = zustand.kanal;
        if (vorher == Phase::daten && t > 3000) zustand.aktion = 3;  // F4: the closing flag
        ASSERT_TRUE(SynchronTakt());
        const bool zieht =
            vorher == Phase::startflagge || vorher == Phase::daten || vorher == Phase::stoppflagge;
        const Kanalwert k = zustand.kanal;
        if (zieht && k != kanal) {
          EXPECT_EQ(zustand.empfaenger->Zaehler, 1);  // it did resynchronise
          const uint64_t s = Erklaerung::Schritt();
          if (k.Wert != kanal.Wert)
            erwartet.emplace_back(
                s, "Wechsel auf der Leitung: Empfänger synchronisiert seinen Takt",
                "The level on the line changes: the receiver resynchronises its clock");
          else if (!k.Datenbit)
            erwartet.emplace_back(
                s, "Stoppflagge nach dem Datenbit: Empfänger synchronisiert seinen Takt",
                "The closing flag after a data bit: the receiver resynchronises its clock");
          else if (!daten)
            erwartet.emplace_back(
                s, "Datenbit nach der Startflagge: Empfänger synchronisiert seinen Takt",
                "A data bit after the opening flag: the receiver resynchronises its clock");
          else
            erwartet.emplace_back(
                s, "Datenbit nach dem Stopfbit: Empfänger synchronisiert seinen Takt",
                "A data bit after the stuffed bit: the receiver resynchronises its clock");
        }
        if (k.Datenbit) daten = true;
      }
      ASSERT_EQ(zustand.phase, Phase::ende);
      std::vector<std::tuple<uint64_t, std::string, std::string>> gemeldet;
      for (const Bericht& g : m.e) {
        ++anzahl[g.art];
        if (g.art == "nachsynchronisiert" || g.art == "bitgrenze")
          gemeldet.emplace_back(g.schritt, g.de, g.en);
      }
      EXPECT_EQ(gemeldet, erwartet);
      Freigeben();
    }
  });
  EXPECT_GT(anzahl["bitgrenze"], 8);
  EXPECT_GT(anzahl["nachsynchronisiert"], 100);
}

// ---- Asynchronous transmission ----

// Every protocol (108), three characters each: the parity bit's sentence
// gives the ones of the data bits the receiver took and the total with the
// parity bit, and whether the parity holds.
TEST_F(Saetze, AsynchronParityCountsTheDataBitsOnesAndTheTotal) {
  using namespace Rech_Syn;
  int geprueft = 0;
  Modell([&] {
    for (int16_t g = 6; g <= 11; ++g)
      for (int16_t p = 12; p <= 14; ++p)
        for (int16_t d = 15; d <= 17; ++d)
          for (int16_t st = 18; st <= 19 && !HasFailure(); ++st) {
            SCOPED_TRACE(Protokolltext(Baud(g), Paritaetsbuchstabe(p), d - 9, st - 17));
            m.e.clear();
            Freigeben();
            zustand = Zustand{};
            AsynchronAufbau(g, p, d, st);
            Erklaerung::LaufBeginnen();
            // F2 again whenever the line is idle: three characters.
            int stoppbits = 0;
            for (int t = 0; t < 20000 && stoppbits < 3; ++t) {
              if (zustand.phase == Phase::leerlauf) zustand.aktion = 1;
              ASSERT_TRUE(AsynchronTakt());
              stoppbits = static_cast<int>(std::count_if(
                  m.e.begin(), m.e.end(), [](const Bericht& b) { return b.art == "stoppbit"; }));
            }
            EXPECT_EQ(stoppbits, 3);
            const char art = Paritaetsbuchstabe(p);
            const std::string de = art == 'E' ? "gerade" : "ungerade",
                              en = art == 'E' ? "even" : "odd";
            int32_t einsen = 0;
            int zeichen = 0;
            for (const Bericht& b : m.e) {
              if (b.art == "start") einsen = 0;
              if (b.art == "datenbit") einsen += b.Z("wert");
              if (b.art != "paritaet" && b.art != "paritaetsfehler") continue;
              ++zeichen;
              const int32_t w = b.Z("wert");
              const bool stimmt = Paritaetsbit(static_cast<int16_t>(einsen), art) == w;
              EXPECT_EQ(b.art, stimmt ? "paritaet" : "paritaetsfehler");
              EXPECT_EQ(b.Z("einsen"), einsen);
              EXPECT_EQ(b.Z("gesamt"), einsen + w);
              EXPECT_EQ((einsen + w) % 2 == (art == 'E' ? 0 : 1), stimmt);
              const std::string kopf = "Paritätsbit " + Zahl(w) + ": " + Zahl(einsen) +
                                       " Einsen in den Daten + " + Zahl(w) + " = " +
                                       Zahl(einsen + w);
              const std::string head = "Parity bit " + Zahl(w) + ": " + Zahl(einsen) +
                                       " ones in the data + " + Zahl(w) + " = " + Zahl(einsen + w);
              EXPECT_EQ(b.de,
                        kopf + (stimmt ? ", " + de + " Parität stimmt" : ", Fehler: nicht " + de));
              EXPECT_EQ(b.en, head + (stimmt ? ", " + en + " parity holds" : ", error: not " + en));
            }
            EXPECT_EQ(zeichen, art == 'N' ? 0 : 3);
            geprueft += zeichen;
          }
  });
  EXPECT_EQ(geprueft, 72 * 3);
}

// ---- Analog/Digital and Digital/Analog ----

// Every sample count: each sample's amplitude is said in the unit of the
// axis, to a tenth, and it truncates to the code the table shows.
TEST_F(Saetze, AnalogDigitalSaysTheAmplitudeInTheAxissUnit) {
  int proben = 0;
  for (int16_t n = 5; n <= 60 && !HasFailure(); n += 5) {
    SCOPED_TRACE(n);
    m.jetzt = [&](const Bericht& g) {
      ASSERT_EQ(g.art, "abgetastet");
      const int32_t y = dauadu::zustand.Werte.back(), q = dauadu::AduCode(y), a = g.Z("achse");
      EXPECT_EQ(g.Z("wert"), y);
      EXPECT_EQ(g.Z("code"), q);
      EXPECT_NEAR(a / 10.0, y * 255.0 / 450.0, 0.1);
      if (y >= 0) {
        EXPECT_EQ(a / 10, q);
      }
      const std::string zahl = (a < 0 ? "-" : "") + Zahl(std::abs(a) / 10);
      const std::string k = Zahl(g.Z("k")), zehntel = Zahl(std::abs(a) % 10);
      EXPECT_EQ(g.de, "Abtastwert " + k + ": Amplitude " + zahl + "," + zehntel +
                          " auf der Achse, abgeschnitten zu Code " + Zahl(q));
      EXPECT_EQ(g.en, "Sample " + k + ": amplitude " + zahl + "." + zehntel +
                          " on the axis, truncated to code " + Zahl(q));
      ++proben;
    };
    Lauf("wait 200000\nkey Esc\nwait 5000\n", n, [n] { dauadu::SteuerADU(n); });
    dauadu::CleaningWoman(true);
  }
  m.jetzt = nullptr;
  EXPECT_EQ(proben, 5 + 10 + 15 + 20 + 25 + 30 + 36 + 40 + 47 + 50 + 57 + 61);
}

TEST_F(Saetze, DigitalAnalogSaysTheAmplitudeThatRoundsToTheCode) {
  int werte = 0;
  for (uint32_t seed = 1; seed <= 5 && !HasFailure(); ++seed) {
    m.jetzt = [&](const Bericht& g) {
      if (g.art != "gesetzt") return;
      const int32_t y = g.Z("wert"), q = g.Z("code"), a = g.Z("achse");
      EXPECT_EQ(q, dauadu::DauCode(y));
      EXPECT_NEAR(a / 10.0, y * 255.0 / 450.0, 0.05);
      EXPECT_LE(std::abs(a - 10 * q), 5);
      const std::string zahl = (a < 0 ? "-" : "") + Zahl(std::abs(a) / 10);
      const std::string k = Zahl(g.Z("k")), zehntel = Zahl(std::abs(a) % 10);
      EXPECT_EQ(g.de, "Wert " + k + " gesetzt: Amplitude " + zahl + "," + zehntel +
                          " auf der Achse, gerundet zu Code " + Zahl(q));
      EXPECT_EQ(g.en, "Value " + k + " set: amplitude " + zahl + "." + zehntel +
                          " on the axis, rounded to code " + Zahl(q));
      ++werte;
    };
    Lauf("wait 200000\nkey Esc\nwait 5000\n", seed, [] { dauadu::SteuerDAU(0); });
    dauadu::CleaningWoman(true);
  }
  m.jetzt = nullptr;
  EXPECT_GE(werte, 5 * 6);
}

// ---- Multiplexing ----

// Every traffic level: a message goes on from the multiplexer over the one
// shared line, in the step it leaves the multiplexer's point.
TEST_F(Saetze, MultiplexingSendsOverTheOneSharedLine) {
  using namespace MULTIPLEXING;
  int gesehen = 0;
  for (int16_t verkehr = 2; verkehr <= 4 && !HasFailure(); ++verkehr) {
    m.jetzt = [&](const Bericht& g) {
      if (g.art != "multiplexer") return;
      bool amPunkt = false;
      for (Multinachricht* x = zustand.Liste_gebuendelt.kopf; x != nullptr && x->next != nullptr;
           x = x->next)
        amPunkt = amPunkt || (x->von == 7 && x->nach == 8 && x->schritt == 0);
      EXPECT_TRUE(amPunkt);
      const int32_t s = g.Z("sender");
      EXPECT_TRUE(s >= 1 && s <= 3);
      EXPECT_EQ(g.de, "Multiplexer schickt die Nachricht von DEE " + Zahl(s) +
                          " über die gemeinsame Leitung");
      EXPECT_EQ(g.en,
                "The multiplexer sends the message from DTE " + Zahl(s) + " over the shared line");
      ++gesehen;
    };
    Lauf("wait 60000\nkey Esc\nwait 5000\n", 1, [verkehr] { SteuerMulti(verkehr); });
  }
  m.jetzt = nullptr;
  EXPECT_GT(gesehen, 30);
}

}  // namespace
