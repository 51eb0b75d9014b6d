// The figures of the network architecture: the shared line's use by channel
// (multiplexing) and the stations as columns with time downwards (Token-Bus,
// CSMA/CD, Token-Ring).
#include <algorithm>
#include <deque>
#include <map>

#include "diagramme/bauen.h"

namespace Diagramme {

namespace {

// Stands for no element. The builders keep an element as its index, f.Zahl() - 1 right after
// adding it, and reach it later through f.Bei, so the index must be taken before the next element
// is added.
constexpr size_t kKeins = static_cast<size_t>(-1);

// Any number other than 4 or 5 comes out yellow, also the 0 that Wert gives when the event has no
// such field.
uint8_t Zielfarbe(int ziel) { return ziel == 4 ? Weiss : ziel == 5 ? Hellrot : Gelb; }

// Station i takes the lane from i - 1 to i, so the four lanes together cover 0 to 4, the range the
// jam bar and the way round the ring count on.
std::vector<Bahn> Stationen() {
  std::vector<Bahn> b;
  for (int i = 1; i <= 4; ++i)
    b.push_back({Sprache::Trf("DEE %1", {std::to_string(i)}), i - 1.0, static_cast<double>(i)});
  return b;
}
// The middle of the station's lane: 3 gives 2.5. Numbers outside 1 to 4 are pulled to the nearest
// station, so 0 lands on station 1 at 0.5.
double Station(int i) { return std::clamp(i, 1, 4) - 0.5; }

// ---- 10: Multiplexing, one row per channel of the shared line ----
class Multiplexing : public Bauer {
 public:
  void Anfang(Figur& f) override {
    f.titel = Sprache::Tr("die gemeinsame Leitung, eine Zeile je Kanal");
    for (int i = 1; i <= 3; ++i)
      f.bahnen.push_back(
          {Sprache::Trf("Kanal DEE %1", {std::to_string(i)}), i - 1.0, static_cast<double>(i)});
    f.zeitachse = Sprache::Tr("Schritt");
    f.legende = Sprache::Tr(
        "Balken: auf der gemeinsamen Leitung, Farbe nach Ziel (DEE 4 weiß, "
        "5 rot, 6 gelb); dünn darunter: auf der direkten Leitung");
    f.proSchritt = 6;
    f.proBahn = 44;
  }

  // Messages of one half finish in the order they began, so each event
  // belongs to the oldest message still waiting for it.
  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    const uint64_t s = e.schritt;
    const double t = static_cast<double>(s);
    if (Ist(e, "neu")) {
      Nachricht n;
      // Clamped so that the message falls into one of the three rows; Naechste clamps the event's
      // sender in the same way, or the two would not match.
      n.sender = std::clamp(Wert(e, "sender"), 1, 3);
      n.ziel = Wert(e, "empfaenger");
      n.spur = (zaehler_++) % 4;
      const double y = Zeile(n) + 0.72 + 0.06 * n.spur;
      // Starts with no length; being open it reaches to the cursor until the direct delivery
      // closes it.
      Element& d = Strecke(f, "direkt", s, t, y, t, y, Zielfarbe(n.ziel), 0);
      d.offen = true;
      d.von = static_cast<int16_t>(n.sender);
      d.nach = static_cast<int16_t>(n.ziel);
      // Must come before the mark is added, or the index would be the mark's.
      n.direkt = f.Zahl() - 1;
      Marke(f, e, t, y, Zeichen::Punkt, Zielfarbe(n.ziel));
      nachrichten_.push_back(n);
      return;
    }
    if (Ist(e, "multiplexer")) {
      Nachricht* n = Naechste(kanal_, nachrichten_.size(), "sender", Wert(e, "sender"), e);
      if (n == nullptr) return;
      const double y = Zeile(*n) + 0.1 + 0.12 * n->spur;
      Element& b = Feld(f, "gemeinsam", s, t, t, y, y + 0.1, Zielfarbe(n->ziel), Voll);
      b.offen = true;
      b.von = static_cast<int16_t>(n->sender);
      b.nach = static_cast<int16_t>(n->ziel);
      n->gemeinsam = f.Zahl() - 1;
      Marke(f, e, t, y, Zeichen::Dreieck, Zielfarbe(n->ziel));
    } else if (Ist(e, "demultiplexer")) {
      // Only messages that have already passed the multiplexer can come out here, hence kanal_ as
      // the bound.
      Nachricht* n = Naechste(demux_, kanal_, "ziel", Wert(e, "ziel"), e);
      if (n == nullptr) return;
      if (n->gemeinsam != kKeins) Schliessen(f.Bei(n->gemeinsam), s, t);
      Marke(f, e, t, Zeile(*n) + 0.15 + 0.12 * n->spur, Zeichen::Strich, Zielfarbe(n->ziel));
    } else if (Ist(e, "zugestellt")) {
      const Erklaerung::Wert* l = Erklaerung::Finde(e, "leitung");
      // The line is given as a text, for which the helper Wert would return only its default, so
      // the value is looked up directly.
      const bool direkt =
          l != nullptr && l->text != nullptr && std::strcmp(l->text, "direkte") == 0;
      // The two deliveries of a message are counted apart: the direct one may come at any time
      // after its start, the one over the shared line only after the demultiplexer.
      Nachricht* n = direkt ? Naechste(direktZu_, nachrichten_.size(), "ziel", Wert(e, "ziel"), e)
                            : Naechste(gemeinsamZu_, demux_, "ziel", Wert(e, "ziel"), e);
      if (n == nullptr) return;
      // Only the direct line ends at its delivery; the bar on the shared line was closed at the
      // demultiplexer.
      if (direkt && n->direkt != kKeins) Schliessen(f.Bei(n->direkt), s, t);
      const double y =
          direkt ? Zeile(*n) + 0.72 + 0.06 * n->spur : Zeile(*n) + 0.15 + 0.12 * n->spur;
      Element& m = Marke(f, e, t, y, direkt ? Zeichen::Strich : Zeichen::Kreis, Zielfarbe(n->ziel));
      m.von = static_cast<int16_t>(n->sender);
      m.nach = static_cast<int16_t>(n->ziel);
    }
    // Last, since erasing from the deque invalidates the pointer n used in the branches above.
    Vergessen();
  }

