// Message and packet switching as a space-time diagram: the nodes as columns,
// time downwards, every hop of a unit a slanted band from the node that sends
// it to the node that takes (or refuses) it.
#include <algorithm>
#include <map>
#include <utility>

#include "diagramme/bauen.h"

namespace Diagramme {

namespace {

constexpr uint8_t kPaketfarben[5] = {Hellcyan, Gelb, Hellgruen, Hellmagenta, Hellrot};
constexpr uint8_t kStationsfarben[5] = {Weiss, Hellcyan, Gelb, Hellgruen, Hellmagenta};

const char* Spaltenname(int knoten) {
  static constexpr const char* kNamen[10] = {"",
                                             Sprache::TrNoop("Diagramm", "Station 1"),
                                             Sprache::TrNoop("Diagramm", "Station 2"),
                                             Sprache::TrNoop("Diagramm", "Station 3"),
                                             Sprache::TrNoop("Diagramm", "Station 4"),
                                             Sprache::TrNoop("Diagramm", "oben links"),
                                             Sprache::TrNoop("Diagramm", "oben rechts"),
                                             Sprache::TrNoop("Diagramm", "unten links"),
                                             Sprache::TrNoop("Diagramm", "unten rechts"),
                                             Sprache::TrNoop("Diagramm", "Mitte")};
  return knoten >= 1 && knoten <= 9 ? kNamen[knoten] : "";
}

class Vermittlung : public Bauer {
 public:
  explicit Vermittlung(bool pakete) : pakete_(pakete) {}

  void Anfang(Figur& f) override {
    f.titel = Sprache::Tr("Weg-Zeit-Diagramm");
    f.zeitNachUnten = true;
    f.zeitachse = Sprache::Tr("Schritt");
    f.legende = pakete_ ? Sprache::Tr(
                              "eine Farbe je Paket, der zweite Strom gestrichelt; rot "
                              "Quittungen und Abweisungen; senkrecht: gespeichert")
                        : Sprache::Tr(
                              "eine Farbe je Sender; rot Quittungen und Abweisungen; "
                              "senkrecht: gespeichert");
    f.proSchritt = 1;
    f.proBahn = 104;
    legende_ = f.legende;
  }

  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    Aufraeumen(f);
    const uint64_t s = e.schritt;
    const double t = static_cast<double>(s);
    const int knoten = Wert(e, "knoten"), von = Wert(e, "von", -1);
    if (Ist(e, "gesendet") || Ist(e, "erneut")) {
      const int nach = Wert(e, "naechster");
      const double a = Spalte(f, knoten), b = Spalte(f, nach);
      if (Ist(e, "erneut")) {
        auto w = abgewiesen_.find(knoten);
        if (w != abgewiesen_.end()) {
          // The sender waits for its time-out before it tries again.
          Element& z = Strecke(f, "zeitablauf", w->second, static_cast<double>(w->second), a, t, a,
                               Hellrot, Gestrichelt);
          z.bis = s;
          z.von = static_cast<int16_t>(knoten);
          abgewiesen_.erase(w);
        }
      }
      Element& band = Strecke(f, "weg", s, t, a, t, b, Farbe(e), Dick | Stil(e));
      band.offen = true;
      band.von = static_cast<int16_t>(knoten);
      band.nach = static_cast<int16_t>(nach);
      band.wert = Wert(e, "nr");
      Beschriften(band, Wert(e, "nr"));
      wege_[{knoten, nach}] = f.Zahl() - 1;
      Marke(f, e, t, a, Ist(e, "erneut") ? Zeichen::Stern : Zeichen::Punkt, Farbe(e));
      Merken(e);
      return;
    }
    if (Ist(e, "quittiert")) {
      // The acknowledgement from von reaches knoten; knoten drops the unit.
      Schliesse(f, quittungen_, {von, knoten}, s, t);
      Schliesse(f, speicher_, {knoten, 0}, s, t);
      Marke(f, e, t, Spalte(f, knoten), Zeichen::Strich, Rot);
      return;
    }
    const bool angenommen = Ist(e, "gespeichert");
    const bool geliefert = Ist(e, "zugestellt") || Ist(e, "ueberholt");
    const bool abgewiesen = Ist(e, "abgewiesen");
    if (!angenommen && !geliefert && !abgewiesen) return;
    const double n = Spalte(f, knoten);
    auto w = wege_.find({von, knoten});
    if (w != wege_.end()) {
      Element& band = f.Bei(w->second);
      Schliessen(band, s, t);
      band.y2 = n;
      if (abgewiesen) {
        band.farbe = Hellrot;
        band.stil = static_cast<uint8_t>(band.stil | Gestrichelt);
      } else if (ErstesPaket(e)) {
        route1_.push_back({von, knoten, band.schritt, s});
      }
      wege_.erase(w);
    }
    if (abgewiesen) {
      abgewiesen_[von] = s;
      Marke(f, e, t, n, Zeichen::Kreuz, Hellrot);
      return;
    }
    // The acknowledgement goes back to von.
    Element& q = Strecke(f, "quittung", s, t, n, t, Spalte(f, von), Rot, 0);
    q.offen = true;
    q.von = static_cast<int16_t>(knoten);
    q.nach = static_cast<int16_t>(von);
    quittungen_[{knoten, von}] = f.Zahl() - 1;
    if (angenommen) {
      Element& sp = Strecke(f, "speicher", s, t, n, t, n, Farbe(e), Dick);
      sp.offen = true;
      sp.von = static_cast<int16_t>(knoten);
      sp.wert = Wert(e, "nr");
      speicher_[{knoten, 0}] = f.Zahl() - 1;
      Marke(f, e, t, n, Zeichen::Raute, Farbe(e));
    } else {
      Element& m = Marke(f, e, t, n, Ist(e, "ueberholt") ? Zeichen::Stern : Zeichen::Kreis,
                         Ist(e, "ueberholt") ? Hellrot : Farbe(e));
      Beschriften(m, Wert(e, "nr"));
      m.von = static_cast<int16_t>(Wert(e, "quelle"));
      m.nach = static_cast<int16_t>(knoten);
      m.wert = Wert(e, "nr");
      Geliefert(e);
    }
  }

