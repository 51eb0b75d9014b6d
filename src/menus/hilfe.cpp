// Key-hint lines under the menus and the help pages behind F1.
#include <vector>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/maustast.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

// Supplies the key-hint records that end a menu list and shows the full-screen help pages. The
// texts sit in constant tables as source strings and pass through Sprache::Tr only when a record
// is filled or a page is drawn, so the tables themselves do not depend on the language.
// Tastenhinweise writes into a list the caller owns and draws nothing itself. Zeige_Hilfe draws at
// once, waits for an input and leaves an empty screen, so its caller must redraw the menu.
struct Hinweis {
  // One text per hint line, from top to bottom. The index is added to the first hint's item
  // number, so reordering the texts changes which number a click on a line yields, and Lauf's line
  // numbers must follow.
  const char* texte[4];
};

// Styles 1, 2, 4, 5; style 3 is the main menu's pair side by side.
const Hinweis stil1 = {{Sprache::TrNoop("Pfeiltasten: Werte einstellen"),
                        Sprache::TrNoop("Return     : Visualisierung starten"),
                        Sprache::TrNoop("Esc        : Menü verlassen"),
                        Sprache::TrNoop("F1         : Hilfstext abrufen")}};
// Used for the save menu 8. Esc comes before Return here, which is why Lauf swaps the two lines
// for menus 8 and 9: with the first hint at 16, Esc is 17 and Return is 18.
const Hinweis stil2 = {{Sprache::TrNoop("Tabulator/Pfeile: Auswahl treffen"),
                        Sprache::TrNoop("Esc   : Menü verlassen"),
                        Sprache::TrNoop("Return: Auswahl bestätigen"),
                        Sprache::TrNoop("F1    : Hilfstext abrufen")}};
// Used for the load menu 9. It keeps the Esc and Return order of stil2, because Lauf treats both
// file menus alike; only the meaning given for Return differs.
const Hinweis stil4 = {{Sprache::TrNoop("Tabulator/Pfeile: Auswahl treffen"),
                        Sprache::TrNoop("Esc   : Menü verlassen"),
                        Sprache::TrNoop("Return: Visualisierung starten"),
                        Sprache::TrNoop("F1    : Hilfstext abrufen")}};
// Used for the speed menu, with Return on the second line and Esc on the third as in stil1.
const Hinweis stil5 = {{Sprache::TrNoop("Pfeiltasten: Wert einstellen"),
                        Sprache::TrNoop("Return     : Wert übernehmen"),
                        Sprache::TrNoop("Esc        : Menü verlassen"),
                        Sprache::TrNoop("F1         : Hilfstext abrufen")}};

// One line of a help page. y is in Grafik's virtual 0..1000 coordinates, while the left edge is
// the same for all lines and is set in Zeige_Hilfe.
struct Zeile {
  int16_t y;
  const char* text;
};

