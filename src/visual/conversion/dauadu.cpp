// The conversion's state, its picture and table, and the clean-up.
#include <cmath>

#include "sprache/sprache.h"
#include "visual/conversion/dauadu_intern.h"

namespace dauadu {

// Holds the state the conversion runs share and sets up the picture around them: axes, table, axis
// readings and clean-up. A run calls Tabelle_Aufbauen and sets Modus before Achsen_Zeichnen, which
// picks the title from Modus and sets the geometry that later scaling uses. CleaningWoman drops
// what a run collected.
Zustand zustand;

bool adu_ende() { return zustand.adu_ende; }

void SetzeDatenVerzeichnis(const std::string& verzeichnis) {
  zustand.datenVerzeichnis = verzeichnis;
}

void Achsen_Zeichnen() {
  Zustand& z = zustand;
  Grafik::Textaus(350, 20, Grafik::default_, Grafik::mittel, Grafik::gelb,
                  z.Modus == 1 ? Sprache::Tr("Analog/Digital") : Sprache::Tr("Digital/Analog"));
  z.Null_X = 51;
  z.Null_Y = 541;
  z.Laenge = 800;
  z.Hoehe = 450;
  const int32_t ox = z.Null_X, oy = z.Null_Y;
  Grafik::Linie(ox, oy, ox + z.Laenge + 30, oy, Grafik::gelb);
  Grafik::Linie(871, 549, 881, 541, Grafik::gelb);
  Grafik::Linie(871, 533, 881, 541, Grafik::gelb);
  // The labels stand at the heights of their codes: with Hoehe 450, code 50 lies 450 * 50 / 255 =
  // 88.2, so 88 units above the axis, and code 250 lies 441 above it.
  for (int32_t q = 1; q <= 5; ++q) {
    int32_t h = static_cast<int32_t>(RundeGerade(z.Hoehe * q * 50.0 / 255.0));
    Grafik::Linie(ox - 10, oy - h, ox, oy - h, Grafik::gelb);
    Grafik::Textaus(6, oy - h + 7, Grafik::small, Grafik::klein, Grafik::gelb,
                    std::to_string(50 * q));
  }
  Grafik::Linie(ox, oy, ox, 81, Grafik::gelb);
  Grafik::Linie(43, 91, 51, 81, Grafik::gelb);
  Grafik::Linie(59, 91, 51, 81, Grafik::gelb);
  Grafik::Textaus(896, 534, Grafik::small, Grafik::klein, Grafik::gelb, Sprache::Tr("Zeit"));
  Grafik::Textaus(-1, 57, Grafik::small, Grafik::klein, Grafik::gelb, Sprache::Tr("Amplitude"));
}

// y = 100 is 566.67 tenths: 566 truncated, 567 rounded.
int32_t Achsenzehntel(int32_t y, bool runden) {
  const double zehntel = y * 2550.0 / zustand.Hoehe;
  return static_cast<int32_t>(runden ? RundeGerade(zehntel) : std::floor(zehntel));
}

// Only achse carries the sign, as ganz cannot show it below one unit: y = -1 is -5.67 tenths,
// floored to -6, and gives {-6, 0, 6}.
Achsenwert Amplitude(int32_t y, bool runden) {
  const int32_t a = Achsenzehntel(y, runden);
  const int32_t betrag = a < 0 ? -a : a;
  return Achsenwert{a, betrag / 10, betrag % 10};
}

void Tabelle_Aufbauen() {
  // The lists live only for the calls; the table module copies them.
  Tabellen::Collen breite2{8, nullptr};
  Tabellen::Collen breite1{3, &breite2};
  Tabellen::Strrec kopf2{Sprache::Tr("Binär"), nullptr};
  Tabellen::Strrec kopf1{Sprache::Tr("Dez"), &kopf2};
  Tabellen::Posrec pos4{{770, 570}, nullptr};
  Tabellen::Posrec pos3{{520, 570}, &pos4};
  Tabellen::Posrec pos2{{270, 570}, &pos3};
  Tabellen::Posrec pos1{{20, 570}, &pos2};
  Tabellen::InitialisiereTabellen(4);
  Tabellen::SetzeZeilenUndSpalten(2, 6, &breite1, &kopf1);
  Tabellen::SetzePositionen(&pos1);
  Tabellen::BoxAusgabe();
  zustand.Zeile = std::make_unique<ZeileRec>();
}

// With false only the samples go and Signal stays; SteuerADU uses this to count its samples from
// one after saving the base values. With true the row record goes too, so Tabelle_Aufbauen must
// run before the next row.
void CleaningWoman(bool alles) {
  Zustand& z = zustand;
  if (alles) {
    Tabellen::ZerstoereTabellen();
    z.Signal.clear();
    z.Zeile.reset();
  }
  z.Werte.clear();
}

}  // namespace dauadu
