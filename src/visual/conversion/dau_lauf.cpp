// The Digital/Analog run: the samples of a random signal or of a sample file
// drawn back into a curve.
#include "erklaerung/erklaerung.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "sprache/sprache.h"
#include "visual/conversion/dauadu_intern.h"

namespace dauadu {

namespace {
namespace Saetze {
using Erklaerung::Art;
// The curve's amplitude in the axis's unit, and the code it is rounded to.
constexpr Art Gesetzt{
    "gesetzt",
    "Wert {k} gesetzt: Amplitude {ganz},{zehntel} auf der Achse, gerundet zu Code {code}"};
constexpr Art GesetztUnterNull{
    "gesetzt",
    "Wert {k} gesetzt: Amplitude -{ganz},{zehntel} auf der Achse, gerundet zu Code {code}"};
constexpr Art Kurve{"kurve", "Kurve gezeichnet: {n} Werte zu einem Signal verbunden"};
}  // namespace Saetze

void Kurve_Erklaeren() {
  // The count comes from DAU_Schritt, so it matches the intervals really drawn, and SteuerDAU
  // resets it before a run.
  Erklaerung::Melden(Saetze::Kurve, {Erklaerung::Zahl("n", zustand.intervalle)});
}
}  // namespace

int32_t Standard_Anzahl() {
  events::Randomize();
  return (events::Random(5) + 1) * 6;
}

// Bar j starts at x = 1 + (j - 1) * w. Without a file its height comes from Polynom, so the
// coefficients must be computed before the call.
void Rechtecke_Zeichnen(bool ausDatei, int32_t w, int32_t anzahl) {
  const Zustand& z = zustand;
  for (int32_t j = 1; j <= anzahl; ++j) {
    int32_t x = 1 + (j - 1) * w;
    int32_t h = 0;
    if (ausDatei) {
      if (static_cast<size_t>(j) > z.Werte.size()) break;
      h = z.Werte[j - 1];
    } else {
      h = Polynom(x);
    }
    Grafik::Rechteck(51 + x, 541 - h, 51 + x + w, 540, Grafik::tuerkis, Grafik::leer, false);
  }
}

void DAU_Vorbereiten(bool ausDatei, const std::string& name, int32_t anzahl) {
  (void)name;
  Zustand& z = zustand;
  Tabelle_Aufbauen();
  // Modus must be set before Achsen_Zeichnen, which picks the title by it and sets Laenge for the
  // divisions below. Together with AusDatei it also selects the branch in Stuetzstellen and the
  // degree in Polynom.
  z.Modus = 2;
  z.Aktuell = 0;
  Achsen_Zeichnen();
  if (!ausDatei) {
    z.Werte.clear();
    z.Breite = z.Laenge / 11;
    z.AusDatei = false;
    Stuetzstellen(11);
    // One polynomial through all 12 support points serves the whole random run. A replay gets its
    // coefficients interval by interval in DAU_Schritt instead.
    Koeffizienten(11, 0);
    Rechtecke_Zeichnen(false, z.Laenge / anzahl, anzahl);
  } else {
    z.AusDatei = true;
    z.Breite = z.Laenge / anzahl;
    Stuetzstellen(anzahl);
    Rechtecke_Zeichnen(true, z.Breite, anzahl);
  }
}

void DAU_Zeile(int32_t y) {
  Zustand& z = zustand;
  int32_t q = DauCode(y);
  // The record is reused for every row, which works because the table copies the texts. It exists
  // only after Tabelle_Aufbauen.
  z.Zeile->dez.wrd = std::to_string(q);
  z.Zeile->bin.wrd = Binaer(q);
  Tabellen::ZeilenAusgabe(&z.Zeile->dez);
}

bool DAU_Schritt(int32_t i, int32_t anzahl, bool ausDatei) {
  Zustand& z = zustand;
  int32_t w = 0;
  if (ausDatei) {
    Koeffizienten(3, i);
    w = z.Breite;
  } else {
    w = z.Laenge / anzahl;
  }
  const int32_t y = Polynom(w * i + 1);
  DAU_Zeile(y);
  // The amplitude as the axis shows it; for a figure also the interval, the
  // sample held at its start, the amplitude of code 255 and the curve at a
  // third and two thirds of the interval.
  using Erklaerung::Zahl;
  const int32_t probe = ausDatei ? (static_cast<size_t>(i) < z.Werte.size() ? z.Werte[i] : y)
                                 : Polynom(w * i + 1);
  const Achsenwert a = Amplitude(y, true);
  Erklaerung::Melden(
      a.achse < 0 ? Saetze::GesetztUnterNull : Saetze::Gesetzt,
      {Zahl("k", i + 1), Zahl("wert", y), Zahl("code", DauCode(y)), Zahl("achse", a.achse),
       Zahl("ganz", a.ganz), Zahl("zehntel", a.zehntel), Zahl("zeit", w * i), Zahl("breite", w),
       Zahl("hoehe", z.Hoehe), Zahl("probe", probe), Zahl("kurve1", Polynom(w * i + w / 3)),
       Zahl("kurve2", Polynom(w * i + 2 * w / 3))});
  int32_t vorher = Polynom(w * i);
  for (int32_t x = w * i; x <= w * (i + 1); ++x) {
    int32_t naechster = Polynom(x + 1);
    Grafik::Linie(51 + x, 541 - vorher, 52 + x, 541 - naechster, Grafik::weiss);
    vorher = naechster;
  }
  ++z.intervalle;
  // A replay stops after its m intervals, so no support point past the ones
  // it set is ever used.
  if (ausDatei && i + 1 >= static_cast<int32_t>(z.Werte.size())) return false;
  return (i + 2) * w <= z.Laenge;
}

void Ausgangssignal_Zeichnen() {
  Zustand& z = zustand;
  // Modus 1 makes Polynom use degree 11 again, whatever AusDatei says.
  z.Modus = 1;
  z.Aktuell = 0;
  z.Breite = z.Laenge / 11;
  if (z.Signal.size() < 11) return;
  // The spacing of 102 is that of Stuetzstellen(11), 800 / 11 + 30, so the red curve has the shape
  // of the signal that was saved.
  for (int32_t i = 0; i <= 11; ++i) z.Stuetz_X[i] = (i - 1) * 102;
  for (int32_t i = 0; i <= 10; ++i) z.Stuetz_Y[i] = z.Signal[i];
  z.Stuetz_Y[11] = z.Stuetz_Y[10];
  // Koeffizienten refuses to work unless this exceeds 11, so it must be set before the call.
  z.stuetzAnzahl = 12;
  Koeffizienten(11, 0);
  Kurve_Zeichnen(Grafik::rot);
  z.Aktuell = 0;
}

namespace {

// A random signal of 6 .. 30 samples drawn back.
void Zufallslauf() {
  Menue::Init_Menbalken(Menue::Standardbalken);
  const int32_t n = Standard_Anzahl();
  DAU_Vorbereiten(false, " ", n);
  bool beendet = false;
  for (int32_t i = 0;; ++i) {
    const bool weiter = DAU_Schritt(i, n, false);
    if (!weiter) Kurve_Erklaeren();
    Vgeschw::Warte_Zeit();
    events::Delay(1000);
    beendet = Menue::Balken_Beenden();
    if (!weiter || beendet) break;
  }
  if (!beendet) Menue::Warte_Auf_Beenden();
}

// Sample file k drawn back, then the original signal in red over it.
void Dateilauf(int16_t k) {
  Zustand& z = zustand;
  const std::string name = Dateiname(k);
  const int16_t m = Datei_Lesen(name);
  if (m == 0) {
    Meldung({Sprache::Tr("Die gespeicherten Werte können nicht benutzt werden:"),
             Lesefehlertext(z.lesefehler), Sprache::Trf("Datei: %1", {Kuerzen(name, 54)})});
    return;
  }
  Menue::Init_Menbalken(Menue::Standardbalken);
  DAU_Vorbereiten(true, name, m);
  bool beendet = false;
  for (int32_t i = 0;; ++i) {
    const bool weiter = DAU_Schritt(i, 0, true);
    z.Aktuell += z.Breite;
    if (!weiter) {
      Ausgangssignal_Zeichnen();
      Kurve_Erklaeren();
    }
    Vgeschw::Warte_Zeit();
    events::Delay(500);
    beendet = Menue::Balken_Beenden();
    if (!weiter || beendet) break;
  }
  if (!beendet) Menue::Warte_Auf_Beenden();
}

}  // namespace

void SteuerDAU(int16_t k) {
  // Reset even when k is out of range, so no count of an earlier run remains.
  zustand.intervalle = 0;
  if (k < 0 || k > 12) return;
  if (k == 0)
    Zufallslauf();
  else
    Dateilauf(k);
}

}  // namespace dauadu