// Page n is at index n - 1. Pages 1 to 9 carry the numbers of the selection menus, because
// Lauf::Hilfe passes its menu number straight through; page 10 explains the pulldown menu. Line
// breaks are fixed by hand, as Zeige_Hilfe draws each entry as it stands, so a longer text or
// translation must still fit the frame, which ends at x 960 and y 960.
const std::vector<Zeile> seiten[10] = {
    // page 1
    {
        {310, Sprache::TrNoop("Über dieses Menü wird die Geschwindigkeit der Visualisierung")},
        {350, Sprache::TrNoop("verändert.")},
        {390, Sprache::TrNoop("Dieses kann sowohl mit den Pfeiltasten (hoch/runter) als auch")},
        {430, Sprache::TrNoop("durch ein Anklicken mit der Maus erfolgen.")},
        {470, Sprache::TrNoop("Der eingestellte Wert wird durch <Return> übernommen.")},
        {510, Sprache::TrNoop("Mit <Esc> wird das Menü verlassen, ohne den eingestellten")},
        {550, Sprache::TrNoop("Wert zu berücksichtigen.")},
    },
    // page 2
    {
        {310, Sprache::TrNoop("Über dieses Menü wird das Übertragungsprotokoll für die")},
        {350, Sprache::TrNoop("asynchrone Datenübertragung festgelegt.")},
        {390, Sprache::TrNoop("Geschwindigkeit gibt den Baud-Wert der Übertragung an. Ein")},
        {430, Sprache::TrNoop("höherer Wert impliziert eine hohe Übertragungsgeschwindigkeit.")},
        {470, Sprache::TrNoop("Über Parität kann eingestellt werden, ob, und wenn ja, was")},
        {510, Sprache::TrNoop("für ein Kontrollbit an die Datenbits angehängt werden soll.")},
        {550, Sprache::TrNoop("Datenbits gibt die Anzahl der zu übertragenden Datenbits an.")},
        {590, Sprache::TrNoop("Unter dem Punkt Stoppbits wird die Zahl der Stoppbits festgelegt.")},
        {630,
         Sprache::TrNoop("Die Auswahl der Werte kann sowohl mit den Pfeiltasten (hoch/runter/")},
        {670, Sprache::TrNoop("rechts/links) als auch durch ein Anklicken mit der Maus erfolgen.")},
        {710, Sprache::TrNoop("Die eingestellten Werte werden durch <Return> übernommen.")},
        {750, Sprache::TrNoop("Mit <Esc> wird das Menü verlassen.")},
    },
    // page 3
    {
        {310, Sprache::TrNoop("Über dieses Menü wird die prozentuale Taktdifferenz von Sender")},
        {350, Sprache::TrNoop("und Empfänger für die Visualisierung \"Übertragungsfehler")},
        {390, Sprache::TrNoop("ungleicher Uhren\" angegeben. ")},
        {430,
         Sprache::TrNoop("Die Auswahl des Wertes kann sowohl mit den Pfeiltasten (hoch/runter/")},
        {470,
         Sprache::TrNoop("rechts, links) als auch durch ein Anklicken mit der Maus erfolgen.")},
        {510, Sprache::TrNoop("Drückt der Benutzer <Return>, so startet die Visualisierung")},
        {550, Sprache::TrNoop("mit dem eingestellten Wert.")},
        {590, Sprache::TrNoop("Bei <Esc> wird das Menü ohne Visualisierung verlassen.")},
    },
    // page 4
    {
        {310, Sprache::TrNoop("Mit diesem Menü kann für die Visualisierung \"Nachrichten-")},
        {350, Sprache::TrNoop("vermittlung\" die Zahl der gleichzeitig zu sendenden Nachrichten")},
        {390, Sprache::TrNoop("eingestellt werden.")},
        {430, Sprache::TrNoop("Die Auswahl des Wertes kann sowohl mit den Pfeiltasten (hoch/")},
        {470, Sprache::TrNoop("runter) als auch durch ein Anklicken mit der Maus erfolgen.")},
        {510, Sprache::TrNoop("Der eingestellte Wert wird durch <Return> übernommen.")},
        {550, Sprache::TrNoop("Mit Escape gelangt man zurück in das Hauptmenü.")},
    },
    // page 5
    {
        {310, Sprache::TrNoop("Mit diesem Menü können für die \"Packetvermittlung (Ort)\"")},
        {350, Sprache::TrNoop("ein oder zwei Sender-DEEs, ein oder zwei Empfänger-DEEs")},
        {390, Sprache::TrNoop("und die Zahl der zu übertragenden Pakete angegeben werden.")},
        {430, Sprache::TrNoop("Die Auswahl der Werte erfolgt mit den Pfeiltasten (hoch/runter/")},
        {470, Sprache::TrNoop("rechts/links) oder durch ein Anklicken mit der Maus.")},
        {510, Sprache::TrNoop("Die eingestellten Werte werden durch <Return> übernommen.")},
        {550, Sprache::TrNoop("Mit <Esc> wird das Menü verlassen.")},
    },
    // page 6
    {
        {310, Sprache::TrNoop("Durch dieses Menü wird es dem Anwender möglich gemacht, die")},
        {350, Sprache::TrNoop("Stärke des Verkehrsaufkommens für die Darstellung des Multi-")},
        {390, Sprache::TrNoop("plexing-Verfahrens einzustellen.")},
        {430, Sprache::TrNoop("Die Auswahl der Werte kann durch die Pfeiltasten (hoch/runter)")},
        {470, Sprache::TrNoop("oder ein Anklicken mit der Maus erfolgen.")},
        {510, Sprache::TrNoop("Mit <Return> wird der eingestellte Werte übernommen und die")},
        {550, Sprache::TrNoop("Visualisierung gestartet.")},
        {590, Sprache::TrNoop("Bei <Esc> wird nicht visualisiert.")},
    },
    // page 7
    {
        {310, Sprache::TrNoop("Durch Einstellung eines Wertes in diesem Menü wird es dem")},
        {350, Sprache::TrNoop("Anwender ermöglicht, die Zahl der Abtastungen für die")},
        {390, Sprache::TrNoop("Analog/Digital-Wandlung einzustellen.")},
        {430, Sprache::TrNoop("Hierfür betätigt er entweder die Pfeiltasten (hoch/runter/")},
        {470, Sprache::TrNoop("rechts/links) oder klickt das entsprechende Feld mit der")},
        {510, Sprache::TrNoop("Maus an.")},
        {550, Sprache::TrNoop("Je höher der Wert, umso mehr Abtastungen werden vorgenommen.")},
        {590, Sprache::TrNoop("Die Einstellung wird durch <Return> übernommen.")},
        {630, Sprache::TrNoop("<Esc> führt zum Verlassen der Analog/Digital-Wandlung.")},
    },
    // page 8
    {
        {310, Sprache::TrNoop("Dem Benutzer ist es an dieser Stelle möglich, die Werte")},
        {350, Sprache::TrNoop("der eben gesehenen Visualisierung abzuspeichern, um sie bei")},
        {390, Sprache::TrNoop("der Digital/Analog-Wandlung weiterverwenden zu können.")},
        {430, Sprache::TrNoop("Wünscht er eine Archivierung, so wählt er über die")},
        {470, Sprache::TrNoop("Pfeiltasten (hoch/runter), oder durch das Anklicken mit")},
        {510, Sprache::TrNoop("der Maus eine Datei an und stellt \"Ja\" ein.")},
        {550, Sprache::TrNoop("Soll nicht gespeichert werden, so muß der Benutzer \"Nein\"")},
        {590, Sprache::TrNoop("einstellen.")},
        {630, Sprache::TrNoop("Der Wechsel zwischen dem Ja/Nein- und dem Dateinamen-Bereich")},
        {670, Sprache::TrNoop("erfolgt mittels Tabulator-Taste.")},
        {710, Sprache::TrNoop("<Return> bestätigt die eingestellten Werte, <Esc> verläßt")},
        {740, Sprache::TrNoop("das Menü, ohne die sie zu berücksichtigen.")},
    },
    // page 9
    {
        {310, Sprache::TrNoop("Über dieses Menü kann der Benutzer angeben, ob er vorher")},
        {350, Sprache::TrNoop("abgespeicherter Werte aus der Digital/Analog-Wandlung verwenden")},
        {390, Sprache::TrNoop("möchte. Ist dieses der Fall, so wählt er das Feld \"Ja\" und  ")},
        {430, Sprache::TrNoop("die betreffende Datei an und drückt anschließend <Return>.")},
        {470, Sprache::TrNoop("Die Visualisierung startet nun mit den Werten aus der Datei.")},
        {510,
         Sprache::TrNoop("Wird bei der Einstellung von \"Nein\" die <Return>-Taste betätigt,")},
        {550, Sprache::TrNoop("so werden für die Visualisierung Standardwerte verwendet.")},
        {590, Sprache::TrNoop("Über <Esc> kann das Menü verlassen werden.")},
        {630, Sprache::TrNoop("Die Steuerung bei der Auswahl erfolgt durch die Pfeiltasten")},
        {670, Sprache::TrNoop("und den Tabulator.")},
    },
    // page 10
    {
        {310, Sprache::TrNoop("Das Anfangsbild des Pulldownmenüs besteht nur aus der Kopfzeile.")},
        {350, Sprache::TrNoop("Innerhalb dieser können Sie sowohl mit der Maus als auch mit den")},
        {390, Sprache::TrNoop("Pfeiltasten (links/rechts) einen Oberbegriff auswählen. Durch ")},
        {430, Sprache::TrNoop("Drücken der <Return>-Taste werden Unterpunkte sichtbar gemacht,")},
        {470, Sprache::TrNoop("die je eine Visualisierung darstellen. Über die Pfeiltasten")},
        {510, Sprache::TrNoop("(hoch/runter) kann eine davon ausgewählt und mittels <Return>")},
        {550, Sprache::TrNoop("gestartet werden. <Esc> schließt die offene Unterpunktliste und")},
        {590, Sprache::TrNoop("durch ein zweites Betätigen dieser Taste wird das Programm")},
        {630, Sprache::TrNoop("beendet.")},
    },
};

}  // namespace

