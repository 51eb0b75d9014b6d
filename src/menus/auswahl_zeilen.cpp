// The nine selection menus as rows: the geometry and cursor-key links of
// every box, the marks every pass starts from, the slots they fill, the key
// hints and the help page behind F1.
#include <span>
#include <string>

#include "menus/zeilen.h"
#include "sprache/sprache.h"

#ifdef NL_ZUSATZ_AUSWAHL
// A test builds the program with one more row (Menue::intern::kZusatzauswahl).
#include NL_ZUSATZ_AUSWAHL
#endif

namespace Menue::intern {

namespace {

std::string Zahl(int n) { return std::to_string(n); }
std::string Prozent(int i) { return Zahl(10 * (i + 1)) + " %"; }
std::string Baud(int i) { return Zahl(300 << i); }
std::string Datenbits(int i) { return Zahl(i + 6); }
std::string Eins_Bis(int i) { return Zahl(i + 1); }
std::string Dee(int i) { return Sprache::Trf("DEE %1", {Zahl(i + 1)}); }
std::string Dee_Oder_Keiner(int i) { return i < 4 ? Dee(i) : Sprache::Tr("Keiner"); }
std::string Differenz(int i) {
  return i < Takt::ProReihe ? Zahl(5 * (i + 1)) + " %"
                            : "- " + Zahl(5 * (i - Takt::ProReihe + 1)) + " %";
}
std::string Abtastungen(int i) { return Zahl(5 * (i + 1)); }
std::string Dateiname(int i) { return Sprache::Trf("Datei %1", {Zahl(i + 1)}); }

template <size_t N>
std::string Aus(const char* const (&texte)[N], int i) {
  return Sprache::Tr(texte[i]);
}
constexpr const char* protokollKoepfe[] = {
    Sprache::TrNoop("Geschwindigkeit"), Sprache::TrNoop(" Parität"), Sprache::TrNoop("Datenbits"),
    Sprache::TrNoop("Stoppbits")};
constexpr const char* paritaeten[] = {Sprache::TrNoop("Even"), Sprache::TrNoop("Odd"),
                                      Sprache::TrNoop("No")};
constexpr const char* paketKoepfe[] = {
    Sprache::TrNoop("Sender 1"), Sprache::TrNoop("Empfänger 1"), Sprache::TrNoop("# Pakete 1"),
    Sprache::TrNoop("Sender 2"), Sprache::TrNoop("Empfänger 2"), Sprache::TrNoop("# Pakete 2")};
constexpr const char* verkehr[] = {Sprache::TrNoop("Niedrig"), Sprache::TrNoop("Mittel"),
                                   Sprache::TrNoop("Hoch")};
constexpr const char* jaNein[] = {Sprache::TrNoop("Ja"), Sprache::TrNoop("Nein")};

// The words of --auswahl: the German menu's, and the English menu's where
// they differ.
constexpr const char* baudWerte[] = {"300", "600", "1200", "2400", "4800", "9600"};
constexpr const char* paritaetWerte[] = {"even", "odd", "no"};
constexpr const char* paritaetEnglisch[] = {"even", "odd", "none"};
constexpr const char* datenbitWerte[] = {"6", "7", "8"};
constexpr const char* einsBisFuenf[] = {"1", "2", "3", "4", "5"};
constexpr const char* differenzWerte[] = {"5",  "10",  "15",  "20",  "25",  "30",  "35",  "40",
                                          "-5", "-10", "-15", "-20", "-25", "-30", "-35", "-40"};
constexpr const char* senderWerte[] = {"1", "2", "3", "4", "keiner"};
constexpr const char* senderEnglisch[] = {"1", "2", "3", "4", "none"};
constexpr const char* verkehrWerte[] = {"niedrig", "mittel", "hoch"};
constexpr const char* verkehrEnglisch[] = {"low", "medium", "high"};
constexpr const char* abtastWerte[] = {"5",  "10", "15", "20", "25", "30",
                                       "35", "40", "45", "50", "55", "60"};
constexpr const char* dateiWerte[] = {"1", "2", "3", "4",  "5",  "6",
                                      "7", "8", "9", "10", "11", "12"};
constexpr const char* jaNeinWerte[] = {"ja", "nein"};
constexpr const char* jaNeinEnglisch[] = {"yes", "no"};
// The first n of a list of words.
constexpr std::span<const char* const> Erste(std::span<const char* const> w, size_t n) {
  return w.first(n);
}

// Each group: its items, the one marked at start, the keys that walk it, its
// first box, how the boxes follow, the text's place in a box, the text, the
// slot it fills, its --auswahl words; per item text places where they differ.

// clang-format off
// ---- Menu 1: speed ----
constexpr int16_t txTempo[] = {80, 80, 80, 80, 80, 80, 80, 80, 80, 70};
constexpr Gruppe gruppenTempo[] = {
    {Tempo::Stufen, Tempo::Stufen.Punkt(4), Gang::Leiter, {400, 150, 200, 50}, {10, 0, 50},
     80, 25, Prozent, 0, {}, txTempo},
};

// ---- Menu 2: asynchronous protocol ----
constexpr int16_t txProtokollKoepfe[] = {10, 40, 40, 40};
constexpr int16_t txBaud[] = {80, 80, 70, 70, 70, 70};
constexpr int16_t txParitaet[] = {75, 80, 90};
constexpr Gruppe gruppenProtokoll[] = {
    {Protokoll::Koepfe, Protokoll::Koepfe.Punkt(0), Gang::Waagerecht, {10, 120, 200, 80},
     {4, 240, 0}, 10, 30, [](int i) { return Aus(protokollKoepfe, i); }, 0, {}, txProtokollKoepfe},
    {Protokoll::Geschwindigkeit, Protokoll::Geschwindigkeit.Punkt(2), Gang::Senkrecht,
     {10, 220, 200, 80}, {6, 0, 80}, 80, 30, Baud, 1,
     {Sprache::TrNoop("Auswahl", "Geschwindigkeit"), baudWerte}, txBaud},
    {Protokoll::Paritaet, Protokoll::Ungerade, Gang::Senkrecht, {250, 220, 200, 80}, {3, 0, 80},
     75, 30, [](int i) { return Aus(paritaeten, i); }, 2,
     {Sprache::TrNoop("Auswahl", "Parität"), paritaetWerte, paritaetEnglisch}, txParitaet},
    {Protokoll::Datenbits, Protokoll::Datenbits.Punkt(2), Gang::Senkrecht, {490, 220, 200, 80},
     {3, 0, 80}, 95, 30, Datenbits, 3, {Sprache::TrNoop("Auswahl", "Datenbits"), datenbitWerte}},
    {Protokoll::Stoppbits, Protokoll::Stoppbits.Punkt(1), Gang::Senkrecht, {730, 220, 200, 80},
     {2, 0, 80}, 90, 30, Eins_Bis, 4,
     {Sprache::TrNoop("Auswahl", "Stoppbits"), Erste(einsBisFuenf, 2)}},
};

// ---- Menu 3: clock difference, two rows of eight ----
constexpr int16_t txTakt[] = {45, 40, 40, 40, 40, 40, 40, 40, 25, 20, 20, 20, 20, 20, 20, 20};
constexpr Gruppe gruppenTakt[] = {
    {Takt::Differenzen, Takt::Differenzen.Punkt(1), Gang::Raster, {20, 200, 120, 100},
     {Takt::ProReihe, 120, 0, 0, 100}, 40, 45, Differenz, 1,
     {Sprache::TrNoop("Auswahl", "Taktdifferenz in %"), differenzWerte}, txTakt},
};

// ---- Menu 4: message count ----
constexpr Gruppe gruppenNachrichten[] = {
    {Nachrichten::Anzahl, Nachrichten::Anzahl.Punkt(0), Gang::Senkrecht, {400, 200, 200, 100},
     {4, 0, 100}, 95, 40, Eins_Bis, 1,
     {Sprache::TrNoop("Auswahl", "Nachrichten"), Erste(einsBisFuenf, 4)}},
};

// ---- Menu 5: packet switching, six columns under two rows of headings ----
constexpr int16_t txPaketKoepfe[] = {50, 30, 40, 50, 30, 40};
constexpr int16_t tyPaketKoepfe[] = {15, 15, 15, 18, 18, 18};
constexpr int16_t txSender2[] = {70, 70, 70, 70, 65};
constexpr Gruppe gruppenPaket[] = {
    {Paket::Koepfe, Paket::Koepfe.Punkt(0), Gang::Waagerecht, {100, 75, 200, 50},
     {3, 300, 0, 0, 350}, 50, 15, [](int i) { return Aus(paketKoepfe, i); }, 0, {},
     txPaketKoepfe, tyPaketKoepfe},
    {Paket::Sender1, Paket::Sender1.Punkt(1), Gang::Senkrecht, {100, 150, 200, 50}, {4, 0, 50},
     70, 20, Dee, 1, {Sprache::TrNoop("Auswahl", "Sender 1"), Erste(einsBisFuenf, 4)}},
    {Paket::Empfaenger1, Paket::Empfaenger1.Punkt(0), Gang::Senkrecht, {400, 150, 200, 50},
     {4, 0, 50}, 70, 20, Dee, 2,
     {Sprache::TrNoop("Auswahl", "Empfänger 1"), Erste(einsBisFuenf, 4)}},
    {Paket::Pakete1, Paket::Pakete1.Punkt(2), Gang::Senkrecht, {700, 150, 200, 50}, {5, 0, 50},
     95, 20, Eins_Bis, 3, {Sprache::TrNoop("Auswahl", "Pakete 1"), einsBisFuenf}},
    {Paket::Sender2, Paket::Sender2.Punkt(2), Gang::Senkrecht, {100, 500, 200, 50}, {5, 0, 50},
     70, 20, Dee_Oder_Keiner, 4,
     {Sprache::TrNoop("Auswahl", "Sender 2"), senderWerte, senderEnglisch}, txSender2},
    {Paket::Empfaenger2, Paket::Empfaenger2.Punkt(3), Gang::Senkrecht, {400, 500, 200, 50},
     {4, 0, 50}, 70, 20, Dee, 5,
     {Sprache::TrNoop("Auswahl", "Empfänger 2"), Erste(einsBisFuenf, 4)}},
    {Paket::Pakete2, Paket::Pakete2.Punkt(1), Gang::Senkrecht, {700, 500, 200, 50}, {5, 0, 50},
     95, 20, Eins_Bis, 6, {Sprache::TrNoop("Auswahl", "Pakete 2"), einsBisFuenf}},
};

// ---- Menu 6: traffic ----
constexpr int16_t txVerkehr[] = {60, 70, 80};
constexpr Gruppe gruppenVerkehr[] = {
    {Verkehr::Aufkommen, Verkehr::Niedrig, Gang::Senkrecht, {400, 200, 200, 100}, {3, 0, 100},
     60, 40, [](int i) { return Aus(verkehr, i); }, 1,
     {Sprache::TrNoop("Auswahl", "Verkehr"), verkehrWerte, verkehrEnglisch}, txVerkehr},
};

// ---- Menu 7: sample count, a grid of three columns and four rows ----
constexpr int16_t txAbtastung[] = {95, 95, 95, 95, 95, 95, 90, 90, 90, 90, 90, 90};
constexpr Gruppe gruppenAbtastung[] = {
    {Abtastung::Anzahl, Abtastung::Anzahl.Punkt(3), Gang::Raster, {200, 200, 200, 100},
     {3, 200, 0, 0, 100}, 95, 40, Abtastungen, 1,
     {Sprache::TrNoop("Auswahl", "Abtastungen"), abtastWerte}, txAbtastung},
};

// ---- Menus 8 and 9: the sample files in two columns of six, and Ja/Nein ----
constexpr int16_t txJaNein[] = {40, 30};
constexpr Gruppe gruppenDatei[] = {
    {Datei::Dateien, Datei::Dateien.Punkt(0), Gang::Senkrecht, {200, 300, 200, 50},
     {6, 0, 50, 400, 0}, 60, 20, Dateiname, 2, {Sprache::TrNoop("Auswahl", "Datei"), dateiWerte}},
    {Datei::JaNein, Datei::Ja, Gang::Waagerecht, {300, 200, 100, 50}, {2, 300, 0}, 40, 20,
     [](int i) { return Aus(jaNein, i); }, 1,
     {Sprache::TrNoop("Auswahl", "gespeicherte Werte"), jaNeinWerte, jaNeinEnglisch}, txJaNein},
};
// clang-format on

// ---- The help pages behind F1: each line at x 95; a paragraph's German lines
// are parted by "|" ----
constexpr Absatz hilfeTempo[] = {
    {310, Sprache::TrNoop("Über dieses Menü wird die Geschwindigkeit der Visualisierung|"
                          "verändert.")},
    {390, Sprache::TrNoop("Dieses kann sowohl mit den Pfeiltasten (hoch/runter) als auch|"
                          "durch ein Anklicken mit der Maus erfolgen.")},
    {470, Sprache::TrNoop("Der eingestellte Wert wird durch <Return> übernommen.")},
    {510, Sprache::TrNoop("Mit <Esc> wird das Menü verlassen, ohne den eingestellten|"
                          "Wert zu berücksichtigen.")},
};
constexpr Absatz hilfeProtokoll[] = {
    {310, Sprache::TrNoop("Über dieses Menü wird das Übertragungsprotokoll für die|"
                          "asynchrone Datenübertragung festgelegt.")},
    {390, Sprache::TrNoop("Geschwindigkeit gibt den Baud-Wert der Übertragung an. Ein|"
                          "höherer Wert impliziert eine hohe Übertragungsgeschwindigkeit.")},
    {470, Sprache::TrNoop("Über Parität kann eingestellt werden, ob, und wenn ja, was|"
                          "für ein Kontrollbit an die Datenbits angehängt werden soll.")},
    {550, Sprache::TrNoop("Datenbits gibt die Anzahl der zu übertragenden Datenbits an.")},
    {590, Sprache::TrNoop("Unter dem Punkt Stoppbits wird die Zahl der Stoppbits festgelegt.")},
    {630, Sprache::TrNoop("Die Auswahl der Werte kann sowohl mit den Pfeiltasten (hoch/runter/|"
                          "rechts/links) als auch durch ein Anklicken mit der Maus erfolgen.")},
    {710, Sprache::TrNoop("Die eingestellten Werte werden durch <Return> übernommen.")},
    {750, Sprache::TrNoop("Mit <Esc> wird das Menü verlassen.")},
};
constexpr Absatz hilfeTakt[] = {
    {310, Sprache::TrNoop("Über dieses Menü wird die prozentuale Taktdifferenz von Sender|"
                          "und Empfänger für die Visualisierung \"Übertragungsfehler|"
                          "ungleicher Uhren\" angegeben. ")},
    {430, Sprache::TrNoop("Die Auswahl des Wertes kann sowohl mit den Pfeiltasten (hoch/runter/|"
                          "rechts, links) als auch durch ein Anklicken mit der Maus erfolgen.")},
    {510, Sprache::TrNoop("Drückt der Benutzer <Return>, so startet die Visualisierung|"
                          "mit dem eingestellten Wert.")},
    {590, Sprache::TrNoop("Bei <Esc> wird das Menü ohne Visualisierung verlassen.")},
};
constexpr Absatz hilfeNachrichten[] = {
    {310, Sprache::TrNoop("Mit diesem Menü kann für die Visualisierung \"Nachrichten-|"
                          "vermittlung\" die Zahl der gleichzeitig zu sendenden Nachrichten|"
                          "eingestellt werden.")},
    {430, Sprache::TrNoop("Die Auswahl des Wertes kann sowohl mit den Pfeiltasten (hoch/|"
                          "runter) als auch durch ein Anklicken mit der Maus erfolgen.")},
    {510, Sprache::TrNoop("Der eingestellte Wert wird durch <Return> übernommen.")},
    {550, Sprache::TrNoop("Mit Escape gelangt man zurück in das Hauptmenü.")},
};
constexpr Absatz hilfePaket[] = {
    {310, Sprache::TrNoop("Mit diesem Menü können für die \"Packetvermittlung (Ort)\"|"
                          "ein oder zwei Sender-DEEs, ein oder zwei Empfänger-DEEs|"
                          "und die Zahl der zu übertragenden Pakete angegeben werden.")},
    {430, Sprache::TrNoop("Die Auswahl der Werte erfolgt mit den Pfeiltasten (hoch/runter/|"
                          "rechts/links) oder durch ein Anklicken mit der Maus.")},
    {510, Sprache::TrNoop("Die eingestellten Werte werden durch <Return> übernommen.")},
    {550, Sprache::TrNoop("Mit <Esc> wird das Menü verlassen.")},
};
constexpr Absatz hilfeVerkehr[] = {
    {310, Sprache::TrNoop("Durch dieses Menü wird es dem Anwender möglich gemacht, die|"
                          "Stärke des Verkehrsaufkommens für die Darstellung des Multi-|"
                          "plexing-Verfahrens einzustellen.")},
    {430, Sprache::TrNoop("Die Auswahl der Werte kann durch die Pfeiltasten (hoch/runter)|"
                          "oder ein Anklicken mit der Maus erfolgen.")},
    {510, Sprache::TrNoop("Mit <Return> wird der eingestellte Werte übernommen und die|"
                          "Visualisierung gestartet.")},
    {590, Sprache::TrNoop("Bei <Esc> wird nicht visualisiert.")},
};
constexpr Absatz hilfeAbtastung[] = {
    {310, Sprache::TrNoop("Durch Einstellung eines Wertes in diesem Menü wird es dem|"
                          "Anwender ermöglicht, die Zahl der Abtastungen für die|"
                          "Analog/Digital-Wandlung einzustellen.")},
    {430, Sprache::TrNoop("Hierfür betätigt er entweder die Pfeiltasten (hoch/runter/|"
                          "rechts/links) oder klickt das entsprechende Feld mit der|"
                          "Maus an.")},
    {550, Sprache::TrNoop("Je höher der Wert, umso mehr Abtastungen werden vorgenommen.")},
    {590, Sprache::TrNoop("Die Einstellung wird durch <Return> übernommen.")},
    {630, Sprache::TrNoop("<Esc> führt zum Verlassen der Analog/Digital-Wandlung.")},
};
constexpr Absatz hilfeSpeichern[] = {
    {310, Sprache::TrNoop("Dem Benutzer ist es an dieser Stelle möglich, die Werte|"
                          "der eben gesehenen Visualisierung abzuspeichern, um sie bei|"
                          "der Digital/Analog-Wandlung weiterverwenden zu können.")},
    {430, Sprache::TrNoop("Wünscht er eine Archivierung, so wählt er über die|"
                          "Pfeiltasten (hoch/runter), oder durch das Anklicken mit|"
                          "der Maus eine Datei an und stellt \"Ja\" ein.")},
    {550, Sprache::TrNoop("Soll nicht gespeichert werden, so muß der Benutzer \"Nein\"|"
                          "einstellen.")},
    {630, Sprache::TrNoop("Der Wechsel zwischen dem Ja/Nein- und dem Dateinamen-Bereich|"
                          "erfolgt mittels Tabulator-Taste.")},
    {710,
     Sprache::TrNoop("<Return> bestätigt die eingestellten Werte, <Esc> verläßt|"
                     "das Menü, ohne die sie zu berücksichtigen."),
     30},
};
constexpr Absatz hilfeLaden[] = {
    {310, Sprache::TrNoop("Über dieses Menü kann der Benutzer angeben, ob er vorher|"
                          "abgespeicherter Werte aus der Digital/Analog-Wandlung verwenden|"
                          "möchte. Ist dieses der Fall, so wählt er das Feld \"Ja\" und  |"
                          "die betreffende Datei an und drückt anschließend <Return>.")},
    {470, Sprache::TrNoop("Die Visualisierung startet nun mit den Werten aus der Datei.")},
    {510, Sprache::TrNoop("Wird bei der Einstellung von \"Nein\" die <Return>-Taste betätigt,|"
                          "so werden für die Visualisierung Standardwerte verwendet.")},
    {590, Sprache::TrNoop("Über <Esc> kann das Menü verlassen werden.")},
    {630, Sprache::TrNoop("Die Steuerung bei der Auswahl erfolgt durch die Pfeiltasten|"
                          "und den Tabulator.")},
};

constexpr Auswahlzeile kZeilen[] = {
    {Tempomenue, Sprache::TrNoop("Bitte geben Sie die neue Visualisierungsgeschwindigkeit an:"),
     Fuehrung::Tempo, gruppenTempo, 0, Tempostil, 1, hilfeTempo},
    {Protokollmenue, Sprache::TrNoop("Bitte Übertragungsprotokoll auswählen:"), Fuehrung::Spalten,
     gruppenProtokoll, 1, Visualisierungsstil, 2, hilfeProtokoll},
    {Taktmenue, Sprache::TrNoop("Bitte prozentuale Taktdifferenz auswählen:"), Fuehrung::Einfach,
     gruppenTakt, 0, Visualisierungsstil, 3, hilfeTakt},
    {Nachrichtenmenue, Sprache::TrNoop("Bitte Anzahl der Nachrichten auswählen:"),
     Fuehrung::Einfach, gruppenNachrichten, 0, Visualisierungsstil, 4, hilfeNachrichten},
    {Paketmenue, Sprache::TrNoop("Bitte Sender, Empfänger und Anzahl der Pakete auswählen:"),
     Fuehrung::Spalten, gruppenPaket, 1, Visualisierungsstil, 5, hilfePaket},
    {Verkehrsmenue, Sprache::TrNoop("Bitte Verkehrsaufkommen auswählen:"), Fuehrung::Einfach,
     gruppenVerkehr, 0, Visualisierungsstil, 6, hilfeVerkehr},
    {Abtastmenue, Sprache::TrNoop("Bitte Anzahl der Abtastungen auswählen:"), Fuehrung::Einfach,
     gruppenAbtastung, 0, Visualisierungsstil, 7, hilfeAbtastung},
    {Speichermenue, Sprache::TrNoop("Möchten Sie die Werte abspeichern?"), Fuehrung::Dateien,
     gruppenDatei, 1, Speicherstil, 8, hilfeSpeichern},
    {Lademenue, Sprache::TrNoop("Möchten Sie gespeicherte Werte benutzen?"), Fuehrung::Dateien,
     gruppenDatei, 1, Ladestil, 9, hilfeLaden},
#ifdef NL_ZUSATZ_AUSWAHL
    kZusatzauswahl,
#endif
};

// Every row numbers its groups on from the title without a gap, marks one
// item of each and has a word of --auswahl for each of its items (and an
// English word for each, where it has English words).
constexpr bool Lueckenlos(const Auswahlzeile& z) {
  int16_t naechste = Titel.Danach(0).von;
  for (const Gruppe& g : z.gruppen) {
    if (g.punkte.von != naechste || !g.punkte.Enthaelt(g.markiert)) return false;
    if (g.wahl.name != nullptr && g.wahl.werte.size() != static_cast<size_t>(g.punkte.anzahl))
      return false;
    if (!g.wahl.englisch.empty() && g.wahl.englisch.size() != g.wahl.werte.size()) return false;
    naechste = g.punkte.Danach(0).von;
  }
  return true;
}
constexpr bool AlleLueckenlos() {
  for (const Auswahlzeile& z : kZeilen)
    if (!Lueckenlos(z)) return false;
  return true;
}
static_assert(AlleLueckenlos(), "a menu row leaves a gap in its item numbers");

}  // namespace

std::span<const Auswahlzeile> Auswahlzeilen() { return kZeilen; }

const Auswahlzeile* Zeile(int16_t k) {
  for (const Auswahlzeile& z : kZeilen)
    if (z.nr == k) return &z;
  return nullptr;
}

}  // namespace Menue::intern
