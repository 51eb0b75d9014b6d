// The quantities of every visualisation, measured from the events of a run:
// only the kinds and values the models report, never a sentence.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "erklaerung/erklaerung.h"
#include "messreihe/messreihe.h"
#include "sprache/sprache.h"

namespace Messreihe {

namespace {

using Erklaerung::Ereignis;
using Liste = std::vector<Ereignis>;

constexpr double Keiner = std::numeric_limits<double>::quiet_NaN();

// The units.
constexpr const char* Schritte = Sprache::TrNoop("Schritte");  // the run's pictures
// The model's own steps, where it counts them (the events' modellschritt):
// switching's steps, and the bus steps of Token-Bus and CSMA/CD.
constexpr const char* Modellschritte = Sprache::TrNoop("Modellschritte");
constexpr const char* Bustakte = Sprache::TrNoop("Bustakte");
constexpr const char* Bits = Sprache::TrNoop("Bits");
constexpr const char* Prozent = Sprache::TrNoop("%");
constexpr const char* Anzahl = Sprache::TrNoop("Anzahl");
constexpr const char* Stufen = Sprache::TrNoop("Codestufen");

constexpr Groesse kSynchron[] = {
    {Sprache::TrNoop("Stopfbits je Datenbit"), Prozent},
    {Sprache::TrNoop("Datenbits gesendet"), Anzahl},
    {Sprache::TrNoop("Nachsynchronisationen je Datenbit"), Prozent},
};
constexpr Groesse kAsynchron[] = {
    {Sprache::TrNoop("Bits je Zeichen"), Bits, Sprache::TrNoop("1 + n + p + s")},
    {Sprache::TrNoop("Anteil der Nutzbits"), Prozent, Sprache::TrNoop("100·n / (1 + n + p + s)")},
    {Sprache::TrNoop("Schritte je Zeichen"), Schritte,
     Sprache::TrNoop("P·(b + [r/P] + 1), r = max(1, 36 - s·P)")},
};
constexpr Groesse kOhnesynchron[] = {
    {Sprache::TrNoop("Bits bis zum ersten Schlupf"), Bits,
     Sprache::TrNoop("k + [(v + k·d)/20] + 1 beim ersten k, an dem [(v + k·d)/20] springt")},
    {Sprache::TrNoop("Bits zwischen zwei Schlupfen"), Bits, Sprache::TrNoop("p / |d|, p = 20 + d")},
    {Sprache::TrNoop("Anteil falsch empfangener Bits"), Prozent,
     Sprache::TrNoop("100·|d| / 20 = |Taktdifferenz|")},
};
constexpr Groesse kNachricht[] = {
    {Sprache::TrNoop("Schritte bis zur Zustellung"), Modellschritte},
    {Sprache::TrNoop("Wiederholungen"), Anzahl},
    {Sprache::TrNoop("Abweisungen"), Anzahl},
};
constexpr Groesse kPaket[] = {
    {Sprache::TrNoop("Schritte bis zum letzten Paket"), Modellschritte},
    {Sprache::TrNoop("Pakete außer der Reihe"), Anzahl},
    {Sprache::TrNoop("Abweisungen"), Anzahl},
    {Sprache::TrNoop("Wiederholungen"), Anzahl},
};
constexpr Groesse kMultiplexing[] = {
    {Sprache::TrNoop("Nachrichten auf der gemeinsamen Leitung"), Anzahl,
     Sprache::TrNoop("#{m ≥ 1: 28 ≤ m·k ≤ 57}")},
    {Sprache::TrNoop("Schritte bis zur Zustellung, direkt"), Schritte, Sprache::TrNoop("[90/k]")},
    {Sprache::TrNoop("Schritte bis zur Zustellung, gemeinsam"), Schritte,
     Sprache::TrNoop("[87/k]")},
};
constexpr Groesse kTokenBus[] = {
    {Sprache::TrNoop("Rahmen gesendet"), Anzahl},
    {Sprache::TrNoop("Einheiten je Rahmen"), Anzahl},
    {Sprache::TrNoop("Token-Umlaufzeit"), Bustakte},
    {Sprache::TrNoop("Wartezeit bis zum Senden"), Bustakte},
};
constexpr Groesse kCsma[] = {
    {Sprache::TrNoop("Rahmen gesendet"), Anzahl},
    {Sprache::TrNoop("Kollisionen je Rahmen"), Anzahl},
    {Sprache::TrNoop("Ziehungen der zweiten Station"), Anzahl},
    {Sprache::TrNoop("Wartezeit bis zum Senden"), Bustakte},
};
constexpr Groesse kTokenRing[] = {
    {Sprache::TrNoop("Rahmen gesendet"), Anzahl},
    {Sprache::TrNoop("Einheiten je Rahmen"), Anzahl},
    {Sprache::TrNoop("Token-Umlaufzeit"), Schritte},
};
constexpr Groesse kAnalogDigital[] = {
    {Sprache::TrNoop("Abtastwerte"), Anzahl, Sprache::TrNoop("800 div (800 div n)")},
    {Sprache::TrNoop("Größter Quantisierungsfehler"), Stufen},
    {Sprache::TrNoop("Mittlerer Quantisierungsfehler"), Stufen},
    {Sprache::TrNoop("Abweichung der Treppe von der Kurve"), Stufen},
};
constexpr Groesse kDigitalAnalog[] = {
    {Sprache::TrNoop("Werte"), Anzahl},
    {Sprache::TrNoop("Haltefehler"), Stufen},
};

bool Ist(const Ereignis& e, const char* art) {
  return e.art != nullptr && std::strcmp(e.art->name, art) == 0;
}
int32_t Wert(const Ereignis& e, const char* name, int32_t sonst = 0) {
  const Erklaerung::Wert* w = Erklaerung::Finde(e, name);
  return w != nullptr && w->text == nullptr ? w->zahl : sonst;
}
bool Text(const Ereignis& e, const char* name, const char* text) {
  const Erklaerung::Wert* w = Erklaerung::Finde(e, name);
  return w != nullptr && w->text != nullptr && std::strcmp(w->text, text) == 0;
}
// The step an event belongs to: the program's step counter, which counts the
// run's pictures (for the models that count no steps of their own).
double Schritt(const Ereignis& e) { return static_cast<double>(e.schritt); }
// The model's own step (switching, the bus methods): the time the model
// means, whatever pictures it shows on the way.
double Modellschritt(const Ereignis& e) { return static_cast<double>(e.modellschritt); }

size_t Zahl(const Liste& l, const char* art) {
  return static_cast<size_t>(
      std::count_if(l.begin(), l.end(), [art](const Ereignis& e) { return Ist(e, art); }));
}

double Teil(double zaehler, double nenner) { return nenner > 0 ? zaehler / nenner : Keiner; }

struct Mittel {
  double summe = 0;
  size_t n = 0;
  void Dazu(double v) {
    summe += v;
    ++n;
  }
  double Wert() const { return n > 0 ? summe / static_cast<double>(n) : Keiner; }
};

// ---- 5 Synchron: the frame's stuffed bits and the receiver's resynchronisations ----
std::vector<double> Synchron(const Liste& l) {
  const double daten = static_cast<double>(Zahl(l, "datenbit"));
  // The receiver resynchronises where the level changes, and where only the
  // kind of bit does (a bit boundary on a level that stays).
  const double nach = static_cast<double>(Zahl(l, "nachsynchronisiert") + Zahl(l, "bitgrenze"));
  return {100 * Teil(static_cast<double>(Zahl(l, "stopfbit")), daten), daten,
          100 * Teil(nach, daten)};
}

// ---- 6 Asynchron: the frames as the sender starts them ----
std::vector<double> Asynchron(const Liste& l) {
  Mittel bits, nutz, abstand;
  double vorher = -1;
  for (const Ereignis& e : l) {
    if (!Ist(e, "startbit")) continue;
    const int32_t n = Wert(e, "n");
    const int32_t b = 1 + n + (Wert(e, "paritaetsbit", -1) >= 0 ? 1 : 0) + Wert(e, "stoppbits");
    bits.Dazu(b);
    nutz.Dazu(100.0 * n / b);
    if (vorher >= 0) abstand.Dazu(Schritt(e) - vorher);
    vorher = Schritt(e);
  }
  return {bits.Wert(), nutz.Wert(), abstand.Wert()};
}

// ---- 7 unequal clocks: the receiver's samples against the sender's bits ----
std::vector<double> Ohnesynchron(const Liste& l) {
  std::vector<double> schlupf;  // the steps of the slips
  for (const Ereignis& e : l)
    if (Ist(e, "doppelt") || Ist(e, "verloren")) schlupf.push_back(Schritt(e));
  if (schlupf.empty()) return {Keiner, Keiner, Keiner};
  double bisErster = 0, bitsDazwischen = 0, probenDazwischen = 0;
  const double erster = schlupf.front(), letzter = schlupf.back();
  for (const Ereignis& e : l) {
    const double s = Schritt(e);
    if (Ist(e, "bit")) {
      if (s <= erster) ++bisErster;
      if (s > erster && s <= letzter) ++bitsDazwischen;
    } else if (Ist(e, "abgetastet") || Ist(e, "doppelt") || Ist(e, "verloren")) {
      if (s > erster && s <= letzter) ++probenDazwischen;
    }
  }
  const double luecken = static_cast<double>(schlupf.size() - 1);
  return {bisErster, Teil(bitsDazwischen, luecken), 100 * Teil(luecken, probenDazwischen)};
}

// ---- 8, 9 switching: deliveries, refusals and resends ----
bool Zugestellt(const Ereignis& e) { return Ist(e, "zugestellt") || Ist(e, "ueberholt"); }
bool Gesendet(const Ereignis& e) { return Ist(e, "gesendet") || Ist(e, "erneut"); }

std::vector<double> Nachricht(const Liste& l) {
  // A station sends at most one message: its source names it.
  Mittel dauer;
  for (const Ereignis& z : l) {
    if (!Zugestellt(z)) continue;
    for (const Ereignis& g : l) {
      if (Gesendet(g) && Wert(g, "quelle") == Wert(z, "quelle")) {
        dauer.Dazu(Modellschritt(z) - Modellschritt(g));
        break;
      }
    }
  }
  return {dauer.Wert(), static_cast<double>(Zahl(l, "erneut")),
          static_cast<double>(Zahl(l, "abgewiesen"))};
}

std::vector<double> Paket(const Liste& l, bool ende) {
  // The run ends by itself once every packet is delivered and acknowledged.
  // Out of order is within a packet's stream ("ueberholt").
  double erster = -1, letzter = -1;
  for (const Ereignis& e : l) {
    if (Gesendet(e) && erster < 0) erster = Modellschritt(e);
    if (Zugestellt(e)) letzter = Modellschritt(e);
  }
  const double dauer = ende && erster >= 0 && letzter >= 0 ? letzter - erster : Keiner;
  return {dauer, static_cast<double>(Zahl(l, "ueberholt")),
          static_cast<double>(Zahl(l, "abgewiesen")), static_cast<double>(Zahl(l, "erneut"))};
}

// ---- 10 Multiplexing: the shared line and the messages' time on their way ----
std::vector<double> Multiplexing(const Liste& l) {
  // Messages finish in the order they started, on each side: the k-th
  // delivery of a side is the k-th new message.
  std::vector<double> neu;
  size_t direkt = 0, gemeinsam = 0;
  Mittel dauerDirekt, dauerGemeinsam;
  for (const Ereignis& e : l) {
    if (Ist(e, "neu")) neu.push_back(Schritt(e));
    if (!Ist(e, "zugestellt")) continue;
    if (Text(e, "leitung", "direkte") && direkt < neu.size())
      dauerDirekt.Dazu(Schritt(e) - neu[direkt++]);
    else if (Text(e, "leitung", "gemeinsame") && gemeinsam < neu.size())
      dauerGemeinsam.Dazu(Schritt(e) - neu[gemeinsam++]);
  }
  // Messages on the shared line at the end of every step, from the step the
  // first one left it (before that the line is still filling).
  Mittel belegt;
  int64_t auf = 0;
  bool voll = false;
  for (size_t i = 0; i < l.size(); ++i) {
    const Ereignis& e = l[i];
    if (Ist(e, "multiplexer")) ++auf;
    if (Ist(e, "demultiplexer")) {
      --auf;
      voll = true;
    }
    const bool letztes = i + 1 == l.size();
    if (!letztes && l[i + 1].schritt == e.schritt) continue;
    if (!voll || letztes) continue;  // the last step may be cut short
    // Steps without an event keep the count.
    const uint64_t bis = l[i + 1].schritt;
    for (uint64_t s = e.schritt; s < bis; ++s) belegt.Dazu(static_cast<double>(auf));
  }
  return {belegt.Wert(), dauerDirekt.Wert(), dauerGemeinsam.Wert()};
}

// ---- 11 Token-Bus: frames, the token's round, the wait for it ----
std::vector<double> TokenBus(const Liste& l) {
  Mittel einheiten, runde, warten;
  double ab1 = -1;
  double abgegeben[5] = {-1, -1, -1, -1, -1};  // when each station last passed the token on
  for (const Ereignis& e : l) {
    if (Ist(e, "sendet")) {
      einheiten.Dazu(Wert(e, "einheiten"));
      const int32_t i = Wert(e, "station");
      if (i >= 1 && i <= 4 && abgegeben[i] >= 0) warten.Dazu(Modellschritt(e) - abgegeben[i]);
    } else if (Ist(e, "token")) {
      const int32_t von = Wert(e, "von");
      if (von >= 1 && von <= 4) abgegeben[von] = Modellschritt(e);
      if (von == 1) {
        if (ab1 >= 0) runde.Dazu(Modellschritt(e) - ab1);
        ab1 = Modellschritt(e);
      }
    }
  }
  return {static_cast<double>(Zahl(l, "sendet")), einheiten.Wert(), runde.Wert(), warten.Wert()};
}

// ---- 12 CSMA/CD: frames through, collisions, the second station's draws, waits ----
// After a collision the second station draws once (its chance of one in
// three): a lapsed chance is "verfallen", a taken one its "wiederholt" with
// the draw (los); the first station's "wiederholt" carries none.
bool Gezogen(const Ereignis& e) {
  return Ist(e, "verfallen") || (Ist(e, "wiederholt") && Erklaerung::Finde(e, "los") != nullptr);
}

std::vector<double> Csma(const Liste& l) {
  const double rahmen = static_cast<double>(Zahl(l, "empfangen"));
  const double ziehungen = static_cast<double>(
      std::count_if(l.begin(), l.end(), [](const Ereignis& e) { return Gezogen(e); }));
  // A station that got data while a transmission ran ("belegt" when the bus
  // shows it, "wartet" while the signal is still on its drop line) waits
  // until it starts.
  Mittel warten;
  double seit[5] = {-1, -1, -1, -1, -1};
  auto beginnt = [&](int32_t i, double s) {
    if (i < 1 || i > 4 || seit[i] < 0) return;
    warten.Dazu(s - seit[i]);
    seit[i] = -1;
  };
  for (const Ereignis& e : l) {
    if (Ist(e, "belegt") || Ist(e, "wartet")) {
      const int32_t i = Wert(e, "station");
      if (i >= 1 && i <= 4 && seit[i] < 0) seit[i] = Modellschritt(e);
    } else if (Ist(e, "frei")) {
      beginnt(Wert(e, "a"), Modellschritt(e));
      beginnt(Wert(e, "b"), Modellschritt(e));
    } else if (Ist(e, "wiederholt")) {
      beginnt(Wert(e, "station"), Modellschritt(e));
    }
  }
  return {rahmen, Teil(static_cast<double>(Zahl(l, "kollision")), rahmen), ziehungen,
          warten.Wert()};
}

// ---- 13 Token-Ring: frames and the free token's round ----
std::vector<double> TokenRing(const Liste& l) {
  Mittel einheiten, runde;
  double vorbei1 = -1;
  for (const Ereignis& e : l) {
    const bool nimmt = Ist(e, "token");
    if (nimmt) einheiten.Dazu(Wert(e, "einheiten"));
    if ((nimmt || Ist(e, "vorbei")) && Wert(e, "station") == 1) {
      if (vorbei1 >= 0) runde.Dazu(Schritt(e) - vorbei1);
      vorbei1 = Schritt(e);
    }
  }
  return {static_cast<double>(Zahl(l, "token")), einheiten.Wert(), runde.Wert()};
}

// ---- 14, 15 conversion: codes and curves in steps of the code ----
double Stufe(int32_t hoehe) { return 255.0 / std::max(1, hoehe); }

std::vector<double> AnalogDigital(const Liste& l) {
  double groesster = Keiner;
  Mittel quant, treppe;
  for (const Ereignis& e : l) {
    if (!Ist(e, "abgetastet")) continue;
    const double f = Stufe(Wert(e, "hoehe"));
    // The code is the amplitude's, truncated.
    const double q = std::abs(Wert(e, "wert") * f - Wert(e, "code"));
    groesster = std::isnan(groesster) ? q : std::max(groesster, q);
    quant.Dazu(q);
    // The bar holds the sample until the next one; the curve goes on.
    treppe.Dazu(std::abs(Wert(e, "kurve1") - Wert(e, "wert")) * f);
    treppe.Dazu(std::abs(Wert(e, "kurve2") - Wert(e, "wert")) * f);
  }
  return {static_cast<double>(Zahl(l, "abgetastet")), groesster, quant.Wert(), treppe.Wert()};
}

std::vector<double> DigitalAnalog(const Liste& l) {
  Mittel halten;
  for (const Ereignis& e : l) {
    if (!Ist(e, "gesetzt")) continue;
    const double f = Stufe(Wert(e, "hoehe"));
    // What holding the sample would miss of the curve drawn through the samples.
    halten.Dazu(std::abs(Wert(e, "kurve1") - Wert(e, "probe")) * f);
    halten.Dazu(std::abs(Wert(e, "kurve2") - Wert(e, "probe")) * f);
  }
  return {static_cast<double>(Zahl(l, "gesetzt")), halten.Wert()};
}

}  // namespace

const char* Zeichenerklaerung(int item) {
  switch (item) {
    case 6:
      return Sprache::TrNoop(
          "n Datenbits, p = 1 mit Paritätsbit, s Stoppbits, b = 1 + n + p + s, "
          "P = 43 - Baud/300 Schritte je Bit; [x]: abgerundet");
    case 7:
      return Sprache::TrNoop(
          "d = Taktdifferenz/5, p = 20 + d Schritte je Abtastung, 20 Schritte je Bit, "
          "v = (-35) mod p Schritte von der ersten Abtastung ins erste Bit; [x]: abgerundet");
    case 8:
    case 9:
      return Sprache::TrNoop(
          "Modellschritte: die Schritte des Vermittlungsmodells (modellschritt der Ereignisse), "
          "nicht die Bilder des Laufs");
    case 10:
      return Sprache::TrNoop(
          "k = 12, 8, 4 Bewegungen je Schritt bei niedrigem, mittlerem, hohem Verkehr; "
          "[x]: abgerundet");
    case 11:
    case 12:
      return Sprache::TrNoop(
          "Bustakte: die Schritte des Busmodells (modellschritt der Ereignisse), nicht die "
          "Bilder des Laufs");
    case 13:
      return Sprache::TrNoop(
          "Schritte: die Bilder des Laufs; der Token-Ring zählt keine eigenen Schritte");
    case 14:
      return Sprache::TrNoop("n: die gewählte Zahl der Abtastungen");
    default:
      return nullptr;
  }
}

std::span<const Groesse> Groessen(int item) {
  switch (item) {
    case 5:
      return kSynchron;
    case 6:
      return kAsynchron;
    case 7:
      return kOhnesynchron;
    case 8:
      return kNachricht;
    case 9:
      return kPaket;
    case 10:
      return kMultiplexing;
    case 11:
      return kTokenBus;
    case 12:
      return kCsma;
    case 13:
      return kTokenRing;
    case 14:
      return kAnalogDigital;
    case 15:
      return kDigitalAnalog;
    default:
      return {};
  }
}

std::vector<double> Messen(int item, const std::vector<Erklaerung::Ereignis>& l, bool ende) {
  switch (item) {
    case 5:
      return Synchron(l);
    case 6:
      return Asynchron(l);
    case 7:
      return Ohnesynchron(l);
    case 8:
      return Nachricht(l);
    case 9:
      return Paket(l, ende);
    case 10:
      return Multiplexing(l);
    case 11:
      return TokenBus(l);
    case 12:
      return Csma(l);
    case 13:
      return TokenRing(l);
    case 14:
      return AnalogDigital(l);
    case 15:
      return DigitalAnalog(l);
    default:
      return {};
  }
}

}  // namespace Messreihe
