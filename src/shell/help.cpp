/*
 * Builds the help, version and list texts as strings; printing them is left to the caller. The
 * help lies in tables of lines that are translated only when Zeilen appends them, so the result
 * follows the language set at the time of the call. HelpText joins these tables with lines
 * generated from Visualisations(), and PresetHelp supplies the middle part. The tables are split
 * where generated lines go in between.
 */
#include "shell/help.h"

#include <iterator>

#include "menus/menue.h"
#include "shell/visualisations.h"
#include "sprache/sprache.h"

namespace shell {

namespace {

// One entry per line, so that a new option is one line here and one entry
// in po/en.po; empty lines stay empty in every language.
const char* const kKopf[] = {
    Sprache::TrNoop("netzlabor 1.2 - Datenkommunikation und Rechnernetze als Animation"),
    "",
    Sprache::TrNoop("Aufruf:"),
    Sprache::TrNoop("  netzlabor [OPTIONEN]"),
    "",
    Sprache::TrNoop("Optionen:"),
    Sprache::TrNoop(
        "  --headless            ohne Fenster, gesteuert von einem Skript (mit --script)"),
    Sprache::TrNoop("  --script DATEI        Skript mit Tasten, Klicks und Bildschirmfotos"),
    Sprache::TrNoop(
        "  --out VERZ            wohin die Bildschirmfotos des Skripts gehen (Standard: .)"),
    Sprache::TrNoop("  --seed N              Startwert des Zufalls im Skriptlauf (Standard: 0;"),
    Sprache::TrNoop("                        im Fenster kommt der Zufall aus der Uhrzeit)"),
    Sprache::TrNoop("  --log DATEI           ein Protokoll der Ereignisse mit virtueller Zeit"),
    Sprache::TrNoop("  --data-dir VERZ       Verzeichnis der Abtastdateien (Standard: rechtdat)"),
};

// Each entry is one printed line with a translation of its own, so a sentence running over two
// entries has to be translated in the same two pieces. Option texts start after 24 characters and
// most key texts after 29; continuation entries carry that indent as spaces in the literal.
const char* const kRest[] = {
    Sprache::TrNoop(
        "  --scale N             Fenstergröße: N mal 640 x 480 (1..8; Standard: so groß,"),
    Sprache::TrNoop("                        wie der Bildschirm erlaubt)"),
    Sprache::TrNoop("  --fullscreen          im Vollbild starten"),
    Sprache::TrNoop("  --smooth              im Fenster stufenlos und geglättet vergrößern"),
    Sprache::TrNoop("  --farben beamer       Farben für einen hellen Hintergrund (Projektor);"),
    Sprache::TrNoop("                        im Fenster gemerkt, --farben standard zurück"),
    Sprache::TrNoop("  --vorhersage          die Animation hält an und fragt, was als Nächstes"),
    Sprache::TrNoop("                        geschieht (Antwort 1..4); im Fenster gemerkt"),
    Sprache::TrNoop("  --bildgroesse N       Bildschirmfotos und Aufnahmen N-mal so groß (1..4)"),
    Sprache::TrNoop("  --bildstreifen        Bildschirmfotos und Aufnahmen mit dem Erklärungsstreifen"),
    Sprache::TrNoop("  --bilddiagramm        Bildschirmfotos und Aufnahmen mit dem Diagramm rechts"),
    Sprache::TrNoop("                        (im Fenster, solange F8 es zeigt)"),
    Sprache::TrNoop("  -h, --help            diese Hilfe"),
    Sprache::TrNoop("  --version             die Version"),
    Sprache::TrNoop(
        "  --list                je Zeile eine Visualisierung, getrennt durch Tabulatoren:"),
    Sprache::TrNoop("                        Nummer, Name, Demo-Skript, Auswahlmenü (0: keines)"),
    Sprache::TrNoop("                        und englischer Name"),
    Sprache::TrNoop(
        "  --sprache de|en       Sprache der Texte; im Fenster für die nächsten Starts gemerkt"),
    "",
    Sprache::TrNoop("Tasten:"),
    Sprache::TrNoop("  Pfeiltasten, Return, Esc   in den Menüs wählen, bestätigen, zurück"),
    Sprache::TrNoop("  Tab                        in den Dateimenüs zwischen Dateien und Ja/Nein"),
    Sprache::TrNoop("  F1                         Hilfe zum Menü         F6   Geschwindigkeit"),
    Sprache::TrNoop("  F3                         Pause in jeder Animation; nur F3 setzt sie fort"),
    Sprache::TrNoop(
        "  In der Pause: Rechts oder . ein Schritt vor, Links oder , ein Schritt zurück,"),
    Sprache::TrNoop(
        "                Pos1 zurück zum ersten Schritt (die Titelleiste zählt die Schritte)"),
    Sprache::TrNoop("                F1 zeigt diese und die weiteren Tasten"),
    Sprache::TrNoop("  F2 im Auswahlmenü          die zuletzt benutzten Werte wieder wählen"),
    Sprache::TrNoop("  F5 im Auswahlmenü          Messreihe der markierten Spalte"),
    Sprache::TrNoop("  Esc                        beendet die Animation"),
    Sprache::TrNoop(
        "  F2, F4                     synchrone Übertragung: Startbyte und Stoppbyte senden;"),
    Sprache::TrNoop("                             asynchrone Übertragung: F2 sendet ein Signal"),
    Sprache::TrNoop("  + und -                    Animation schneller und langsamer"),
    Sprache::TrNoop("  F7 in einer Animation      Vorhersage ein und aus: Fragen mit Antwort 1..4"),
    Sprache::TrNoop("  F9                         Erklärungsstreifen ein und aus (im Fenster)"),
    Sprache::TrNoop("  F11 oder Alt+Return        Vollbild ein und aus (im Fenster)"),
    Sprache::TrNoop("  F12                        Bildschirmfoto als PNG ins aktuelle Verzeichnis "
                    "(im Fenster)"),
    Sprache::TrNoop(
        "  Umschalt+F12               Aufnahme als GIF ins aktuelle Verzeichnis starten und"),
    Sprache::TrNoop("                             beenden (im Fenster)"),
    "",
    Sprache::TrNoop("Maus:"),
    Sprache::TrNoop(
        "  Ein Klick auf einen Menüpunkt wählt ihn, ein zweiter Klick startet ihn; die Knöpfe"),
    Sprache::TrNoop("  der Leiste unten in den Animationen lassen sich anklicken wie ihre Tasten."),
};

// --tempo and --auswahl, before the values' order per selection menu.
const char* const kVoreinstellung[] = {
    Sprache::TrNoop("  --tempo N             Geschwindigkeitsstufe zu Beginn: 2 (10 %) bis 11"),
    Sprache::TrNoop("                        (100 %), Standard 6"),
    Sprache::TrNoop("  --auswahl W,W,...     mit --start N: die Werte des Auswahlmenüs von N in"),
    Sprache::TrNoop("                        dessen Reihenfolge (fehlende wie im Menü); der erste"),
    Sprache::TrNoop("                        Lauf startet gleich damit:"),
};

// Kept apart from kVoreinstellung, whose last line ends in a colon: PresetHelp puts the generated
// value orders right after that colon, and these lines only after them.
const char* const kAufnahme[] = {
    Sprache::TrNoop("  --record DATEI.gif    mit --headless: den ganzen Lauf als GIF aufnehmen"),
    Sprache::TrNoop("                        (in virtueller Zeit)"),
};

// --messreihe and its options.
const char* const kMessreihe[] = {
    Sprache::TrNoop("  --messreihe N         misst Punkt N ohne Fenster über die Werte einer"),
    Sprache::TrNoop("                        Einstellung und mehrere Seeds (mit --csv, --plot):"),
    Sprache::TrNoop("  --variiere E          die Einstellung, die E-te Spalte von --auswahl"),
    Sprache::TrNoop("                        (Standard 1); die übrigen gibt --auswahl"),
    Sprache::TrNoop("  --laeufe K            Läufe je Wert, mit den Seeds 1..K (Standard 10)"),
    Sprache::TrNoop("  --schritte S          Schritte je Lauf (Standard: bis zum Ende der"),
    Sprache::TrNoop("                        Messung, sonst 5000)"),
    Sprache::TrNoop("  --csv DATEI           eine Zeile je Lauf und Größe: Lauf, Einstellung,"),
    Sprache::TrNoop("                        Wert, Seed, Größe, Messwert"),
    Sprache::TrNoop("  --plot DATEI.svg      jede Größe über der Einstellung als SVG"),
    Sprache::TrNoop("  --jobs J              so viele Läufe zugleich (Standard: alle Kerne)"),
};

// One line per entry, each in the current language.
void Zeilen(std::string& text, const char* const* von, const char* const* bis) {
  // The range is half open, as std::begin and std::end give it. **von is the entry's first
  // character, so an empty entry becomes a bare line break without a lookup; in a PO catalogue the
  // empty text is the key of the header entry, not of a message.
  for (; von != bis; ++von) text += (**von ? Sprache::Tr(*von) : std::string()) + "\n";
}

// --tempo, --auswahl with the values' order per selection menu, --record.
std::string PresetHelp() {
  std::string text;
  Zeilen(text, std::begin(kVoreinstellung), std::end(kVoreinstellung));
  for (const Visualisation& v : Visualisations()) {
    // Menu 0 means no selection menu, so there is no order to show; the item still appears in the
    // lists of HelpText and ListText.
    if (v.menu == 0) continue;
    std::string line = "    " + std::to_string(v.item) + ": " + Menue::Auswahl_Reihenfolge(v.menu);
    // Wrapped after a comma or a bar to stay within 80 columns.
    while (line.size() > 80) {
      // Searching back from index 77 keeps the piece, with its comma or bar, within 78 bytes, and
      // line[cut + 1] exists because the line is longer than 80. size() counts bytes, so a line
      // with umlauts may wrap earlier than its width on screen requires.
      size_t cut = line.find_last_of(",|", 77);
      // The rest gets 8 spaces in front, so a cut below 8 could take off no more than is added and
      // the loop might not end. From 8 on, at least 9 bytes go for 8 new ones. With no place to
      // cut, the line is written whole, longer than 80.
      if (cut == std::string::npos || cut < 8) break;
      text += line.substr(0, cut + 1) + "\n";
      // A blank after the separator is dropped. A line of 100 bytes with a comma at index 70 and a
      // blank behind it puts out 71 bytes and goes on with the last 28 behind 8 spaces, 36 in all,
      // which ends the loop.
      line = "        " + line.substr(line[cut + 1] == ' ' ? cut + 2 : cut + 1);
    }
    text += line + "\n";
  }
  Zeilen(text, std::begin(kAufnahme), std::end(kAufnahme));
  Zeilen(text, std::begin(kMessreihe), std::end(kMessreihe));
  return text;
}

}  // namespace

std::string HelpText() {
  std::string text;
  Zeilen(text, std::begin(kKopf), std::end(kKopf));
  text += Sprache::Tr("  --events DATEI        jedes Ereignis der Animationen als JSON-Objekt je Zeile");
  text += "\n";
  text += Sprache::Tr("  --diagramm DATEI.svg  das Diagramm des Laufs als SVG, geschrieben am Ende eines Laufs");
  text += "\n";
  // Has to stay directly before the loop, as its colon introduces the list.
  text +=
      Sprache::Tr("  --start N             startet gleich nach dem Vorspann den Hauptmenüpunkt N:");
  text += "\n";
  for (const Visualisation& v : Visualisations()) {
    std::string nr = std::to_string(v.item);
    // Right-aligns the numbers: item 7 gets 25 spaces and item 12 gets 24, so both end at column
    // 26 and the names start in one column.
    text += std::string(26 - nr.size(), ' ') + nr + "  " + Sprache::Tr(v.name) + "\n";
  }
  text += PresetHelp();
  Zeilen(text, std::begin(kRest), std::end(kRest));
  return text;
}

// The same version stands in the first entry of kKopf, which is also a text to translate, so a new
// number has to go into both and into the catalogue.
std::string VersionText() { return "netzlabor 1.2\n"; }

// German names in a stable column; the English one last, so that the columns
// before it stay where tools read them.
std::string ListText() {
  // The five fields follow the order that the --list entry in kRest describes, so a change here
  // belongs there too. v.name goes in as stored, while HelpText translates it.
  std::string text;
  for (const Visualisation& v : Visualisations())
    text += std::to_string(v.item) + "\t" + v.name + "\t" + v.demo + "\t" + std::to_string(v.menu) +
            "\t" + Sprache::Englisch(v.name) + "\n";
  return text;
}

}  // namespace shell
