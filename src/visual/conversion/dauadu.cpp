#include "visual/conversion/dauadu.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/maustast.h"
#include "pacing/vgeschw.h"

namespace dauadu {

Zustand zustand;

namespace {

namespace fs = std::filesystem;

// The actions of bar type 3.
constexpr int16_t AktionPause = 1;
constexpr int16_t AktionBeenden = 2;

// The longest file the program writes: 12 base values and 61 samples.
constexpr size_t MaxDateiBytes = 2 * (BasisWerte + MaxAbtastungen);

// A pause ends only on F3.
void PauseBisF3() { Maustast::Warte_Auf_F3(); }

// One poll of the bar during the run; true when "Beenden" was chosen.
bool Balkenabfrage() {
  int16_t arg = 3;
  Menue::Menuebalken(arg);
  if (arg == 0) return false;
  int16_t aktion = Menue::Hole_Param(1);
  if (aktion == AktionPause) PauseBisF3();
  return aktion == AktionBeenden;
}

// After the run the picture stays until "Beenden"; "Pause" means nothing here.
void WarteAufBeenden() {
  for (;;) {
    int16_t arg = 3;
    Menue::Menuebalken(arg);
    if (arg != 0 && Menue::Hole_Param(1) == AktionBeenden) return;
  }
}

std::string Kuerzen(const std::string& text, size_t maxZeichen) {
  std::vector<size_t> anfaenge;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) anfaenge.push_back(i);
  if (anfaenge.size() <= maxZeichen) return text;
  return "..." + text.substr(anfaenge[anfaenge.size() - (maxZeichen - 3)]);
}

// A message in a box over the picture; it stays until a key is pressed or
// five seconds have passed, then the box is blanked again.
void Meldung(const std::vector<std::string>& zeilen) {
  constexpr int32_t x1 = 80, y1 = 360, x2 = 920;
  const int32_t y2 = y1 + 40 + 40 * static_cast<int32_t>(zeilen.size() + 1);
  Grafik::Fenster(x1, y1, x2, y2, true);
  Grafik::Fenster(0, 0, 1000, 1000, false);
  Grafik::Rechteck(x1, y1, x2, y2, Grafik::rot, Grafik::leer, false);
  int32_t y = y1 + 25;
  for (const std::string& z : zeilen) {
    Grafik::Textaus(x1 + 30, y, Grafik::default_, Grafik::klein, Grafik::weiss, Kuerzen(z, 62));
    y += 40;
  }
  Grafik::Textaus(x1 + 30, y, Grafik::default_, Grafik::klein, Grafik::tuerkis,
                  "Weiter mit einer beliebigen Taste");
  for (int i = 0; i < 100; ++i) {
    if (Dienste::KeyPressed()) {
      if (Dienste::ReadKey() == 0) Dienste::ReadKey();
      break;
    }
    Dienste::Delay(50);
  }
  Grafik::Fenster(x1, y1, x2, y2 + 1, true);
  Grafik::Fenster(0, 0, 1000, 1000, false);
}

std::string Rechtsbuendig3(int32_t q) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", static_cast<int>(q));
  return text;
}

int16_t LiesWert(const unsigned char* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void SchreibWert(std::vector<char>& puffer, int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  puffer.push_back(static_cast<char>(u & 0xFF));
  puffer.push_back(static_cast<char>(u >> 8));
}

// Writes the buffer to the temporary file and renames it over the target.
bool SchreibeErsetzend(const fs::path& ziel, const fs::path& temp, const std::vector<char>& daten) {
  std::error_code ec;
  if (!ziel.parent_path().empty()) {
    fs::create_directories(ziel.parent_path(), ec);
    if (ec) return false;
  }
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(daten.data(), static_cast<std::streamsize>(daten.size()));
    f.flush();
    bool ok = static_cast<bool>(f);
    f.close();
    if (!ok || f.fail()) {
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, ziel, ec);
  if (ec) {
    std::error_code ec2;
    fs::remove(temp, ec2);
    return false;
  }
  return true;
}

}  // namespace