 private:
  // The messages every event has passed are done with.
  void Vergessen() {
    // The slowest of the four counters decides, so a message stays as long as one of its events is
    // outstanding. With 300, 290, 280 and 260 the first 260 go and the counters become 40, 30, 20
    // and 0.
    const size_t fertig = std::min({kanal_, demux_, direktZu_, gemeinsamZu_});
    // Dropped in batches, so that the erasing is not repeated at each event.
    if (fertig < 256) return;
    nachrichten_.erase(nachrichten_.begin(),
                       nachrichten_.begin() + static_cast<std::ptrdiff_t>(fertig));
    // The counters are positions in the deque and must move with it. The element indices inside
    // the messages refer to the figure and stay as they are.
    for (size_t* i : {&kanal_, &demux_, &direktZu_, &gemeinsamZu_}) *i -= fertig;
  }

  // direkt and gemeinsam are indices of the message's two elements in the figure; gemeinsam stays
  // kKeins until the multiplexer event.
  struct Nachricht {
    int sender = 1, ziel = 4, spur = 0;
    size_t direkt = kKeins, gemeinsam = kKeins;
  };
  static double Zeile(const Nachricht& n) { return n.sender - 1.0; }
  // The oldest message still waiting for the event (one of the first bis),
  // when it is the one the event names: a figure asked for in the middle of
  // a run hears of messages that began before it, and leaves them out.
  Nachricht* Naechste(size_t& i, size_t bis, const char* feld, int32_t wert,
                      const Erklaerung::Ereignis& e) {
    if (i >= bis || i >= nachrichten_.size()) return nullptr;
    Nachricht& n = nachrichten_[i];
    // An event without the field is not checked and takes the oldest message. On a mismatch the
    // counter stays put, so the message goes on waiting for its own event.
    if (Erklaerung::Finde(e, feld) != nullptr &&
        (std::strcmp(feld, "sender") == 0 ? n.sender != std::clamp(wert, 1, 3) : n.ziel != wert))
      return nullptr;
    ++i;
    return &n;
  }
  std::deque<Nachricht> nachrichten_;
  // For each kind of event the position of the next message waiting for it. The bounds given to
  // Naechste keep gemeinsamZu_ <= demux_ <= kanal_ <= the number of messages, and direktZu_ within
  // that number too.
  size_t kanal_ = 0, demux_ = 0, direktZu_ = 0, gemeinsamZu_ = 0;
  int zaehler_ = 0;
};

// ---- 11: Token-Bus ----
class TokenBus : public Bauer {
 public:
  void Anfang(Figur& f) override {
    f.titel = Sprache::Tr("Weg des Tokens und der Rahmen");
    f.bahnen = Stationen();
    f.zeitNachUnten = true;
    f.zeitachse = Sprache::Tr("Schritt");
    f.legende = Sprache::Tr(
        "gelb das Token und wer es hält, weiß die Rahmen bis alle sie "
        "empfangen haben; Punkte: der Rahmen erreicht die Station");
    f.proSchritt = 2;
    f.proBahn = 80;
    // The token is with station 1 from step 1 on, so the first pass already finds a holder's line
    // to close.
    Halten(f, 1, 1);
  }

