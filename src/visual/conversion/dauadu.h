// dauadu: analog/digital and digital/analog conversion, the sample files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "tables/tabellen.h"

namespace dauadu {
// True when the last Analog/Digital run sampled the whole time axis.
bool adu_ende();
void SteuerADU(int16_t n);
void SteuerDAU(int16_t k);
void SpeichernRechtecke(int16_t nr);
void CleaningWoman(bool alles);
// Where the sample files live (default "rechtdat").
void SetzeDatenVerzeichnis(const std::string& verzeichnis);

// ---- The module's inside, for tests ----

// Support points and samples a file can hold: 61 samples plus three added
// support points fit the arrays of 66.
constexpr int MaxStuetz = 66;
constexpr int MaxAbtastungen = 61;
constexpr int BasisWerte = 12;

// Why a sample file was refused.
enum class Lesefehler { keiner, fehlt, unlesbar, keineDatei, ungerade, zuKurz, zuLang };

// The row handed to the tables: "Dez" then "Binär". Its two records are
// linked once and never move.
struct ZeileRec {
  Tabellen::Strrec dez;
  Tabellen::Strrec bin;
  ZeileRec() { dez.next = &bin; }
  ZeileRec(const ZeileRec&) = delete;
  ZeileRec& operator=(const ZeileRec&) = delete;
};

struct Zustand {
  int32_t Null_X = 51;
  int32_t Null_Y = 541;
  int32_t Laenge = 800;
  int32_t Hoehe = 450;
  int32_t Modus = 1;  // 1 Analog/Digital, 2 Digital/Analog
  bool AusDatei = false;
  int32_t Breite = 0;
  int32_t Aktuell = 0;
  std::array<double, MaxStuetz> Koeff{};
  std::array<double, MaxStuetz> Stuetz_X{};
  std::array<double, MaxStuetz> Stuetz_Y{};
  std::array<double, MaxStuetz> Stuetzknoten{};
  int32_t stuetzAnzahl = 0;  // support points set by the last Stuetzstellen
  std::vector<int16_t> Signal;  // the 12 base values
  std::vector<int16_t> Werte;   // the samples in order of sampling
  std::unique_ptr<ZeileRec> Zeile;
  bool adu_ende = false;
  int32_t intervalle = 0;  // curve intervals drawn by the last D/A run
  Lesefehler lesefehler = Lesefehler::keiner;
  std::string datenVerzeichnis = "rechtdat";
  std::vector<std::string> meldung;  // the lines of the last message box, for tests
};
extern Zustand zustand;

// Rounds to the nearest integer, halves to the even neighbour.
double RundeGerade(double v);

void Zufallssignal(int32_t n);
void Stuetzstellen(int32_t n);
void Koeffizienten(int32_t m, int32_t a);
int32_t Polynom(int32_t x);
void Kurve_Zeichnen(Grafik::Farbtyp farbe);
std::string Binaer(int32_t v);
void Achsen_Zeichnen();
void Tabelle_Aufbauen();
// The code rules: truncated in the A/D table, rounded in the D/A table.
int32_t AduCode(int32_t y);
int32_t DauCode(int32_t y);
// An amplitude in the unit the axis is labelled in (codes), in tenths:
// truncated as the A/D table truncates, or rounded as the D/A table rounds.
int32_t Achsenzehntel(int32_t y, bool runden);

int32_t Standard_Anzahl();
// For a file, the samples have already been read by Datei_Lesen; anzahl is m.
void DAU_Vorbereiten(bool ausDatei, const std::string& name, int32_t anzahl);
void Rechtecke_Zeichnen(bool ausDatei, int32_t w, int32_t anzahl);
bool DAU_Schritt(int32_t i, int32_t anzahl, bool ausDatei);
void DAU_Zeile(int32_t y);
void Ausgangssignal_Zeichnen();

// Sample file k (1..12) in the data directory.
std::string Dateiname(int16_t k);
// Whether sample file k exists already, so that a save would replace it.
bool Datei_Vorhanden(int16_t k);
// Reads a sample file into fresh Signal and Werte lists and sets Breite;
// returns the number of samples, or 0 when the file was refused (the reason
// is in zustand.lesefehler, the lists stay empty).
int16_t Datei_Lesen(const std::string& name);
// The German text for a refusal.
std::string Lesefehlertext(Lesefehler f);
}  // namespace dauadu
