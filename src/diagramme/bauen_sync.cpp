// The figures of the three synchronisation visualisations: bit cells of the
// line over time, at the sender and where the receiver takes them.
#include <array>

#include "diagramme/bauen.h"

namespace Diagramme {

namespace {

// A bit cell: filled for 1, a frame for 0, as the line is drawn; its steps
// are those it covers.
Element& Zelle(Figur& f, const char* art, double t, double laenge, double bahn, int wert,
               uint8_t farbe, uint8_t mehr = 0) {
  // Steps start at 1 here, so a cell placed before that is given step 1 while its drawn position
  // stays t; a fractional t is cut down to its whole step.
  const uint64_t s = t < 1 ? 1 : static_cast<uint64_t>(t);
  Element& e = Feld(f, art, s, t, t + laenge, bahn + 0.3, bahn + 0.7, farbe,
                    static_cast<uint8_t>((wert == 1 ? Voll : Rahmen) | mehr));
  // bis is inclusive: a cell at step 10 with length 11 covers 10 to 20, and its neighbour starts
  // at 21. Length 0 puts bis one step before s, so Ruhe, which passes 0, also marks its element
  // open.
  e.bis = s + static_cast<uint64_t>(laenge) - 1;
  e.wert = wert;
  return e;
}

// In the order sent, index 0 first; the loop in Ereignis relies on there being eight entries.
constexpr std::array<int, 8> kFlagge = {0, 1, 1, 1, 1, 1, 1, 0};

// ---- 5: Synchrone Datenübertragung ----
class Synchron : public Bauer {
 public:
  void Anfang(Figur& f) override {
    f.titel = Sprache::Tr("Bitzellen der Leitung");
    f.bahnen = {{Sprache::Tr("Sender"), 0, 1}, {Sprache::Tr("Empfänger"), 1, 2}};
    f.zeitachse = Sprache::Tr("Schritt");
    f.legende = Sprache::Tr(
        "gefüllt 1, Rahmen 0; Flaggen türkis, Stopfbits rot, "
        "Nachsynchronisation gelb");
    f.proSchritt = 2;
    // No flag has been seen yet, so this uses the initial laufzeit_ of 35: the idle line starts at
    // 1 for the sender and at 36 for the receiver.
    Ruhe(f, 1);
  }

  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    const uint64_t s = e.schritt;
    if (Ist(e, "startflagge") || Ist(e, "stoppflagge")) {
      // Both values are read before anything is drawn, because RuheEnde, Zellen and Ruhe place the
      // receiver's elements with them. They stay in the members for the data and stuffed bits that
      // follow, which do not read them again.
      periode_ = Wert(e, "periode", periode_);
      laufzeit_ = Wert(e, "laufzeit", laufzeit_);
      // On a stop flag the idle line has normally been closed by the start flag already, and the
      // call then changes nothing.
      RuheEnde(f, s);
      for (int i = 0; i < 8; ++i)
        Zellen(f, "zelle_flagge", static_cast<double>(s) + i * periode_, kFlagge[i], Tuerkis);
      Marke(f, e, s, 0.15, Zeichen::Dreieck, Tuerkis);
      // The line is idle again once the eight flag cells are over: with s = 100 and a period of 11
      // the last cell starts at 177 and the idle line at 188.
      if (Ist(e, "stoppflagge")) Ruhe(f, static_cast<double>(s) + 8.0 * periode_);
    } else if (Ist(e, "datenbit")) {
      const int w = Wert(e, "wert");
      Zellen(f, "zelle_bit", static_cast<double>(s), w, Weiss);
      Marke(f, e, static_cast<double>(s), 0.15, Zeichen::Strich, Weiss, w == 1 ? "1" : "0");
    } else if (Ist(e, "stopfbit")) {
      const int w = Wert(e, "wert");
      Zellen(f, "zelle_stopfbit", static_cast<double>(s), w, Hellrot, Schraffiert);
      Marke(f, e, static_cast<double>(s), 0.15, Zeichen::Raute, Hellrot, w == 1 ? "1" : "0");
    } else if (Ist(e, "nachsynchronisiert") || Ist(e, "bitgrenze")) {
      // The receiver resynchronises where the level changes and where only
      // the kind of bit does.
      Marke(f, e, s, 1.85, Zeichen::Dreieck, Gelb);
    } else if (Ist(e, "ende")) {
      Marke(f, e, s, 1.85, Zeichen::Kreis, Grau);
    }
  }