  // Follows one token and one frame at a time: halter_ and rahmen_ are their open lines, which
  // later events close.
  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    const uint64_t s = e.schritt;
    // Several passes in one step stand below one another.
    if (s != letzterSchritt_) {
      letzterSchritt_ = s;
      imSchritt_ = 0;
    }
    // The first event of step 7 stands at 7.0, the next at 7.2, then 7.4, 7.6 and 7.8. From the
    // fifth on all stay at 7.8, so none slips into step 8.
    const double t = static_cast<double>(s) + 0.2 * std::min(imSchritt_++, 4);
    if (Ist(e, "token")) {
      const int von = Wert(e, "von"), nach = Wert(e, "nach");
      // The old holder's line has to be closed before Halten overwrites halter_, or it would keep
      // growing with the cursor.
      if (halter_ != kKeins) Schliessen(f.Bei(halter_), s, t);
      // Both ends have the same time, so the pass is drawn straight across the columns.
      Element& w = Strecke(f, "tokenweg", s, t, Station(von), t, Station(nach), Gelb, Pfeil);
      w.von = static_cast<int16_t>(von);
      w.nach = static_cast<int16_t>(nach);
      Marke(f, e, t, Station(von), Zeichen::Raute, Gelb);
      Halten(f, nach, t);
    } else if (Ist(e, "sendet")) {
      const int st = Wert(e, "station");
      // The frame's line runs right of the column's middle, the holder's line left of it, so both
      // can be seen while a station holds the token and sends.
      Element& r =
          Strecke(f, "rahmen", s, t, Station(st) + 0.12, t, Station(st) + 0.12, Weiss, Dick);
      r.offen = true;
      r.von = static_cast<int16_t>(st);
      rahmen_ = f.Zahl() - 1;
      sender_ = st;
      // Kept for the slanted lines to the stations reached later, which all begin where the
      // sending began.
      senderAb_ = t;
      Marke(f, e, t, Station(st), Zeichen::Dreieck, Weiss,
            std::to_string(Wert(e, "einheiten")).c_str());
    } else if (Ist(e, "erreicht")) {
      const int st = Wert(e, "station");
      Strecke(f, "ausbreitung", s, senderAb_, Station(Wert(e, "sender", sender_)), t, Station(st),
              Grau, Gestrichelt)
          .bis = s;
      Marke(f, e, t, Station(st), Zeichen::Punkt, Weiss);
    } else if (Ist(e, "empfangen")) {
      if (rahmen_ != kKeins) Schliessen(f.Bei(rahmen_), s, t);
      // Cleared so that a further reception does not move the end of a line already closed.
      rahmen_ = kKeins;
      Marke(f, e, t, Station(Wert(e, "station")), Zeichen::Kreis, Weiss);
    } else if (Ist(e, "nichts")) {
      Marke(f, e, t, Station(Wert(e, "station")), Zeichen::Kreis, Dunkelgrau);
    }
  }

 private:
  // The time may carry the fraction that spreads the events of a step; the cast cuts it off, so
  // 7.4 gives step 7 for the element.
  void Halten(Figur& f, int station, double t) {
    Element& h = Strecke(f, "tokenhalter", static_cast<uint64_t>(t), t, Station(station) - 0.12, t,
                         Station(station) - 0.12, Gelb, 0);
    h.offen = true;
    h.von = static_cast<int16_t>(station);
    halter_ = f.Zahl() - 1;
  }
  size_t halter_ = kKeins, rahmen_ = kKeins;
  int sender_ = 1;
  double senderAb_ = 1;
  uint64_t letzterSchritt_ = 0;
  int imSchritt_ = 0;
};

