// The signal, its interpolating polynomial and the codes of the tables.
#include <cmath>

#include "platform/events/events.h"
#include "visual/conversion/dauadu.h"

namespace dauadu {

// Makes a random signal, lays a Newton polynomial through support points and turns heights into
// table codes. The steps share zustand and depend on their order: Stuetzstellen sets the points,
// Koeffizienten derives nodes and coefficients from them, and Polynom evaluates these for
// Kurve_Zeichnen and the runs. Modus and AusDatei must match the points in use, as they choose the
// layout and the degree.
double RundeGerade(double v) {
  double unten = std::floor(v);
  double rest = v - unten;
  if (rest > 0.5) return unten + 1.0;
  if (rest < 0.5) return unten;
  return std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
}

// Leaves n + 1 values: a start around mid-height and n steps. At Hoehe 450 both parities step down
// above 300 and up below 150, which turns the walk back from the edges; in between, odd rises and
// even falls.
void Zufallssignal(int32_t n) {
  Zustand& z = zustand;
  z.Werte.clear();
  events::Randomize();
  int32_t d = events::Random(static_cast<uint16_t>(z.Hoehe / 4));
  int32_t v = events::Random(2) == 0 ? z.Hoehe / 2 + d : z.Hoehe / 2 - d;
  z.Werte.push_back(static_cast<int16_t>(v));
  z.Breite = z.Laenge / n;
  for (int32_t i = 0; i < n; ++i) {
    d = events::Random(static_cast<uint16_t>(z.Hoehe / 4));
    int32_t r = events::Random(100);
    if (r % 2 == 1)
      v = v > 2 * (z.Hoehe / 3) ? v - d : v + d;
    else
      v = v < z.Hoehe / 3 ? v + d : v - d;
    z.Werte.push_back(static_cast<int16_t>(v));
  }
}

void Stuetzstellen(int32_t n) {
  Zustand& z = zustand;
  if (z.Modus == 2 && z.AusDatei) {
    // A replay: the stored samples, two points before them and the last one
    // repeated after them.
    int32_t m = static_cast<int32_t>(z.Werte.size());
    if (n != m || m < 1 || m > MaxAbtastungen) {
      z.stuetzAnzahl = 0;
      return;
    }
    const double b = z.Breite;
    const double s1 = z.Werte.front();
    z.Stuetz_X[0] = -2 * b;
    z.Stuetz_Y[0] = s1 + 20;
    z.Stuetz_X[1] = -b;
    z.Stuetz_Y[1] = s1 + 10;
    // Sample i sits at index i + 2, so Koeffizienten(3, i) takes it as the third of four points
    // and interval i runs from the third to the fourth.
    for (int32_t i = 2; i <= m + 1; ++i) {
      z.Stuetz_X[i] = (i - 2) * b;
      z.Stuetz_Y[i] = z.Werte[i - 2];
    }
    z.Stuetz_X[m + 2] = m * b;
    z.Stuetz_Y[m + 2] = z.Werte.back();
    z.stuetzAnzahl = m + 3;
    return;
  }
  if (n < 1 || n + 1 > MaxStuetz) {
    z.stuetzAnzahl = 0;
    return;
  }
  Zufallssignal(n);
  // Uses the Breite that Zufallssignal has just set: for n = 11 it is 72, the spacing 102, and the
  // points reach from -102 to 1020, past both ends of the time axis.
  for (int32_t i = 0; i <= n; ++i) z.Stuetz_X[i] = (i - 1) * (z.Breite + 30);
  for (int32_t i = 0; i < n; ++i) z.Stuetz_Y[i] = z.Werte[i];
  z.Stuetz_Y[n] = z.Stuetz_Y[n - 1];
  z.stuetzAnzahl = n + 1;
}

void Koeffizienten(int32_t m, int32_t a) {
  Zustand& z = zustand;
  // Only support points that were set are ever used.
  if (m < 0 || a < 0 || a + m >= z.stuetzAnzahl || a + m >= MaxStuetz) return;
  std::array<double, MaxStuetz> f{};
  for (int32_t i = 0; i <= m; ++i) {
    z.Stuetzknoten[i] = z.Stuetz_X[a + i];
    f[i] = z.Stuetz_Y[a + i];
  }
  z.Koeff[0] = f[0];
  // Divided differences, overwritten in place: rising j reads f[j + 1] before it is replaced.
  // Points (0,0), (1,1), (2,4) give the coefficients 0, 1, 1. Two equal nodes would divide by
  // zero.
  for (int32_t k = 0; k < m; ++k) {
    for (int32_t j = 0; j <= m - k - 1; ++j)
      f[j] = (f[j + 1] - f[j]) / (z.Stuetzknoten[j + k + 1] - z.Stuetzknoten[j]);
    z.Koeff[k + 1] = f[0];
  }
}

int32_t Polynom(int32_t x) {
  const Zustand& z = zustand;
  // Must equal the m last passed to Koeffizienten.
  const int g = (z.Modus == 2 && z.AusDatei) ? 3 : 11;
  double p = z.Koeff[0];
  double produkt = 1.0;
  for (int i = 1; i <= g; ++i) {
    produkt = produkt * (x - z.Stuetzknoten[i - 1]);
    p = p + z.Koeff[i] * produkt;
  }
  p = RundeGerade(p);
  // An amplitude is a 16-bit value; a wild polynomial is held at its limits.
  if (!(p >= -32768.0)) return -32768;
  if (p > 32767.0) return 32767;
  return static_cast<int32_t>(p);
}

void Kurve_Zeichnen(Grafik::Farbtyp farbe) {
  const Zustand& z = zustand;
  int32_t vorher = Polynom(0);
  for (int32_t x = 1; x <= z.Laenge; ++x) {
    int32_t jetzt = Polynom(x);
    Grafik::Linie(z.Null_X + x - 1, z.Null_Y - vorher, z.Null_X + x, z.Null_Y - jetzt, farbe);
    vorher = jetzt;
  }
}

// Takes off the weights 128 to 1 in turn: 5 gives 00000101, a negative value all zeros, one above
// 255 all ones.
std::string Binaer(int32_t v) {
  std::string text;
  for (int32_t w = 128; w >= 1; w /= 2) {
    if (v - w >= 0) {
      text += '1';
      v -= w;
    } else {
      text += '0';
    }
  }
  return text;
}

// Multiplying first keeps the fraction until the cut: y = 100 gives 25500 / 450 = 56, where
// DauCode rounds 56.67 to 57.
int32_t AduCode(int32_t y) { return (y * 255) / 450; }

int32_t DauCode(int32_t y) {
  return static_cast<int32_t>(RundeGerade(static_cast<double>(y) / 450.0 * 255.0));
}

}  // namespace dauadu
