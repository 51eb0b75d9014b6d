// Key-hint lines under the menus and the help pages behind F1.
#include <vector>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/maustast.h"

namespace Menue {

namespace {

struct Hinweis {
  const char* texte[4];
};

// Styles 1, 2, 4, 5; style 3 is the main menu's pair side by side.
const Hinweis stil1 = {{"Pfeiltasten: Werte einstellen", "Return     : Visualisierung starten",
                        "Esc        : Menü verlassen", "F1         : Hilfstext abrufen"}};
const Hinweis stil2 = {{"Tabulator/Pfeile: Auswahl treffen", "Esc   : Menü verlassen",
                        "Return: Auswahl bestätigen", "F1    : Hilfstext abrufen"}};
const Hinweis stil4 = {{"Tabulator/Pfeile: Auswahl treffen", "Esc   : Menü verlassen",
                        "Return: Visualisierung starten", "F1    : Hilfstext abrufen"}};
const Hinweis stil5 = {{"Pfeiltasten: Wert einstellen", "Return     : Wert übernehmen",
                        "Esc        : Menü verlassen", "F1         : Hilfstext abrufen"}};

struct Zeile {
  int16_t y;
  const char* text;
};

const std::vector<Zeile> seiten[10] = {
    // page 1
    {
        {310, "Über dieses Menü wird die Geschwindigkeit der Visualisierung"},
        {350, "verändert."},
        {390, "Dieses kann sowohl mit den Pfeiltasten (hoch/runter) als auch"},
        {430, "durch ein Anklicken mit der Maus erfolgen."},
        {470, "Der eingestellte Wert wird durch <Return> übernommen."},
        {510, "Mit <Esc> wird das Menü verlassen, ohne den eingestellten"},
        {550, "Wert zu berücksichtigen."},
    },
    // page 2
    {
        {310, "Über dieses Menü wird das Übertragungsprotokoll für die"},
        {350, "asynchrone Datenübertragung festgelegt."},
        {390, "Geschwindigkeit gibt den Baud-Wert der Übertragung an. Ein"},
        {430, "höherer Wert impliziert eine hohe Übertragungsgeschwindigkeit."},
        {470, "Über Parität kann eingestellt werden, ob, und wenn ja, was"},
        {510, "für ein Kontrollbit an die Datenbits angehängt werden soll."},
        {550, "Datenbits gibt die Anzahl der zu übertragenden Datenbits an."},
        {590, "Unter dem Punkt Stoppbits wird die Zahl der Stoppbits festgelegt."},
        {630, "Die Auswahl der Werte kann sowohl mit den Pfeiltasten (hoch/runter/"},
        {670, "rechts/links) als auch durch ein Anklicken mit der Maus erfolgen."},
        {710, "Die eingestellten Werte werden durch <Return> übernommen."},
        {750, "Mit <Esc> wird das Menü verlassen."},
    },
    // page 3
    {
        {310, "Über dieses Menü wird die prozentuale Taktdifferenz von Sender"},
        {350, "und Empfänger für die Visualisierung \"Übertragungsfehler"},
        {390, "ungleicher Uhren\" angegeben. "},
        {430, "Die Auswahl des Wertes kann sowohl mit den Pfeiltasten (hoch/runter/"},
        {470, "rechts, links) als auch durch ein Anklicken mit der Maus erfolgen."},
        {510, "Drückt der Benutzer <Return>, so startet die Visualisierung"},
        {550, "mit dem eingestellten Wert."},
        {590, "Bei <Esc> wird das Menü ohne Visualisierung verlassen."},
    },
    // page 4
    {
        {310, "Mit diesem Menü kann für die Visualisierung \"Nachrichten-"},
        {350, "vermittlung\" die Zahl der gleichzeitig zu sendenden Nachrichten"},
        {390, "eingestellt werden."},
        {430, "Die Auswahl des Wertes kann sowohl mit den Pfeiltasten (hoch/"},
        {470, "runter) als auch durch ein Anklicken mit der Maus erfolgen."},
        {510, "Der eingestellte Wert wird durch <Return> übernommen."},
        {550, "Mit Escape gelangt man zurück in das Hauptmenü."},
    },
    // page 5
    {
        {310, "Mit diesem Menü können für die \"Packetvermittlung (Ort)\""},
        {350, "ein oder zwei Sender-DEEs, ein oder zwei Empfänger-DEEs"},
        {390, "und die Zahl der zu übertragenden Pakete angegeben werden."},
        {430, "Die Auswahl der Werte erfolgt mit den Pfeiltasten (hoch/runter/"},
        {470, "rechts/links) oder durch ein Anklicken mit der Maus."},
        {510, "Die eingestellten Werte werden durch <Return> übernommen."},
        {550, "Mit <Esc> wird das Menü verlassen."},
    },
    // page 6
    {
        {310, "Durch dieses Menü wird es dem Anwender möglich gemacht, die"},
        {350, "Stärke des Verkehrsaufkommens für die Darstellung des Multi-"},
        {390, "plexing-Verfahrens einzustellen."},
        {430, "Die Auswahl der Werte kann durch die Pfeiltasten (hoch/runter)"},
        {470, "oder ein Anklicken mit der Maus erfolgen."},
        {510, "Mit <Return> wird der eingestellte Werte übernommen und die"},
        {550, "Visualisierung gestartet."},
        {590, "Bei <Esc> wird nicht visualisiert."},
    },
    // page 7
    {
        {310, "Durch Einstellung eines Wertes in diesem Menü wird es dem"},
        {350, "Anwender ermöglicht, die Zahl der Abtastungen für die"},
        {390, "Analog/Digital-Wandlung einzustellen."},
        {430, "Hierfür betätigt er entweder die Pfeiltasten (hoch/runter/"},
        {470, "rechts/links) oder klickt das entsprechende Feld mit der"},
        {510, "Maus an."},
        {550, "Je höher der Wert, umso mehr Abtastungen werden vorgenommen."},
        {590, "Die Einstellung wird durch <Return> übernommen."},
        {630, "<Esc> führt zum Verlassen der Analog/Digital-Wandlung."},
    },
    // page 8
    {
        {310, "Dem Benutzer ist es an dieser Stelle möglich, die Werte"},
        {350, "der eben gesehenen Visualisierung abzuspeichern, um sie bei"},
        {390, "der Digital/Analog-Wandlung weiterverwenden zu können."},
        {430, "Wünscht er eine Archivierung, so wählt er über die"},
        {470, "Pfeiltasten (hoch/runter), oder durch das Anklicken mit"},
        {510, "der Maus eine Datei an und stellt \"Ja\" ein."},
        {550, "Soll nicht gespeichert werden, so muß der Benutzer \"Nein\""},
        {590, "einstellen."},
        {630, "Der Wechsel zwischen dem Ja/Nein- und dem Dateinamen-Bereich"},
        {670, "erfolgt mittels Tabulator-Taste."},
        {710, "<Return> bestätigt die eingestellten Werte, <Esc> verläßt"},
        {740, "das Menü, ohne die sie zu berücksichtigen."},
    },
    // page 9
    {
        {310, "Über dieses Menü kann der Benutzer angeben, ob er vorher"},
        {350, "abgespeicherter Werte aus der Digital/Analog-Wandlung verwenden"},
        {390, "möchte. Ist dieses der Fall, so wählt er das Feld \"Ja\" und  "},
        {430, "die betreffende Datei an und drückt anschließend <Return>."},
        {470, "Die Visualisierung startet nun mit den Werten aus der Datei."},
        {510, "Wird bei der Einstellung von \"Nein\" die <Return>-Taste betätigt,"},
        {550, "so werden für die Visualisierung Standardwerte verwendet."},
        {590, "Über <Esc> kann das Menü verlassen werden."},
        {630, "Die Steuerung bei der Auswahl erfolgt durch die Pfeiltasten"},
        {670, "und den Tabulator."},
    },
    // page 10
    {
        {310, "Das Anfangsbild des Pulldownmenüs besteht nur aus der Kopfzeile."},
        {350, "Innerhalb dieser können Sie sowohl mit der Maus als auch mit den"},
        {390, "Pfeiltasten (links/rechts) einen Oberbegriff auswählen. Durch "},
        {430, "Drücken der <Return>-Taste werden Unterpunkte sichtbar gemacht,"},
        {470, "die je eine Visualisierung darstellen. Über die Pfeiltasten"},
        {510, "(hoch/runter) kann eine davon ausgewählt und mittels <Return>"},
        {550, "gestartet werden. <Esc> schließt die offene Unterpunktliste und"},
        {590, "durch ein zweites Betätigen dieser Taste wird das Programm"},
        {630, "beendet."},
    },
};

}  // namespace

void Tastenhinweise(int16_t stil, int16_t n, Menuepunkt* p) {
  if (!p) return;
  if (stil == 3) {
    Setze_Punkt(*p, false, 0, 200, 900, 500, 1000, n, "Esc - Programmende", 245, 940, " ", 0, 0,
                n, n, n, n);
    p->next = std::make_unique<Menuepunkt>();
    int16_t m = static_cast<int16_t>(n + 1);
    Setze_Punkt(*p->next, false, 0, 500, 900, 800, 1000, m, "F1 - Hilfe", 585, 940, " ", 0, 0, m,
                m, m, m);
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
    Setze_Punkt(*q, false, 0, 0, y, 1000, static_cast<int16_t>(y + 50), nr, h->texte[i], 330,
                static_cast<int16_t>(y + 20), " ", 0, 0, nr, nr, nr, nr);
  }
  q->next.reset();
}

void Zeige_Hilfe(int16_t n) {
  Dienste::HideMouse();
  Grafik::LoescheBildschirm();
  Grafik::Rechteck(40, 40, 960, 200, Grafik::weiss, Grafik::leer, false);
  Grafik::Textaus(430, 90, Grafik::default_, Grafik::mittel, Grafik::gelb, "Hilfe");
  Grafik::Rechteck(40, 200, 960, 960, Grafik::weiss, Grafik::leer, false);
  if (n >= 1 && n <= 10) {
    for (const Zeile& z : seiten[n - 1]) {
      Grafik::Textaus(95, z.y, Grafik::default_, Grafik::klein, Grafik::weiss, z.text);
    }
  }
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