  void Stand(Figur& f) override {
    Aufraeumen(f);
    f.legende = legende_;
    eigene_ = f.Zahl();
    eigeneBahnen_ = f.bahnen.size();
    if (pakete_) Vergleich(f);
    abgeleitet_ = true;
  }

 private:
  struct Hop {
    int von, nach;
    uint64_t ab, an;
  };

  // What Stand added is taken away before anything else changes.
  void Aufraeumen(Figur& f) {
    if (!abgeleitet_) return;
    f.elemente.resize(eigene_ - f.versatz);
    f.bahnen.resize(eigeneBahnen_);
    abgeleitet_ = false;
  }

  // The column of a node: in the order the nodes first appear.
  double Spalte(Figur& f, int knoten) {
    auto it = std::find(reihe_.begin(), reihe_.end(), knoten);
    if (it != reihe_.end()) return static_cast<double>(it - reihe_.begin()) + 0.5;
    reihe_.push_back(knoten);
    const size_t z = reihe_.size() - 1;
    f.bahnen.push_back({Sprache::Tr("Diagramm", Spaltenname(knoten)), static_cast<double>(z),
                        static_cast<double>(z + 1)});
    return static_cast<double>(z) + 0.5;
  }

  uint8_t Farbe(const Erklaerung::Ereignis& e) const {
    if (!pakete_) return kStationsfarben[std::clamp(Wert(e, "quelle"), 0, 4)];
    return kPaketfarben[(std::max(Wert(e, "nr"), 1) - 1) % 5];
  }
  // Whether a unit belongs to the first stream: by its stream where the
  // event names one (two streams may share a sender), else by the sender of
  // the first unit sent.
  bool ErsterStrom(const Erklaerung::Ereignis& e) {
    const int q = Wert(e, "quelle");
    if (erste_ == 0) erste_ = q;
    const int strom = Wert(e, "strom", 0);
    return strom != 0 ? strom == 1 : q == erste_;
  }
  // The second stream's packets are dashed.
  uint8_t Stil(const Erklaerung::Ereignis& e) {
    if (!pakete_) return 0;
    return ErsterStrom(e) ? 0 : Gestrichelt;
  }
  bool ErstesPaket(const Erklaerung::Ereignis& e) {
    return pakete_ && ErsterStrom(e) && Wert(e, "nr") == 1 && !ersterErreicht_;
  }