bool adu_ende() { return zustand.adu_ende; }

void SetzeDatenVerzeichnis(const std::string& verzeichnis) {
  zustand.datenVerzeichnis = verzeichnis;
}

double RundeGerade(double v) {
  double unten = std::floor(v);
  double rest = v - unten;
  if (rest > 0.5) return unten + 1.0;
  if (rest < 0.5) return unten;
  return std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
}

// ---- Signal and interpolation ----

void Zufallssignal(int32_t n) {
  Zustand& z = zustand;
  z.Werte.clear();
  Dienste::Randomize();
  int32_t d = Dienste::Random(static_cast<uint16_t>(z.Hoehe / 4));
  int32_t v = Dienste::Random(2) == 0 ? z.Hoehe / 2 + d : z.Hoehe / 2 - d;
  z.Werte.push_back(static_cast<int16_t>(v));
  z.Breite = z.Laenge / n;
  for (int32_t i = 0; i < n; ++i) {
    d = Dienste::Random(static_cast<uint16_t>(z.Hoehe / 4));
    int32_t r = Dienste::Random(100);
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
  for (int32_t k = 0; k < m; ++k) {
    for (int32_t j = 0; j <= m - k - 1; ++j)
      f[j] = (f[j + 1] - f[j]) / (z.Stuetzknoten[j + k + 1] - z.Stuetzknoten[j]);
    z.Koeff[k + 1] = f[0];
  }
}

int32_t Polynom(int32_t x) {
  const Zustand& z = zustand;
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

int32_t AduCode(int32_t y) { return (y * 255) / 450; }

int32_t DauCode(int32_t y) {
  return static_cast<int32_t>(RundeGerade(static_cast<double>(y) / 450.0 * 255.0));
}

// ---- Picture and table ----

void Achsen_Zeichnen() {
  Zustand& z = zustand;
  Grafik::Textaus(350, 20, Grafik::default_, Grafik::mittel, Grafik::gelb,
                  z.Modus == 1 ? "Analog/Digital" : "Digital/Analog");
  z.Null_X = 51;
  z.Null_Y = 541;
  z.Laenge = 800;
  z.Hoehe = 450;
  const int32_t ox = z.Null_X, oy = z.Null_Y;
  Grafik::Linie(ox, oy, ox + z.Laenge + 30, oy, Grafik::gelb);
  Grafik::Linie(871, 549, 881, 541, Grafik::gelb);
  Grafik::Linie(871, 533, 881, 541, Grafik::gelb);
  for (int32_t q = 1; q <= 5; ++q) {
    int32_t h = static_cast<int32_t>(RundeGerade(z.Hoehe * q * 50.0 / 255.0));
    Grafik::Linie(ox - 10, oy - h, ox, oy - h, Grafik::gelb);
    Grafik::Textaus(6, oy - h + 7, Grafik::small, Grafik::klein, Grafik::gelb,
                    std::to_string(50 * q));
  }
  Grafik::Linie(ox, oy, ox, 81, Grafik::gelb);
  Grafik::Linie(43, 91, 51, 81, Grafik::gelb);
  Grafik::Linie(59, 91, 51, 81, Grafik::gelb);
  Grafik::Textaus(896, 534, Grafik::small, Grafik::klein, Grafik::gelb, "Zeit");
  Grafik::Textaus(-1, 57, Grafik::small, Grafik::klein, Grafik::gelb, "Amplitude");
}

void Tabelle_Aufbauen() {
  // The lists live only for the calls; the table module copies them.
  Tabellen::Collen breite2{8, nullptr};
  Tabellen::Collen breite1{3, &breite2};
  Tabellen::Strrec kopf2{"Binär", nullptr};
  Tabellen::Strrec kopf1{"Dez", &kopf2};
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

// ---- Analog/Digital ----

void SteuerADU(int16_t n) {
  Zustand& z = zustand;
  z.adu_ende = false;
  // The menu offers 5 .. 60; anything else has no sample count to show.
  if (n < 1 || n > 60) return;
  Menue::Init_Menbalken(3);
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
    if (z.Aktuell + z.Breite > z.Laenge) {
      fertig = true;
    } else {
      int32_t y = Polynom(z.Aktuell);
      Grafik::Rechteck(52 + z.Aktuell, 540 - y, 52 + z.Aktuell + z.Breite, 540, Grafik::tuerkis,
                       Grafik::leer, false);
      int32_t q = AduCode(y);
      z.Werte.push_back(static_cast<int16_t>(y));
      z.Zeile->dez.wrd = Rechtsbuendig3(q);
      z.Zeile->bin.wrd = Binaer(q);
      Tabellen::ZeilenAusgabe(&z.Zeile->dez);
    }
    z.Aktuell += z.Breite;
    z.adu_ende = fertig;
    Dienste::Delay(1000);
    Vgeschw::Warte_Zeit();
    beendet = Balkenabfrage();
  } while (!fertig && !beendet);
  if (!beendet) WarteAufBeenden();
}

// ---- Digital/Analog ----

int32_t Standard_Anzahl() {
  Dienste::Randomize();
  return (Dienste::Random(5) + 1) * 6;
}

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
  z.Modus = 2;
  z.Aktuell = 0;
  Achsen_Zeichnen();
  if (!ausDatei) {
    z.Werte.clear();
    z.Breite = z.Laenge / 11;
    z.AusDatei = false;
    Stuetzstellen(11);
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
  DAU_Zeile(Polynom(w * i + 1));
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
  z.Modus = 1;
  z.Aktuell = 0;
  z.Breite = z.Laenge / 11;
  if (z.Signal.size() < 11) return;
  for (int32_t i = 0; i <= 11; ++i) z.Stuetz_X[i] = (i - 1) * 102;
  for (int32_t i = 0; i <= 10; ++i) z.Stuetz_Y[i] = z.Signal[i];
  z.Stuetz_Y[11] = z.Stuetz_Y[10];
  z.stuetzAnzahl = 12;
  Koeffizienten(11, 0);
  Kurve_Zeichnen(Grafik::rot);
  z.Aktuell = 0;
}

void SteuerDAU(int16_t k) {
  Zustand& z = zustand;
  z.intervalle = 0;
  if (k < 0 || k > 12) return;
  if (k == 0) {
    Menue::Init_Menbalken(3);
    int32_t n = Standard_Anzahl();
    DAU_Vorbereiten(false, " ", n);
    bool beendet = false;
    for (int32_t i = 0;; ++i) {
      bool weiter = DAU_Schritt(i, n, false);
      Vgeschw::Warte_Zeit();
      Dienste::Delay(1000);
      beendet = Balkenabfrage();
      if (!weiter || beendet) break;
    }
    if (!beendet) WarteAufBeenden();
    return;
  }

  const std::string name = Dateiname(k);
  int16_t m = Datei_Lesen(name);
  if (m == 0) {
    Meldung({"Die gespeicherten Werte können nicht benutzt werden:",
             Lesefehlertext(z.lesefehler), "Datei: " + Kuerzen(name, 54)});
    return;
  }
  Menue::Init_Menbalken(3);
  DAU_Vorbereiten(true, name, m);
  bool beendet = false;
  for (int32_t i = 0;; ++i) {
    bool weiter = DAU_Schritt(i, 0, true);
    z.Aktuell += z.Breite;
    if (!weiter) Ausgangssignal_Zeichnen();
    Vgeschw::Warte_Zeit();
    Dienste::Delay(500);
    beendet = Balkenabfrage();
    if (!weiter || beendet) break;
  }
  if (!beendet) WarteAufBeenden();
}

// ---- Sample files ----

std::string Dateiname(int16_t k) {
  return (fs::path(zustand.datenVerzeichnis) / ("Datei" + std::to_string(k))).generic_string();
}

std::string Tempname(int16_t k) {
  return (fs::path(zustand.datenVerzeichnis) / ("Datei" + std::to_string(k) + ".tmp"))
      .generic_string();
}

void SpeichernRechtecke(int16_t nr) {
  const Zustand& z = zustand;
  if (nr < 1 || nr > 12) return;
  const std::string name = Dateiname(nr);
  if (z.Signal.size() != BasisWerte || z.Werte.empty() || z.Werte.size() > MaxAbtastungen) {
    Meldung({"Es liegen keine vollständigen Werte zum Speichern vor.", "Datei: " + Kuerzen(name, 54)});
    return;
  }
  std::vector<char> daten;
  for (int16_t v : z.Signal) SchreibWert(daten, v);
  for (int16_t v : z.Werte) SchreibWert(daten, v);
  if (!SchreibeErsetzend(fs::path(name), fs::path(Tempname(nr)), daten)) {
    Meldung({"Die Werte konnten nicht gespeichert werden.", "Datei: " + Kuerzen(name, 54),
             "Eine frühere Datei bleibt unverändert."});
    return;
  }
  events::LogEvent("write " + name);
}

std::string Lesefehlertext(Lesefehler f) {
  switch (f) {
    case Lesefehler::fehlt:
      return "Die Datei ist nicht vorhanden.";
    case Lesefehler::unlesbar:
      return "Die Datei kann nicht gelesen werden.";
    case Lesefehler::ungerade:
      return "Die Datei hat eine ungerade Länge.";
    case Lesefehler::zuKurz:
      return "Die Datei enthält keine Abtastwerte.";
    case Lesefehler::zuLang:
      return "Die Datei enthält mehr als 61 Abtastwerte.";
    case Lesefehler::keiner:
      break;
  }
  return "";
}

int16_t Datei_Lesen(const std::string& name) {
  Zustand& z = zustand;
  z.Signal.clear();
  z.Werte.clear();
  z.lesefehler = Lesefehler::keiner;
  std::error_code ec;
  fs::file_status status = fs::status(name, ec);
  if (!fs::exists(status)) {
    z.lesefehler = Lesefehler::fehlt;
    return 0;
  }
  if (fs::is_directory(status)) {
    z.lesefehler = Lesefehler::unlesbar;
    return 0;
  }
  std::ifstream f(name, std::ios::binary);
  if (!f) {
    z.lesefehler = Lesefehler::unlesbar;
    return 0;
  }
  // One byte more than the longest valid file tells a file that is too long.
  unsigned char puffer[MaxDateiBytes + 1];
  f.read(reinterpret_cast<char*>(puffer), sizeof puffer);
  if (f.bad()) {
    z.lesefehler = Lesefehler::unlesbar;
    return 0;
  }
  const size_t laenge = static_cast<size_t>(f.gcount());
  if (laenge > MaxDateiBytes)
    z.lesefehler = Lesefehler::zuLang;
  else if (laenge % 2 != 0)
    z.lesefehler = Lesefehler::ungerade;
  else if (laenge < 2 * (BasisWerte + 1))
    z.lesefehler = Lesefehler::zuKurz;
  if (z.lesefehler != Lesefehler::keiner) return 0;

  const size_t werte = laenge / 2;
  for (size_t i = 0; i < BasisWerte; ++i) z.Signal.push_back(LiesWert(puffer + 2 * i));
  for (size_t i = BasisWerte; i < werte; ++i) z.Werte.push_back(LiesWert(puffer + 2 * i));
  const int16_t m = static_cast<int16_t>(z.Werte.size());
  z.Breite = z.Laenge / m;
  events::LogEvent("read " + name);
  return m;
}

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
