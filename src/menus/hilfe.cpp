// Key-hint lines under the menus and the help pages behind F1.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/maustast.h"
#include "platform/fonts/fonts.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

struct Hinweis {
  const char* texte[4];
};

// Styles 1, 2, 4, 5; style 3 is the main menu's pair side by side.
const Hinweis stil1 = {{Sprache::TrNoop("Pfeiltasten: Werte einstellen"),
                        Sprache::TrNoop("Return     : Visualisierung starten"),
                        Sprache::TrNoop("Esc        : Menü verlassen"),
                        Sprache::TrNoop("F1         : Hilfstext abrufen")}};
const Hinweis stil2 = {{Sprache::TrNoop("Tabulator/Pfeile: Auswahl treffen"),
                        Sprache::TrNoop("Esc   : Menü verlassen"),
                        Sprache::TrNoop("Return: Auswahl bestätigen"),
                        Sprache::TrNoop("F1    : Hilfstext abrufen")}};
const Hinweis stil4 = {{Sprache::TrNoop("Tabulator/Pfeile: Auswahl treffen"),
                        Sprache::TrNoop("Esc   : Menü verlassen"),
                        Sprache::TrNoop("Return: Visualisierung starten"),
                        Sprache::TrNoop("F1    : Hilfstext abrufen")}};
const Hinweis stil5 = {{Sprache::TrNoop("Pfeiltasten: Wert einstellen"),
                        Sprache::TrNoop("Return     : Wert übernehmen"),
                        Sprache::TrNoop("Esc        : Menü verlassen"),
                        Sprache::TrNoop("F1         : Hilfstext abrufen")}};

// A paragraph of a help page: its German text, with "|" where the German
// page breaks its lines, and the row of its first line; the next lines follow
// abstand apart. In another language the paragraph is set anew in the same
// rows, broken at blanks.
struct Absatz {
  int16_t y;
  const char* text;
  int16_t abstand = 40;
};