// Fills the existing record p with the first hint and links new records behind it, numbered
// upwards from n. Whatever followed p before is released, so the hints have to be added last. With
// a null p or an unknown style nothing is changed. Each hint names itself as its neighbour in all
// four directions, so a cursor step cannot lead from it to another item.
void Tastenhinweise(int16_t stil, int16_t n, Menuepunkt* p) {
  if (!p) return;
  if (stil == 3) {
    // The pair shares the bottom strip: Esc takes x 200..500 and F1 takes 500..800, with numbers n
    // and n + 1. The other styles use four numbers, so items cannot be counted the same way after
    // style 3.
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
  // This test comes before the first write, so an unknown style leaves p and its successors as
  // they were.
  if (!h) return;
  Menuepunkt* q = p;
  // The first pass fills p itself and the other three each append a record. With n = 12 the hints
  // become items 12, 13, 14 and 15.
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      q->next = std::make_unique<Menuepunkt>();
      q = q->next.get();
    }
    int16_t nr = static_cast<int16_t>(n + i);
    // The four strips start at 800, 850, 900 and 950, and the last one ends exactly at the lower
    // edge, 1000. Menu boxes therefore have to end at 800 or above. Each strip spans the full
    // width, so a click beside the text still falls within its rectangle.
    int16_t y = static_cast<int16_t>(800 + 50 * i);
    Setze_Punkt(*q, false, 0, 0, y, 1000, static_cast<int16_t>(y + 50), nr,
                Sprache::Tr(h->texte[i]), 330, static_cast<int16_t>(y + 20), " ", 0, 0, nr, nr, nr,
                nr);
  }
  // The list must end here, since Bauer::Hinweise follows next until it is null to find the last
  // record.
  q->next.reset();
}

