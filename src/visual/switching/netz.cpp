// The switching network and the store-and-forward step engine.
#include "visual/switching/netz.h"

#include <algorithm>

#include "erklaerung/erklaerung.h"
#include "platform/events/events.h"
#include "sprache/sprache.h"

namespace Vermitt {

// The functions below share this one state. Its einheiten owns the unit records; the node stores,
// offen and the transit list Unterwegs only point into them. A record may therefore go only when
// no store and no list refers to it. Node numbers start at 1, and 0 stands for no node.
Zustand zustand;

namespace {

bool Knotennummer(int16_t n) { return n >= 1 && n <= Knotenzahl; }
bool Stationsnummer(int16_t n) { return n >= 1 && n <= Stationen; }

// A result of 0 means no link. Ankuenfte_Bearbeiten relies on this to pass over units whose
// naechster is still 0.
int16_t Laenge(int16_t von, int16_t nach) {
  if (!Knotennummer(von) || !Knotennummer(nach)) return 0;
  return zustand.Knoten[von].laenge[nach];
}

// What a teacher says about a unit at a node, one sentence per kind. {name}
// is the unit's name, which fills in its own values.
namespace Saetze {
using Erklaerung::Art;
// The names in braces are filled from the value list that Erklaeren passes, so a new placeholder
// needs an entry there too.
constexpr Art Gesendet{"gesendet", "{ort} sendet {name} an {nach}"};
constexpr Art Erneut{"erneut", "Zeitablauf: {ort} sendet {name} erneut"};
constexpr Art Gespeichert{"gespeichert", "{ort} speichert {name} und quittiert"};
constexpr Art Abgewiesen{"abgewiesen", "{ort} weist {name} ab: Speicher voll"};
constexpr Art Quittiert{"quittiert", "Quittung an {ort}: {name} dort gelöscht"};
constexpr Art Zugestellt{"zugestellt", "{ort} erhält {name} von Station {quelle}"};
constexpr Art Ueberholt{"ueberholt", "{ort} erhält {name} von Station {quelle} außer der Reihe"};
// A message by its sender and receiver; a packet by its number, and by its
// stream when there are two (both may start with packet 1).
constexpr const char* Nachricht = Sprache::TrNoop("Nachricht {quelle}→{ziel}");
constexpr const char* Paket = Sprache::TrNoop("Paket {nr}");
constexpr const char* PaketImStrom = Sprache::TrNoop("Paket {nr} aus Strom {strom}");
// The switching nodes carry no number on the screen: they are named by place.
constexpr const char* Orte[Knotenzahl + 1] = {"",
                                              Sprache::TrNoop("Station 1"),
                                              Sprache::TrNoop("Station 2"),
                                              Sprache::TrNoop("Station 3"),
                                              Sprache::TrNoop("Station 4"),
                                              Sprache::TrNoop("Knoten oben links"),
                                              Sprache::TrNoop("Knoten oben rechts"),
                                              Sprache::TrNoop("Knoten unten links"),
                                              Sprache::TrNoop("Knoten unten rechts"),
                                              Sprache::TrNoop("Knoten in der Mitte")};
// Numbers outside the table give an empty text, for example a naechster of 0 when no route was
// chosen.
const char* Ort(int16_t n) { return n >= 1 && n <= Knotenzahl ? Orte[n] : ""; }
const char* Name() {
  if (!zustand.Paketmodus) return Nachricht;
  return zustand.stroeme == 2 ? PaketImStrom : Paket;
}
}  // namespace Saetze

// A delivery is out of order when its stream has already delivered a higher
// number; two streams may share sender and receiver.
bool Ausser_Der_Reihe(int16_t station, const Nachrec& u) {
  if (!zustand.Paketmodus) return false;
  // If packet 3 of a stream was delivered and packet 2 follows, packet 2 is reported, not packet
  // 3. The strict comparison keeps a second delivery of the same number from counting as out of
  // order.
  for (const Ablieferung& d : zustand.geliefert)
    if (d.station == station && d.quelle == u.quelle && d.strom == u.strom && d.zeichen > u.zeichen)
      return true;
  return false;
}

void Erklaeren(Ereignisart art, int16_t knoten, const Nachrec& u, bool erneut) {
  if (!Erklaerung::Gefragt()) return;  // nobody keeps or hears it: nothing to look up
  using Erklaerung::Text;
  using Erklaerung::Zahl;
  const char* einheit = zustand.Paketmodus ? "Paket" : "Nachricht";
  const Nachrec* gemeint = &u;
  const Erklaerung::Art* a = nullptr;
  switch (art) {
    case Ereignisart::Gesendet:
      a = erneut ? &Saetze::Erneut : &Saetze::Gesendet;
      break;
    case Ereignisart::Angenommen:
      a = &Saetze::Gespeichert;
      break;
    case Ereignisart::Abgewiesen:
      a = &Saetze::Abgewiesen;
      break;
    case Ereignisart::Quittiert:
      // The acknowledged unit is the first one the node holds.
      if (zustand.Knoten[knoten].speicher.empty()) return;
      // Here u is the acknowledgement itself, whose number is 1, so the sentence takes its values
      // from the stored unit. That works only while Ankuenfte_Bearbeiten logs before it removes
      // the front of the store.
      gemeint = zustand.Knoten[knoten].speicher.front();
      a = &Saetze::Quittiert;
      break;
    case Ereignisart::Abgeliefert:
      a = Ausser_Der_Reihe(knoten, u) ? &Saetze::Ueberholt : &Saetze::Zugestellt;
      break;
  }
  Erklaerung::Melden(
      *a, static_cast<uint64_t>(zustand.schritt),
      {Zahl("knoten", knoten), Text("ort", Saetze::Ort(knoten)), Text("einheit", einheit),
       Text("name", Saetze::Name()), Zahl("nr", gemeint->zeichen), Zahl("quelle", gemeint->quelle),
       Zahl("ziel", gemeint->ziel), Zahl("strom", gemeint->strom), Zahl("naechster", u.naechster),
       Text("nach", Saetze::Ort(u.naechster)), Zahl("von", u.ort)});
}

// Callers log before they change u, since ort and naechster must still describe the trip just
// made. The explanation is independent of protokoll, which only controls the event record.
void Protokollieren(Ereignisart art, int16_t knoten, const Nachrec& u, int16_t versuch = 0,
                    bool erneut = false) {
  Erklaeren(art, knoten, u, erneut);
  if (!zustand.protokoll) return;
  zustand.ereignisse.push_back({zustand.schritt, art, knoten, u.ort, u.naechster, u.quelle, u.ziel,
                                u.zeichen, versuch, u.strom});
}

// True while a store or the transit list still points to u.
bool Gehalten(const Nachrec* u) {
  // One record can sit in two stores at once: the sender keeps it until the acknowledgement
  // arrives, while the next node already holds it. The pointer offen needs no search, because
  // during the steps it is either null or the front of its own node's store.
  for (int16_t i = 1; i <= Knotenzahl; ++i) {
    const auto& sp = zustand.Knoten[i].speicher;
    if (std::find(sp.begin(), sp.end(), u) != sp.end()) return true;
  }
  return Auf_Transitliste(u);
}

// Releases u once nothing points to it any more; a unit still held elsewhere
// stays. So a record can neither be freed twice nor be freed while in use.
void Freigeben_Wenn_Frei(Nachrec* u) {
  if (u == nullptr || Gehalten(u)) return;
  auto& e = zustand.einheiten;
  auto it = std::find_if(e.begin(), e.end(), [u](const auto& p) { return p.get() == u; });
  if (it == e.end()) return;
  // Swapping with the last element avoids shifting the rest. The order in einheiten changes, but
  // the records stay at their addresses, so pointers to other units remain valid.
  std::swap(*it, e.back());
  e.pop_back();
}

// New entries go to the head. An acknowledgement created while Ankuenfte_Bearbeiten walks the list
// therefore lies behind the walk and is first looked at in the next step.
void Einhaengen(Nachrec* u) {
  u->next = zustand.Unterwegs;
  zustand.Unterwegs = u;
}

// Removes u, and only u, from the transit list.
void Aushaengen(Nachrec* u) {
  // Walking over the links instead of the records lets the head be removed like any other entry.
  // If u is not on the list, nothing changes.
  for (Nachrec** p = &zustand.Unterwegs; *p != nullptr; p = &(*p)->next) {
    if (*p == u) {
      *p = u->next;
      u->next = nullptr;
      return;
    }
  }
}

// Both directions get the same length. Routen_Berechnen depends on that: it measures outward from
// a station and stores the result as the distance toward it.
void Verbinden(int16_t i, int16_t j, int16_t l) {
  zustand.Knoten[i].laenge[j] = l;
  zustand.Knoten[j].laenge[i] = l;
}

// Dijkstra's algorithm, run once from each station d. S marks nodes with a provisional distance, D
// holds the best one so far. From station 1, node 5 gets 40, node 9 gets 70, node 8 gets 100 and
// station 4 gets 140.
void Routen_Berechnen() {
  auto& K = zustand.Knoten;
  for (int16_t d = 1; d <= Stationen; ++d) {
    std::array<int16_t, Knotenzahl + 1> D;
    D.fill(Unerreicht);
    std::array<bool, Knotenzahl + 1> S{};
    D[d] = 0;
    for (int16_t j = 1; j <= Knotenzahl; ++j) {
      if (K[d].laenge[j] != 0) {
        S[j] = true;
        D[j] = K[d].laenge[j];
      }
    }
    for (;;) {
      int16_t k = 0;
      for (int16_t j = 1; j <= Knotenzahl; ++j)
        if (S[j] && j != d && (k == 0 || D[j] < D[k])) k = j;
      if (k == 0) break;
      // The nearest open node is final, because link lengths are positive and no detour can be
      // shorter. It never returns to S.
      S[k] = false;
      for (int16_t j = 1; j <= Knotenzahl; ++j) {
        const int16_t l = K[k].laenge[j];
        if (l == 0) continue;
        if (D[j] == Unerreicht) {
          S[j] = true;
          D[j] = static_cast<int16_t>(D[k] + l);
        } else if (D[k] + l < D[j]) {
          D[j] = static_cast<int16_t>(D[k] + l);
        }
      }
    }
    for (int16_t i = 1; i <= Knotenzahl; ++i) K[i].entfernung[d] = D[i];
  }
}

// The data units just created, not yet given a stream, belong to stream s.
void Strom_Zuordnen(uint8_t s) {
  // A strom of 0 marks units not yet assigned, so this must run after each creation and before the
  // next. It must also precede Netz_Initialisieren, which empties the list.
  for (Nachrec* p = zustand.Unterwegs; p != nullptr; p = p->next)
    if (p->art == 0 && p->strom == 0) p->strom = s;
  zustand.stroeme = s;
}

}  // namespace

bool Auf_Transitliste(const Nachrec* u) {
  for (const Nachrec* p = zustand.Unterwegs; p != nullptr; p = p->next)
    if (p == u) return true;
  return false;
}

// The borrowed pointers are dropped before the records they refer to. The nodes' offen is not
// reset here; Netz_Initialisieren and Zuruecklegen replace the node records afterwards.
void Alles_Freigeben() {
  for (auto& k : zustand.Knoten) k.speicher.clear();
  zustand.Unterwegs = nullptr;
  zustand.einheiten.clear();
}

void Lauf_Beginnen() {
  Alles_Freigeben();
  zustand.schritt = 0;
  zustand.stroeme = 0;
  zustand.Liste.fill(std::string());
  zustand.geliefert.clear();
  zustand.ereignisse.clear();
}

// Rebuilds the nodes, links and routes, then moves the units created beforehand from the transit
// list into the stores of their stations. Units must exist before this call, since the list serves
// as the creation list until here.
void Netz_Initialisieren() {
  static constexpr int16_t X[Knotenzahl + 1] = {0, 100, 900, 100, 900, 235, 765, 235, 765, 500};
  static constexpr int16_t Y[Knotenzahl + 1] = {0, 100, 100, 800, 800, 220, 220, 680, 680, 450};
  auto& K = zustand.Knoten;
  for (int16_t i = 1; i <= Knotenzahl; ++i) {
    K[i] = Knotenrec{};
    K[i].nr = i;
    K[i].art = i <= Stationen ? 0 : 1;
    // A switching node holds a single unit and refuses others until its own is acknowledged.
    K[i].kapazitaet = i <= Stationen ? 1000 : 1;
    K[i].x = X[i];
    K[i].y = Y[i];
    K[i].groesse = 35;
  }
  Verbinden(1, 5, 40);
  Verbinden(2, 6, 40);
  Verbinden(3, 7, 40);
  Verbinden(4, 8, 40);
  Verbinden(5, 6, 50);
  Verbinden(5, 7, 50);
  Verbinden(6, 8, 50);
  Verbinden(7, 8, 50);
  Verbinden(5, 9, 30);
  Verbinden(6, 9, 30);
  Verbinden(7, 9, 30);
  Verbinden(8, 9, 30);
  for (int16_t i = 1; i <= Knotenzahl; ++i) {
    const int16_t laengste = *std::max_element(K[i].laenge.begin(), K[i].laenge.end());
    // The limit is 2.1 times the longest link, slightly more than a trip there and back. Station 1
    // with its link of 40 gets 84, node 5 gets 105 and node 9 gets 63.
    K[i].wartegrenze = static_cast<int16_t>(21 * laengste / 10);
  }
  Routen_Berechnen();

  // The creation list is newest first, so each store gets its units in the
  // reverse order of their creation.
  Nachrec* u = zustand.Unterwegs;
  zustand.Unterwegs = nullptr;
  while (u != nullptr) {
    Nachrec* weiter = u->next;
    u->next = nullptr;
    K[u->ort].speicher.push_back(u);
    ++K[u->ort].belegt;
    u = weiter;
  }
  zustand.Angekommen.fill(0);
  zustand.Richtung = {0, 1, 1, -1, -1};
}

// Ranks the neighbours by their remaining distance to ziel, and each further attempt takes the
// next rank, starting over after the last. From node 5 to station 4 the attempts go to 9, 6, 7, 1
// and then 9 again; on a tie the lower number wins.
int16_t Naechster_Knoten(int16_t knoten, int16_t ziel) {
  if (!Knotennummer(knoten) || !Stationsnummer(ziel)) return 0;
  const auto& K = zustand.Knoten;
  int16_t g = 0;
  for (int16_t j = 1; j <= Knotenzahl; ++j)
    if (K[knoten].laenge[j] != 0) ++g;
  if (g == 0) return 0;
  // A node that has not sent its unit yet has versuch 0, which counts as the first attempt.
  const int16_t versuch = std::max<int16_t>(K[knoten].versuch, 1);
  const int16_t k = static_cast<int16_t>((versuch - 1) % g + 1);
  std::array<bool, Knotenzahl + 1> ausgeschlossen{};
  int16_t gewaehlt = 0;
  for (int16_t r = 0; r < k; ++r) {
    int16_t best = Unerreicht;
    gewaehlt = 0;
    for (int16_t j = 1; j <= Knotenzahl; ++j) {
      if (K[knoten].laenge[j] == 0 || ausgeschlossen[j]) continue;
      if (K[j].entfernung[ziel] < best) {
        best = K[j].entfernung[ziel];
        gewaehlt = j;
      }
    }
    // Neighbours without a route to ziel do not beat Unerreicht, so when too few are left the
    // result is 0.
    if (gewaehlt == 0) break;
    ausgeschlossen[gewaehlt] = true;
  }
  return gewaehlt;
}

void Einheiten_Erzeugen(int16_t quelle, int16_t ziel, int16_t anzahl, uint8_t art,
                        bool zeichenart) {
  // Data units go from station to station, acknowledgements between nodes;
  // anything else would index past the node table.
  const bool gueltig = art == 1 ? Knotennummer(quelle) && Knotennummer(ziel)
                                : Stationsnummer(quelle) && Stationsnummer(ziel);
  if (!gueltig) return;
  for (int16_t k = 1; k <= anzahl; ++k) {
    auto u = std::make_unique<Nachrec>();
    u->art = art;
    u->alter = 0;
    u->quelle = quelle;
    u->ziel = ziel;
    u->ort = quelle;
    // An acknowledgement is under way at once, while a data unit waits with 0 until
    // Sendungen_Starten picks its next node.
    u->naechster = art == 1 ? ziel : 0;
    u->radius = art == 1 ? 18 : 25;
    // Numbers run backward because the list puts the newest first. Three packets are created as 3,
    // 2, 1 and so enter the store as 1, 2, 3.
    u->zeichen = zeichenart ? ziel : static_cast<int16_t>(anzahl - k + 1);
    Einhaengen(u.get());
    zustand.einheiten.push_back(std::move(u));
  }
}

void Nachrichten_Erzeugen(int16_t anzahl) {
  // Each station sends at most one message; with a higher count the search for an unused sender
  // below would not end.
  anzahl = std::min<int16_t>(anzahl, Stationen);
  events::Randomize();
  std::array<bool, Stationen + 1> benutzt{};
  for (int16_t m = 0; m < anzahl; ++m) {
    int16_t q;
    do q = static_cast<int16_t>(events::Random(4) + 1);
    while (benutzt[q]);
    int16_t z;
    do z = static_cast<int16_t>(events::Random(4) + 1);
    while (z == q);
    benutzt[q] = true;
    Einheiten_Erzeugen(q, z, 1, 0, true);
  }
}

void Sendungen_Starten() {
  for (int16_t i = 1; i <= Knotenzahl; ++i) {
    Knotenrec& k = zustand.Knoten[i];
    // A node waits for its acknowledgement until zeit exceeds the limit. With a limit of 84, a
    // unit sent in step 1 and refused on the way goes out again in step 86.
    if (k.sendet && k.zeit <= k.wartegrenze) continue;
    if (k.speicher.empty()) continue;
    k.sendet = true;
    // A zeit of 0 means a fresh start, anything else a timeout. The count must be set before
    // Naechster_Knoten is called, which uses it to try another neighbour.
    k.versuch = k.zeit == 0 ? int16_t{1} : static_cast<int16_t>(k.versuch + 1);
    k.zeit = 0;
    Nachrec* u = k.speicher.front();
    // A unit is on the transit list at most once, or the list would loop.
    if (Auf_Transitliste(u)) Aushaengen(u);
    Einhaengen(u);
    u->ort = i;
    u->naechster = Naechster_Knoten(i, u->ziel);
    // Compared before offen is overwritten; the same unit as last time means a repetition.
    const bool erneut = k.offen == u;
    k.offen = u;
    Protokollieren(Ereignisart::Gesendet, i, *u, k.versuch, erneut);
  }
}

void Alter_Erhoehen() {
  for (Nachrec* p = zustand.Unterwegs; p != nullptr; p = p->next) ++p->alter;
}

void Ankuenfte_Bearbeiten() {
  auto& K = zustand.Knoten;
  Nachrec* u = zustand.Unterwegs;
  while (u != nullptr) {
    // Saved first, as u may be unlinked or freed below. The confirmed unit that is freed cannot be
    // this successor, because a unit on the transit list counts as held.
    Nachrec* weiter = u->next;
    const int16_t n = u->naechster;
    const int16_t l = Laenge(u->ort, n);
    if (l != 0 && l <= u->alter) {
      Knotenrec& kn = K[n];
      if (u->art == 1) {
        Protokollieren(Ereignisart::Quittiert, n, *u);
        Nachrec* bestaetigt = nullptr;
        if (!kn.speicher.empty()) {
          bestaetigt = kn.speicher.front();
          kn.speicher.pop_front();
        }
        // These resets let the next Sendungen_Starten send the new front of the store as attempt
        // 1, and with belegt at 0 a switching node accepts units again.
        kn.zeit = 0;
        kn.belegt = 0;
        kn.sendet = false;
        kn.offen = nullptr;
        // Unlinking comes first, since Gehalten would otherwise still find the acknowledgement and
        // it would not be released.
        Aushaengen(u);
        Freigeben_Wenn_Frei(bestaetigt);
        Freigeben_Wenn_Frei(u);
      } else if (n == u->ziel) {
        Protokollieren(Ereignisart::Abgeliefert, n, *u);
        // Angekommen is read before it is raised, so the first delivery at a station gets position
        // 0.
        zustand.geliefert.push_back(
            {zustand.schritt, n, zustand.Angekommen[n], u->zeichen, u->quelle, u->strom});
        ++zustand.Angekommen[n];
        Einheiten_Erzeugen(n, u->ort, 1, 1, false);
        // The record is not freed here, because the sender's store still points to it until the
        // acknowledgement arrives.
        Aushaengen(u);
      } else if (kn.belegt < kn.kapazitaet) {
        Protokollieren(Ereignisart::Angenommen, n, *u);
        // The acknowledgement goes back to u's old ort, so it must be created before ort is
        // overwritten in the next statement.
        Einheiten_Erzeugen(n, u->ort, 1, 1, false);
        u->ort = n;
        u->naechster = 0;
        u->alter = 0;
        kn.versuch = 0;
        ++kn.belegt;
        kn.zeit = 0;
        kn.speicher.push_back(u);
        Aushaengen(u);
      } else {
        // A refused unit gets no acknowledgement. It stays in the sender's store, and the sender's
        // running zeit brings about the repetition.
        Protokollieren(Ereignisart::Abgewiesen, n, *u);
        u->alter = 0;
        u->naechster = 0;
        Aushaengen(u);
      }
    }
    u = weiter;
  }
}

void Zeiten_Erhoehen() {
  for (int16_t i = 1; i <= Knotenzahl; ++i)
    if (zustand.Knoten[i].sendet) ++zustand.Knoten[i].zeit;
}

// The order fixes the timing: a unit already ages in the step it is sent, an acknowledgement only
// in the step after its creation. Over a link of 40, a unit sent in step 1 arrives in step 40 and
// its acknowledgement in step 80.
void Modellschritt() {
  ++zustand.schritt;
  Sendungen_Starten();
  Alter_Erhoehen();
  Ankuenfte_Bearbeiten();
  Zeiten_Erhoehen();
}

// Sets up a run in a fixed order: clear, create units, assign streams, build the network. An s2 of
// 0 means a single stream. Paketmodus is not set here and stays as the caller left it.
void Lauf_Aufbauen(bool nachrichten, int16_t anzahl, int16_t s1, int16_t e1, int16_t p1,
                   int16_t s2, int16_t e2, int16_t p2) {
  Lauf_Beginnen();
  if (nachrichten) {
    Nachrichten_Erzeugen(anzahl);
  } else {
    Einheiten_Erzeugen(s1, e1, p1, 0, false);
    Strom_Zuordnen(1);
    if (s2 != 0) {
      Einheiten_Erzeugen(s2, e2, p2, 0, false);
      Strom_Zuordnen(2);
    }
  }
  Netz_Initialisieren();
}

// Copies the state with each unit pointer turned into an index into einheiten, so the result does
// not depend on the live records. Fields are copied one by one; a new one in Zustand has to be
// added here and in Zuruecklegen.
Stand Sichern() {
  const Zustand& z = zustand;
  Stand s;
  s.zustand.Knoten = z.Knoten;
  for (Knotenrec& k : s.zustand.Knoten) {
    // The copied nodes still carry pointers into the live run. They are cleared here and saved as
    // indices below.
    k.speicher.clear();
    k.offen = nullptr;
  }
  s.zustand.Angekommen = z.Angekommen;
  s.zustand.Richtung = z.Richtung;
  s.zustand.Paketmodus = z.Paketmodus;
  s.zustand.Sender1 = z.Sender1;
  s.zustand.Sender2 = z.Sender2;
  s.zustand.stroeme = z.stroeme;
  s.zustand.Liste = z.Liste;
  s.zustand.schritt = z.schritt;
  s.zustand.geliefert = z.geliefert;
  s.zustand.gezeichnet = z.gezeichnet;
  s.zustand.protokoll = z.protokoll;
  s.zustand.ereignisse = z.ereignisse;
  // Gives -1 for a null pointer, which zeiger in Zuruecklegen turns back into null.
  const auto platz = [](const Nachrec* u) -> int32_t {
    if (u == nullptr) return -1;
    const auto& e = zustand.einheiten;
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i].get() == u) return static_cast<int32_t>(i);
    return -1;
  };
  for (const auto& u : z.einheiten) {
    s.einheiten.push_back(*u);
    s.einheiten.back().next = nullptr;
    s.folgende.push_back(platz(u->next));
  }
  for (size_t k = 0; k < z.Knoten.size(); ++k) {
    for (const Nachrec* u : z.Knoten[k].speicher) s.speicher[k].push_back(platz(u));
    s.offen[k] = platz(z.Knoten[k].offen);
  }
  s.unterwegs = platz(z.Unterwegs);
  return s;
}