const std::vector<Absatz> seiten[10] = {
    // page 1
    {
        {310, Sprache::TrNoop("Über dieses Menü wird die Geschwindigkeit der Visualisierung|"
                              "verändert.")},
        {390, Sprache::TrNoop("Dieses kann sowohl mit den Pfeiltasten (hoch/runter) als auch|"
                              "durch ein Anklicken mit der Maus erfolgen.")},
        {470, Sprache::TrNoop("Der eingestellte Wert wird durch <Return> übernommen.")},
        {510, Sprache::TrNoop("Mit <Esc> wird das Menü verlassen, ohne den eingestellten|"
                              "Wert zu berücksichtigen.")},
    },
    // page 2
    {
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
    },
    // page 3
    {
        {310, Sprache::TrNoop("Über dieses Menü wird die prozentuale Taktdifferenz von Sender|"
                              "und Empfänger für die Visualisierung \"Übertragungsfehler|"
                              "ungleicher Uhren\" angegeben. ")},
        {430,
         Sprache::TrNoop("Die Auswahl des Wertes kann sowohl mit den Pfeiltasten (hoch/runter/|"
                         "rechts, links) als auch durch ein Anklicken mit der Maus erfolgen.")},
        {510, Sprache::TrNoop("Drückt der Benutzer <Return>, so startet die Visualisierung|"
                              "mit dem eingestellten Wert.")},
        {590, Sprache::TrNoop("Bei <Esc> wird das Menü ohne Visualisierung verlassen.")},
    },
    // page 4
    {
        {310, Sprache::TrNoop("Mit diesem Menü kann für die Visualisierung \"Nachrichten-|"
                              "vermittlung\" die Zahl der gleichzeitig zu sendenden Nachrichten|"
                              "eingestellt werden.")},
        {430, Sprache::TrNoop("Die Auswahl des Wertes kann sowohl mit den Pfeiltasten (hoch/|"
                              "runter) als auch durch ein Anklicken mit der Maus erfolgen.")},
        {510, Sprache::TrNoop("Der eingestellte Wert wird durch <Return> übernommen.")},
        {550, Sprache::TrNoop("Mit Escape gelangt man zurück in das Hauptmenü.")},
    },
    // page 5
    {
        {310, Sprache::TrNoop("Mit diesem Menü können für die \"Packetvermittlung (Ort)\"|"
                              "ein oder zwei Sender-DEEs, ein oder zwei Empfänger-DEEs|"
                              "und die Zahl der zu übertragenden Pakete angegeben werden.")},
        {430, Sprache::TrNoop("Die Auswahl der Werte erfolgt mit den Pfeiltasten (hoch/runter/|"
                              "rechts/links) oder durch ein Anklicken mit der Maus.")},
        {510, Sprache::TrNoop("Die eingestellten Werte werden durch <Return> übernommen.")},
        {550, Sprache::TrNoop("Mit <Esc> wird das Menü verlassen.")},
    },
    // page 6
    {
        {310, Sprache::TrNoop("Durch dieses Menü wird es dem Anwender möglich gemacht, die|"
                              "Stärke des Verkehrsaufkommens für die Darstellung des Multi-|"
                              "plexing-Verfahrens einzustellen.")},
        {430, Sprache::TrNoop("Die Auswahl der Werte kann durch die Pfeiltasten (hoch/runter)|"
                              "oder ein Anklicken mit der Maus erfolgen.")},
        {510, Sprache::TrNoop("Mit <Return> wird der eingestellte Werte übernommen und die|"
                              "Visualisierung gestartet.")},
        {590, Sprache::TrNoop("Bei <Esc> wird nicht visualisiert.")},
    },
    // page 7
    {
        {310, Sprache::TrNoop("Durch Einstellung eines Wertes in diesem Menü wird es dem|"
                              "Anwender ermöglicht, die Zahl der Abtastungen für die|"
                              "Analog/Digital-Wandlung einzustellen.")},
        {430, Sprache::TrNoop("Hierfür betätigt er entweder die Pfeiltasten (hoch/runter/|"
                              "rechts/links) oder klickt das entsprechende Feld mit der|"
                              "Maus an.")},
        {550, Sprache::TrNoop("Je höher der Wert, umso mehr Abtastungen werden vorgenommen.")},
        {590, Sprache::TrNoop("Die Einstellung wird durch <Return> übernommen.")},
        {630, Sprache::TrNoop("<Esc> führt zum Verlassen der Analog/Digital-Wandlung.")},
    },
    // page 8
    {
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
    },
    // page 9
    {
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
    },
    // page 10
    {
        {310, Sprache::TrNoop("Das Anfangsbild des Pulldownmenüs besteht nur aus der Kopfzeile.")},
        {350, Sprache::TrNoop("Innerhalb dieser können Sie sowohl mit der Maus als auch mit den|"
                              "Pfeiltasten (links/rechts) einen Oberbegriff auswählen. Durch |"
                              "Drücken der <Return>-Taste werden Unterpunkte sichtbar gemacht,|"
                              "die je eine Visualisierung darstellen. Über die Pfeiltasten|"
                              "(hoch/runter) kann eine davon ausgewählt und mittels <Return>|"
                              "gestartet werden. <Esc> schließt die offene Unterpunktliste und|"
                              "durch ein zweites Betätigen dieser Taste wird das Programm|"
                              "beendet.")},
    },
};

// The German lines of a paragraph, as the German page breaks them.
std::vector<std::string> Deutsche_Zeilen(const char* text) {
  std::vector<std::string> zeilen(1);
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '|')
      zeilen.emplace_back();
    else
      zeilen.back() += *c;
  }
  return zeilen;
}