// ---- 12: CSMA/CD: the bus positions across, time downwards ----
class CsmaCd : public Bauer {
 public:
  void Anfang(Figur& f) override {
    f.titel = Sprache::Tr("Ausbreitung auf dem Bus, Kollisionen");
    f.bahnen = Stationen();
    f.zeitNachUnten = true;
    f.zeitachse = Sprache::Tr("Schritt");
    f.legende = Sprache::Tr(
        "weiß gesendet, Linien: die Signalfront; rot Kollision und "
        "Störsignal; gelb gestrichelt: Warten nach der Kollision");
    f.proSchritt = 3;
    f.proBahn = 80;
  }

  // sendet_ and warten_ hold the open line per station; the events start and end these, and the
  // start step in sendet_ is where the signal fronts begin.
  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    const uint64_t s = e.schritt;
    const double t = static_cast<double>(s);
    if (Ist(e, "frei")) {
      const int a = Wert(e, "a"), b = Wert(e, "b");
      Senden(f, a, s);
      Senden(f, b, s);
      WartenEnde(f, 0, s);
      Marke(f, e, t, Station(a), Zeichen::Dreieck, Weiss).nach = static_cast<int16_t>(b);
      // The last element is still the mark added just before; it gets its second station here.
      f.elemente.back().von = static_cast<int16_t>(a);
    } else if (Ist(e, "wiederholt")) {
      const int st = Wert(e, "station");
      WartenEnde(f, st, s);
      Senden(f, st, s);
      // The second station's retransmission carries the draw that let it send.
      const int los = Wert(e, "los", -1);
      // The default -1 tells a missing draw from a drawn 0, which is labelled as well.
      Element& m = Marke(f, e, t, Station(st), Zeichen::Stern, Weiss);
      m.von = static_cast<int16_t>(st);
      if (los >= 0) {
        Beschriften(m, los);
        m.wert = los;
      }
    } else if (Ist(e, "erreicht")) {
      const int st = Wert(e, "station"), von = Wert(e, "sender");
      auto it = sendet_.find(von);
      // Without a known start of the sending there is no front to draw, only the mark.
      if (it != sendet_.end())
        Strecke(f, "ausbreitung", it->second.ab, static_cast<double>(it->second.ab), Station(von),
                t, Station(st), Grau, 0)
            .bis = s;
      Marke(f, e, t, Station(st), Zeichen::Punkt, Weiss).von = static_cast<int16_t>(von);
    } else if (Ist(e, "kollision")) {
      const int a = Wert(e, "a"), b = Wert(e, "b");
      // Turns a bus position into lanes, 200 units to a lane: 400 gives 1.5, the middle of station
      // 2, and 500 gives 2.0, the border between 2 and 3. Without a position it is the border to
      // the right of station a.
      const double x = (Wert(e, "x", 100 + 200 * a) - 100) / 200.0;
      for (int st : {a, b}) {
        auto it = sendet_.find(st);
        if (it == sendet_.end()) continue;
        Strecke(f, "ausbreitung", it->second.ab, static_cast<double>(it->second.ab), Station(st), t,
                x, Hellrot, 0)
            .bis = s;
      }
      // A loop of its own after the fronts, because ending a transmission erases the start step
      // they are drawn from.
      for (int st : {a, b}) SendenEnde(f, st, s);
      Element& k = Marke(f, e, t, x, Zeichen::Stern, Hellrot);
      k.von = static_cast<int16_t>(a);
      k.nach = static_cast<int16_t>(b);
    } else if (Ist(e, "stoersignal")) {
      // Erasing an entry would invalidate the loop's iterator, so the bars are only closed here
      // and the map is emptied afterwards.
      for (auto& [st, sd] : sendet_) SendenEnde(f, st, s, false);
      sendet_.clear();
      // One step long and across all four columns.
      Element& j = Feld(f, e.art->name, s, t, t + 1, 0, 4, Hellrot, Voll);
      (void)j;
    } else if (Ist(e, "reihenfolge")) {
      const int a = Wert(e, "erster"), b = Wert(e, "zweiter");
      Warten(f, a, s);
      Warten(f, b, s);
      Element& m = Marke(f, e, t, Station(a), Zeichen::Raute, Gelb);
      m.von = static_cast<int16_t>(a);
      m.nach = static_cast<int16_t>(b);
    } else if (Ist(e, "verfallen")) {
      // The second station's chance lapsed: its draw, or nothing to send.
      const int st = Wert(e, "station");
      Element& m =
          Marke(f, e, t, Station(st), Zeichen::Raute, Gelb, std::to_string(Wert(e, "los")).c_str());
      m.von = static_cast<int16_t>(st);
      m.wert = Wert(e, "los");
    } else if (Ist(e, "empfangen")) {
      const int st = Wert(e, "station");
      SendenEnde(f, st, s);
      Marke(f, e, t, Station(st), Zeichen::Kreis, Weiss).von = static_cast<int16_t>(st);
    } else if (Ist(e, "belegt") || Ist(e, "wartet")) {
      const int st = Wert(e, "station");
      Marke(f, e, t, Station(st), Zeichen::Kreis, Dunkelgrau).von = static_cast<int16_t>(st);
    }
  }

 private:
  struct Sendung {
    uint64_t ab = 0;
    size_t balken = kKeins;
  };
  void Senden(Figur& f, int st, uint64_t s) {
    // Ends a transmission still noted for the station first; its index would otherwise be
    // overwritten and its bar stay open.
    SendenEnde(f, st, s);
    Element& b = Strecke(f, "senden", s, static_cast<double>(s), Station(st) + 0.1,
                         static_cast<double>(s), Station(st) + 0.1, Weiss, Dick);
    b.offen = true;
    b.von = static_cast<int16_t>(st);
    sendet_[st] = {s, f.Zahl() - 1};
  }
  void SendenEnde(Figur& f, int st, uint64_t s, bool weg = true) {
    auto it = sendet_.find(st);
    if (it == sendet_.end()) return;
    if (it->second.balken != kKeins) {
      Element& b = f.Bei(it->second.balken);
      if (b.offen) Schliessen(b, s, static_cast<double>(s));
    }
    // With weg false the entry stays, for a caller that is walking through sendet_.
    if (weg) sendet_.erase(it);
  }
  // After a collision both wait: A until the bus is silent, B for its chance.
  void Warten(Figur& f, int st, uint64_t s) {
    Element& w = Strecke(f, "warten", s, static_cast<double>(s), Station(st) - 0.1,
                         static_cast<double>(s), Station(st) - 0.1, Gelb, Gestrichelt);
    w.offen = true;
    w.von = static_cast<int16_t>(st);
    warten_[st] = f.Zahl() - 1;
  }
  // st 0: every wait ends (a new pair starts: a chance that was not taken).
  void WartenEnde(Figur& f, int st, uint64_t s) {
    for (auto it = warten_.begin(); it != warten_.end();) {
      // 0 can serve as the sign for all because the stations count from 1.
      if (st != 0 && it->first != st) {
        ++it;
        continue;
      }
      Schliessen(f.Bei(it->second), s, static_cast<double>(s));
      // erase gives the next entry, so the loop must not advance by itself here.
      it = warten_.erase(it);
    }
  }
  std::map<int, Sendung> sendet_;
  std::map<int, size_t> warten_;
};