  void Schliesse(Figur& f, std::map<std::pair<int, int>, size_t>& offen, std::pair<int, int> k,
                 uint64_t s, double t) {
    auto it = offen.find(k);
    if (it == offen.end()) return;
    Schliessen(f.Bei(it->second), s, t);
    offen.erase(it);
  }

  // The first stream: how many packets it has sent so far.
  void Merken(const Erklaerung::Ereignis& e) {
    if (!pakete_ || !ErsterStrom(e)) return;
    ziel_ = Wert(e, "ziel");
    anzahl_ = std::max(anzahl_, Wert(e, "nr"));
  }
  void Geliefert(const Erklaerung::Ereignis& e) {
    if (!pakete_ || !ErsterStrom(e)) return;
    letzteAn_ = std::max(letzteAn_, e.schritt);
    if (Wert(e, "nr") == 1) ersterErreicht_ = true;
  }

  // The same data as one message on packet 1's route: a unit takes a
  // link's steps per packet it carries, so every hop lasts anzahl times as
  // long as packet 1's did.
  void Vergleich(Figur& f) {
    if (!ersterErreicht_ || anzahl_ < 1) return;
    const std::vector<Hop>& route = route1_;
    if (route.empty() || route.back().nach != ziel_) return;
    const size_t basis = f.bahnen.size();
    const double x0 = static_cast<double>(basis) + 0.5;
    f.bahnen.push_back({Sprache::Tr("Diagramm", Spaltenname(route.front().von)),
                        static_cast<double>(basis), static_cast<double>(basis + 1)});
    for (size_t i = 0; i < route.size(); ++i)
      f.bahnen.push_back({Sprache::Tr("Diagramm", Spaltenname(route[i].nach)),
                          static_cast<double>(basis + i + 1), static_cast<double>(basis + i + 2)});
    uint64_t t = route.front().ab;
    for (size_t i = 0; i < route.size(); ++i) {
      if (i > 0) t += route[i].ab - route[i - 1].an;  // as long at the node as packet 1
      const uint64_t an = t + static_cast<uint64_t>(anzahl_) * (route[i].an - route[i].ab);
      Element& b =
          Strecke(f, "vergleich", t, static_cast<double>(t), x0 + static_cast<double>(i),
                  static_cast<double>(an), x0 + static_cast<double>(i + 1), Weiss, Dick | Blass);
      b.bis = an;
      b.von = static_cast<int16_t>(route[i].von);
      b.nach = static_cast<int16_t>(route[i].nach);
      t = an;
    }
    const uint64_t ab = route.front().ab;
    f.legende =
        legende_ + "; " +
        Sprache::Trf(
            "Pakete %1 Schritte, eine Nachricht aus %2 Paketen (rechts) %3 Schritte",
            {std::to_string(letzteAn_ - ab), std::to_string(anzahl_), std::to_string(t - ab)});
  }

  bool pakete_;
  std::string legende_;
  std::vector<int> reihe_;
  std::map<std::pair<int, int>, size_t> wege_, quittungen_, speicher_;
  std::map<int, uint64_t> abgewiesen_;
  // packet switching: the first stream and packet 1's route, for comparison
  int erste_ = 0, ziel_ = 0, anzahl_ = 0;
  uint64_t letzteAn_ = 0;
  bool ersterErreicht_ = false;
  std::vector<Hop> route1_;
  size_t eigene_ = 0, eigeneBahnen_ = 0;
  bool abgeleitet_ = false;
};

}  // namespace

std::unique_ptr<Bauer> VermittlungBauer(int item) {
  return std::make_unique<Vermittlung>(item == 9);
}

}  // namespace Diagramme