// A text broken at blanks into lines of at most breite characters; a word
// longer than that stands alone.
std::vector<std::string> Umbrechen(const std::string& text, size_t breite) {
  std::vector<std::string> zeilen;
  std::string zeile;
  size_t i = 0;
  while (i < text.size()) {
    const size_t ende = std::min(text.find(' ', i), text.size());
    const std::string wort = text.substr(i, ende - i);
    i = ende + 1;
    if (wort.empty()) continue;
    if (!zeile.empty() && fonts::CharCount(zeile) + 1 + fonts::CharCount(wort) > breite) {
      zeilen.push_back(zeile);
      zeile.clear();
    }
    zeile += (zeile.empty() ? "" : " ") + wort;
  }
  if (!zeile.empty()) zeilen.push_back(zeile);
  return zeilen;
}

}  // namespace

std::vector<Hilfezeile> Hilfeseite(int16_t n) {
  std::vector<Hilfezeile> seite;
  if (n < 1 || n > 10) return seite;
  const bool deutsch = Sprache::Aktuell() == Sprache::Kennung::De;
  for (const Absatz& a : seiten[n - 1]) {
    const std::vector<std::string> de = Deutsche_Zeilen(a.text);
    std::vector<std::string> zeilen = deutsch ? de : Umbrechen(Sprache::Tr(a.text), Hilfebreite);
    // One line a row of the German paragraph, empty where the text has ended.
    if (zeilen.size() < de.size()) zeilen.resize(de.size());
    for (size_t k = 0; k < zeilen.size(); ++k)
      seite.push_back({static_cast<int16_t>(a.y + a.abstand * static_cast<int16_t>(k)), zeilen[k]});
  }
  return seite;
}

void Tastenhinweise(int16_t stil, int16_t n, Menuepunkt* p) {
  if (!p) return;
  if (stil == 3) {
    Setze_Punkt(*p, false, 0, 200, 900, 500, 1000, n, Sprache::Tr("Esc - Programmende"), 245, 940,
                " ", 0, 0, n, n, n, n);
    p->next = std::make_unique<Menuepunkt>();
    int16_t m = static_cast<int16_t>(n + 1);
    Setze_Punkt(*p->next, false, 0, 500, 900, 800, 1000, m, Sprache::Tr("F1 - Hilfe"), 585, 940,
                " ", 0, 0, m, m, m, m);
    p->next->next.reset();
    return;
  }
  const Hinweis* h = stil == 1   ? &stil1
                     : stil == 2 ? &stil2
                     : stil == 4 ? &stil4
                     : stil == 5 ? &stil5
                                 : nullptr;
  if (!h) return;
  Menuepunkt* q = p;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      q->next = std::make_unique<Menuepunkt>();
      q = q->next.get();
    }
    int16_t nr = static_cast<int16_t>(n + i);
    int16_t y = static_cast<int16_t>(800 + 50 * i);
    Setze_Punkt(*q, false, 0, 0, y, 1000, static_cast<int16_t>(y + 50), nr,
                Sprache::Tr(h->texte[i]), 330, static_cast<int16_t>(y + 20), " ", 0, 0, nr, nr, nr,
                nr);
  }
  q->next.reset();
}

void Zeige_Hilfe(int16_t n) {
  Dienste::HideMouse();
  Grafik::LoescheBildschirm();
  Grafik::Rechteck(40, 40, 960, 200, Grafik::weiss, Grafik::leer, false);
  Grafik::Textaus(430, 90, Grafik::default_, Grafik::mittel, Grafik::gelb, Sprache::Tr("Hilfe"));
  Grafik::Rechteck(40, 200, 960, 960, Grafik::weiss, Grafik::leer, false);
  for (const Hilfezeile& z : Hilfeseite(n))
    Grafik::Textaus(95, z.y, Grafik::default_, Grafik::klein, Grafik::weiss, z.text);
  int32_t x = 0, y = 0;
  bool maus = true;
  {
    const events::WaitHint hinweis(events::HintAnyKey);
    Maustast::Warten(x, y, maus);
  }
  Grafik::LoescheBildschirm();
  Dienste::ShowMouse();
}

}  // namespace Menue
