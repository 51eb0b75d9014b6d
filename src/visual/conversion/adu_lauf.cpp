// The Analog/Digital run: the curve sampled step by step into the table.
#include <cstdio>

#include "erklaerung/erklaerung.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "visual/conversion/dauadu_intern.h"

namespace dauadu {

namespace {

// The amplitude in the axis's unit, and the code the converter cuts it to.
constexpr Erklaerung::Art Abgetastet{
    "abgetastet",
    "Abtastwert {k}: Amplitude {ganz},{zehntel} auf der Achse, abgeschnitten zu Code {code}"};
constexpr Erklaerung::Art AbgetastetUnterNull{
    "abgetastet",
    "Abtastwert {k}: Amplitude -{ganz},{zehntel} auf der Achse, abgeschnitten zu Code {code}"};

std::string Rechtsbuendig3(int32_t q) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", static_cast<int>(q));
  return text;
}

// One sample at the current time: its bar under the curve and its row.
void Abtasten() {
  Zustand& z = zustand;
  const int32_t y = Polynom(z.Aktuell);
  Grafik::Rechteck(52 + z.Aktuell, 540 - y, 52 + z.Aktuell + z.Breite, 540, Grafik::tuerkis,
                   Grafik::leer, false);
  const int32_t q = AduCode(y);
  z.Werte.push_back(static_cast<int16_t>(y));
  // The amplitude as the axis shows it; for a figure also where and how wide
  // the sample is, the amplitude of code 255, and the curve at a third and
  // two thirds of the way to the next one.
  using Erklaerung::Zahl;
  const Achsenwert a = Amplitude(y, false);
  Erklaerung::Melden(a.achse < 0 ? AbgetastetUnterNull : Abgetastet,
                     {Zahl("k", static_cast<int32_t>(z.Werte.size())), Zahl("wert", y),
                      Zahl("code", q), Zahl("achse", a.achse), Zahl("ganz", a.ganz),
                      Zahl("zehntel", a.zehntel), Zahl("zeit", z.Aktuell), Zahl("breite", z.Breite),
                      Zahl("hoehe", z.Hoehe), Zahl("kurve1", Polynom(z.Aktuell + z.Breite / 3)),
                      Zahl("kurve2", Polynom(z.Aktuell + 2 * z.Breite / 3))});
  z.Zeile->dez.wrd = Rechtsbuendig3(q);
  z.Zeile->bin.wrd = Binaer(q);
  Tabellen::ZeilenAusgabe(&z.Zeile->dez);
}

}  // namespace

void SteuerADU(int16_t n) {
  Zustand& z = zustand;
  z.adu_ende = false;
  // The menu offers 5 .. 60; anything else has no sample count to show.
  if (n < 1 || n > 60) return;
  Menue::Init_Menbalken(Menue::Standardbalken);
  Tabelle_Aufbauen();
  z.Modus = 1;
  z.AusDatei = false;
  z.Aktuell = 0;
  Achsen_Zeichnen();
  z.Breite = z.Laenge / 11;
  z.Werte.clear();
  Stuetzstellen(11);
  Koeffizienten(11, 0);
  Kurve_Zeichnen(Grafik::weiss);
  z.Signal = z.Werte;
  CleaningWoman(false);
  z.Breite = z.Laenge / n;

  bool fertig = false;
  bool beendet = false;
  do {
    fertig = z.Aktuell + z.Breite > z.Laenge;
    if (!fertig) Abtasten();
    z.Aktuell += z.Breite;
    z.adu_ende = fertig;
    events::Delay(1000);
    Vgeschw::Warte_Zeit();
    beendet = Menue::Balken_Beenden();
  } while (!fertig && !beendet);
  if (!beendet) Menue::Warte_Auf_Beenden();
}

}  // namespace dauadu