void Zuruecklegen(const Stand& s) {
  Alles_Freigeben();
  Zustand& z = zustand;
  const Zustand& q = s.zustand;
  z.Knoten = q.Knoten;
  z.Angekommen = q.Angekommen;
  z.Richtung = q.Richtung;
  z.Paketmodus = q.Paketmodus;
  z.Sender1 = q.Sender1;
  z.Sender2 = q.Sender2;
  z.stroeme = q.stroeme;
  z.Liste = q.Liste;
  z.schritt = q.schritt;
  z.geliefert = q.geliefert;
  z.gezeichnet = q.gezeichnet;
  z.protokoll = q.protokoll;
  z.ereignisse = q.ereignisse;
  // The records are created in saved order, which keeps the indices valid. They must be complete
  // before links are resolved, as an index can refer to a later record.
  for (const Nachrec& u : s.einheiten) z.einheiten.push_back(std::make_unique<Nachrec>(u));
  const auto zeiger = [](int32_t i) -> Nachrec* {
    return i >= 0 ? zustand.einheiten[static_cast<size_t>(i)].get() : nullptr;
  };
  for (size_t i = 0; i < z.einheiten.size(); ++i) z.einheiten[i]->next = zeiger(s.folgende[i]);
  for (size_t k = 0; k < z.Knoten.size(); ++k) {
    for (int32_t i : s.speicher[k]) z.Knoten[k].speicher.push_back(zeiger(i));
    z.Knoten[k].offen = zeiger(s.offen[k]);
  }
  z.Unterwegs = zeiger(s.unterwegs);
}

// The first number appears in full, later ones with their first digit only: 12, 3, 45 becomes
// "12,3,4". The text is cut at nine characters, and an empty store gives an empty text.
std::string Speichertext(const Knotenrec& k) {
  std::string text;
  for (size_t i = 0; i < k.speicher.size() && text.size() < 9; ++i) {
    const std::string zahl = std::to_string(k.speicher[i]->zeichen);
    if (i == 0)
      text = zahl;
    else
      text += "," + zahl.substr(0, 1);
  }
  return text.substr(0, 9);
}

// An acknowledgement has the confirming node as its quelle, so it is turquoise only if that node
// is Sender1. Two streams from the same sender share one colour.
Grafik::Farbtyp Einheitenfarbe(const Nachrec& u) {
  return zustand.Paketmodus && u.quelle == zustand.Sender1 ? Grafik::tuerkis : Grafik::gelb;
}

}  // namespace Vermitt