 private:
  // A cell at the sender and the same cell where it reaches the receiver.
  void Zellen(Figur& f, const char* art, double t, int wert, uint8_t farbe, uint8_t mehr = 0) {
    Zelle(f, art, t, periode_, 0, wert, farbe, mehr);
    Zelle(f, art, t + laufzeit_, periode_, 1, wert, farbe, mehr);
  }
  // The idle line (0) from t on, at the sender, and laufzeit later at the receiver.
  void Ruhe(Figur& f, double t) {
    for (int b = 0; b < 2; ++b) {
      Element& e = Zelle(f, "ruhe", t + b * laufzeit_, 0, b, 0, Dunkelgrau);
      e.offen = true;
      // The index must be taken straight after Zelle, while the new element is still the last one;
      // RuheEnde finds it again through Bei.
      ruhe_[b] = f.Zahl() - 1;
    }
  }
  void RuheEnde(Figur& f, uint64_t s) {
    for (int b = 0; b < 2; ++b) {
      if (ruhe_[b] == kKeins) continue;
      Element& e = f.Bei(ruhe_[b]);
      // The receiver sees the line go busy laufzeit_ later: a flag at step 50 with laufzeit_ 35
      // closes the idle cells at 50 and 85.
      Schliessen(e, s + b * laufzeit_, static_cast<double>(s) + b * laufzeit_);
      ruhe_[b] = kKeins;
    }
  }

  // Marks that no element is open; an index of 0 would not do, since it can be a real element.
  static constexpr size_t kKeins = static_cast<size_t>(-1);
  int periode_ = 11, laufzeit_ = 35;
  size_t ruhe_[2] = {kKeins, kKeins};
};

// ---- 6: Asynchrone Datenübertragung: one row per character ----
class Asynchron : public Bauer {
 public:
  void Anfang(Figur& f) override {
    f.titel = Sprache::Tr("ein Zeichen je Zeile");
    f.zeitachse = Sprache::Tr("Schritte ab dem Startbit");
    f.legende = Sprache::Tr(
        "oben gesendet, unten beim Empfänger mit seinen Abtastungen; "
        "gefüllt 1, Rahmen 0");
    f.proSchritt = 1;
    f.proBahn = 56;
  }

  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    if (Ist(e, "startbit")) {
      Zeile(f, e);
      return;
    }
    // Without a row there is no start bit to measure from, and size() - 1 below would wrap around.
    if (f.basis.empty()) return;
    const size_t z = f.basis.size() - 1;
    // Time within a row counts from its start bit: a row begun at step 200 shows step 255 at 55.
    // Converting before subtracting keeps an earlier step negative instead of letting the unsigned
    // difference wrap.
    const double t = static_cast<double>(e.schritt) - static_cast<double>(f.basis[z]);
    // Just below the receiver's cells, which Zeile draws from 0.55 to 0.8 of the row.
    const double unten = static_cast<double>(z) + 0.9;
    if (Ist(e, "start")) {
      Marke(f, e, t, unten, Zeichen::Dreieck, Gelb);
    } else if (Ist(e, "datenbit")) {
      Marke(f, e, t, unten, Zeichen::Punkt, Weiss, Wert(e, "wert") == 1 ? "1" : "0");
    } else if (Ist(e, "paritaet")) {
      Marke(f, e, t, unten, Zeichen::Punkt, Hellgruen, Wert(e, "wert") == 1 ? "1" : "0");
    } else if (Ist(e, "paritaetsfehler")) {
      Marke(f, e, t, unten, Zeichen::Kreuz, Hellrot, Wert(e, "wert") == 1 ? "1" : "0");
    } else if (Ist(e, "stoppbit")) {
      Marke(f, e, t, unten, Zeichen::Kreis, Tuerkis);
    }
  }