// ---- 13: Token-Ring: stations in the token's direction ----
class TokenRing : public Bauer {
 public:
  void Anfang(Figur& f) override {
    f.titel = Sprache::Tr("Weg des Tokens und der Rahmen um den Ring");
    f.bahnen = Stationen();
    f.zeitNachUnten = true;
    f.zeitachse = Sprache::Tr("Schritt");
    f.legende = Sprache::Tr(
        "gelb das freie Token, rot der Rahmen von Station zu Station "
        "(rechts hinaus, links wieder herein)");
    f.proSchritt = 1;
    f.proBahn = 80;
    // The token begins at station 1 in step 1; its first way is drawn from there.
    token_ = {1, 1};
  }

  // token_ and rahmen_ remember where each was last seen. Weg draws from there to the new place
  // and moves them on, so every passing event adds one piece to the path.
  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    const uint64_t s = e.schritt;
    const double t = static_cast<double>(s);
    if (Ist(e, "kreist")) {
      // The free token sets out from where it stands at the start.
      Marke(f, e, t, Station(token_.station), Zeichen::Raute, Gelb).von =
          static_cast<int16_t>(token_.station);
    } else if (Ist(e, "vorbei")) {
      const int st = Wert(e, "station");
      Weg(f, "tokenweg", token_, {st, t}, Gelb, s);
      Marke(f, e, t, Station(st), Zeichen::Strich, Gelb,
            std::to_string(Wert(e, "einheiten")).c_str())
          .von = static_cast<int16_t>(st);
    } else if (Ist(e, "token")) {
      const int st = Wert(e, "station");
      Weg(f, "tokenweg", token_, {st, t}, Gelb, s);
      Element& h =
          Strecke(f, "tokenhalter", s, t, Station(st) - 0.1, t, Station(st) - 0.1, Gelb, Dick);
      h.offen = true;
      h.von = static_cast<int16_t>(st);
      halter_ = f.Zahl() - 1;
      // The frame sets out where and when the token was taken.
      rahmen_ = {st, t};
      Marke(f, e, t, Station(st), Zeichen::Dreieck, Gelb,
            std::to_string(Wert(e, "einheiten")).c_str())
          .von = static_cast<int16_t>(st);
    } else if (Ist(e, "kopiert")) {
      const int st = Wert(e, "station");
      Weg(f, "rahmen", rahmen_, {st, t}, Hellrot, s);
      Element& m = Marke(f, e, t, Station(st), Zeichen::Punkt, Weiss);
      m.von = static_cast<int16_t>(Wert(e, "sender"));
      m.nach = static_cast<int16_t>(st);
    } else if (Ist(e, "zurueck")) {
      // The frame's head is back at its sender, which takes it off the ring.
      const int st = Wert(e, "station");
      Weg(f, "rahmen", rahmen_, {st, t}, Hellrot, s);
      Marke(f, e, t, Station(st), Zeichen::Kreis, Hellrot).von = static_cast<int16_t>(st);
    } else if (Ist(e, "entfernt")) {
      // Its end has come round too: the ring is clear of it.
      const int st = Wert(e, "station");
      Marke(f, e, t, Station(st), Zeichen::Kreuz, Hellrot).von = static_cast<int16_t>(st);
    } else if (Ist(e, "frei")) {
      const int st = Wert(e, "station");
      if (halter_ != kKeins) Schliessen(f.Bei(halter_), s, t);
      halter_ = kKeins;
      // The station is where the token was taken, but the time is now that of its release, so its
      // next way does not begin during the transmission.
      token_ = {st, t};
      Marke(f, e, t, Station(st), Zeichen::Raute, Gelb).von = static_cast<int16_t>(st);
    }
  }

 private:
  struct Ort {
    int station = 1;
    double t = 1;
  };
  // From one station to the next in the token's direction; past station 4
  // it leaves on the right and comes back on the left.
  void Weg(Figur& f, const char* art, Ort& von, Ort nach, uint8_t farbe, uint64_t s) {
    // A way past station 4 is drawn in two pieces. From station 3 at time 10 to station 1 at time
    // 14, a is 2.5 and b becomes 4.5; the edge at 4 is reached at 10 + 4 * 1.5 / 2 = 13. One piece
    // goes from 2.5 to 4, the other from 0 to 0.5 at time 14.
    double a = Station(von.station), b = Station(nach.station);
    if (b < a) b += 4;
    if (b > 4) {
      const double mitte = von.t + (nach.t - von.t) * (4 - a) / (b - a);
      Strecke(f, art, s, von.t, a, mitte, 4, farbe, 0).bis = s;
      Strecke(f, art, s, mitte, 0, nach.t, b - 4, farbe, 0).bis = s;
    } else {
      Strecke(f, art, s, von.t, a, nach.t, b, farbe, 0).bis = s;
    }
    f.elemente.back().von = static_cast<int16_t>(von.station);
    f.elemente.back().nach = static_cast<int16_t>(nach.station);
    // von is the caller's token_ or rahmen_, so this moves it on for the next piece; it must
    // follow the drawing, which needs the old place.
    von = nach;
  }
  Ort token_, rahmen_;
  size_t halter_ = kKeins;
};

}  // namespace

// Any number but 10, 11 and 12 gives the Token-Ring, so the caller has to pass only the numbers
// meant for this builder.
std::unique_ptr<Bauer> NetzBauer(int item) {
  switch (item) {
    case 10:
      return std::make_unique<Multiplexing>();
    case 11:
      return std::make_unique<TokenBus>();
    case 12:
      return std::make_unique<CsmaCd>();
    default:
      return std::make_unique<TokenRing>();
  }
}

}  // namespace Diagramme