// Shows page n and returns after the next input. The menu's lists and marks are not touched, so
// the caller can continue where it was once it has redrawn its items, as Lauf::Hilfe does with
// Zeichne_Punkte. The mouse pointer is hidden for the whole page, including the wait, and
// HideMouse and ShowMouse must stay paired.
void Zeige_Hilfe(int16_t n) {
  Dienste::HideMouse();
  Grafik::LoescheBildschirm();
  Grafik::Rechteck(40, 40, 960, 200, Grafik::weiss, Grafik::leer, false);
  Grafik::Textaus(430, 90, Grafik::default_, Grafik::mittel, Grafik::gelb, Sprache::Tr("Hilfe"));
  Grafik::Rechteck(40, 200, 960, 960, Grafik::weiss, Grafik::leer, false);
  // This guards the index into seiten and must grow with the table. Any other number still gives
  // the frame and title, without text, and waits as usual.
  if (n >= 1 && n <= 10) {
    for (const Zeile& z : seiten[n - 1]) {
      Grafik::Textaus(95, z.y, Grafik::default_, Grafik::klein, Grafik::weiss, Sprache::Tr(z.text));
    }
  }
  // The results of the wait are not looked at afterwards, so a key and a click end the page alike.
  // For a click on the F1 hint, Lauf::Klick first waits for the button to be released, so that the
  // same click does not close the page again.
  int32_t x = 0, y = 0;
  bool maus = true;
  {
    // The hint object needs a name and its own block: it lives exactly as long as the wait and is
    // destroyed before the screen is cleared. An unnamed temporary would be gone before Warten
    // starts.
    const events::WaitHint hinweis(events::HintAnyKey);
    Maustast::Warten(x, y, maus);
  }
  // Clearing comes before ShowMouse, so the pointer returns to an empty screen and not to the old
  // page.
  Grafik::LoescheBildschirm();
  Dienste::ShowMouse();
}

}  // namespace Menue