 private:
  void Zeile(Figur& f, const Erklaerung::Ereignis& e) {
    const uint64_t s = e.schritt;
    // Taken before the push, so z is the zero-based row, while the title uses the size after it:
    // the first character gets lane 0 to 1 and the name with number 1.
    const double z = static_cast<double>(f.basis.size());
    f.basis.push_back(s);
    f.bahnen.push_back({Sprache::Trf("Zeichen %1", {std::to_string(f.basis.size())}), z, z + 1});
    const int p = Wert(e, "periode", 39), lauf = Wert(e, "laufzeit", 35);
    const int n = Wert(e, "n", 8), daten = Wert(e, "daten");
    // A parity bit of -1 means that the character has none, and no cell is made for it.
    const int paritaet = Wert(e, "paritaetsbit", -1), stopp = Wert(e, "stoppbits", 1);
    // The line's bits in the order sent: start, data, parity, stop bits.
    struct Bit {
      const char* art;
      int wert;
      uint8_t farbe;
    };
    std::vector<Bit> bits;
    bits.push_back({"zelle_start", 0, Gelb});
    // The lowest bit goes first: daten = 5 with n = 8 gives 1, 0, 1, 0, 0, 0, 0, 0.
    for (int i = 0; i < n; ++i) bits.push_back({"zelle_daten", (daten >> i) & 1, Weiss});
    if (paritaet >= 0) bits.push_back({"zelle_paritaet", paritaet, Hellgruen});
    for (int i = 0; i < stopp; ++i) bits.push_back({"zelle_stopp", 1, Tuerkis});
    // The first pass draws the sender's cells in the upper half of the row, the second the same
    // bits in the lower half, shifted right by lauf.
    for (int b = 0; b < 2; ++b) {
      const double y = z + (b == 0 ? 0.05 : 0.45);
      const double versatz = b == 0 ? 0 : lauf;
      // One period of idle line at level 1 ahead of the start bit, so that its fall to 0 can be
      // seen. For the sender this lies at negative times, from -p to 0.
      Feld(f, "ruhe", s, versatz - p, versatz, y + 0.1, y + 0.35, Dunkelgrau, Voll).wert = 1;
      for (size_t i = 0; i < bits.size(); ++i) {
        const double t = versatz + static_cast<double>(i) * p;
        // The position is relative to the row, but the step is absolute. With s = 100, p = 39 and
        // lauf = 35, the first data bit reaches the receiver at t = 74 and covers steps 174 to
        // 212.
        Element& c = Feld(f, bits[i].art, s + static_cast<uint64_t>(t), t, t + p, y + 0.1, y + 0.35,
                          bits[i].farbe, bits[i].wert == 1 ? Voll : Rahmen);
        c.wert = bits[i].wert;
        c.bis = c.schritt + static_cast<uint64_t>(p) - 1;
      }
    }
    Marke(f, e, 0, z + 0.05, Zeichen::Dreieck, Gelb);
  }
};

// ---- 7: Übertragungsfehler ungleicher Uhren ----
class Ohnesynchron : public Bauer {
 public:
  void Anfang(Figur& f) override {
    f.titel = Sprache::Tr("Bits und Abtastungen");
    f.bahnen = {{Sprache::Tr("Sender"), 0, 1}, {Sprache::Tr("Empfänger"), 1, 2}};
    f.zeitachse = Sprache::Tr("Schritt");
    f.legende = Sprache::Tr(
        "oben die Bits, wie sie beim Empfänger ankommen, unten seine "
        "Abtastungen; rot doppelt gelesen oder verloren");
    f.proSchritt = 2;
  }

  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    const double t = static_cast<double>(e.schritt);
    if (Ist(e, "bit")) {
      const int w = Wert(e, "wert");
      // A bit lasts until the next one begins, so its cell is closed here, before letzte_ moves on
      // to the new cell. The length given to Zelle below is the provisional extent of the open
      // cell.
      if (letzte_ != kKeins) Schliessen(f.Bei(letzte_), e.schritt, t);
      Element& c = Zelle(f, "zelle", t, Wert(e, "bitlaenge", 20), 0, w, Weiss);
      c.offen = true;
      letzte_ = f.Zahl() - 1;
      Marke(f, e, t, 0.15, Zeichen::Strich, Weiss, w == 1 ? "1" : "0");
      return;
    }
    const bool fehler = Ist(e, "doppelt") || Ist(e, "verloren");
    if (!fehler && !Ist(e, "abgetastet")) return;
    const uint8_t farbe = fehler ? Hellrot : Gelb;
    // A vertical line at the sampling time, from the bit cell in the upper lane down to the mark
    // in the lower one, shows which bit the receiver has read.
    Strecke(f, "abtastzeit", e.schritt, t, 0.2, t, 1.6, farbe, Gestrichelt);
    Marke(f, e, t, 1.6, fehler ? Zeichen::Kreuz : Zeichen::Punkt, farbe,
          Wert(e, "wert") == 1 ? "1" : "0");
  }

 private:
  static constexpr size_t kKeins = static_cast<size_t>(-1);
  size_t letzte_ = kKeins;
};

}  // namespace

// Each call makes a new builder, so open cells and remembered periods do not carry over between
// figures. An item other than 5 or 6 gets the unequal clocks figure.
std::unique_ptr<Bauer> SyncBauer(int item) {
  if (item == 5) return std::make_unique<Synchron>();
  if (item == 6) return std::make_unique<Asynchron>();
  return std::make_unique<Ohnesynchron>();
}

}  // namespace Diagramme
