#include "shell/help.h"

#include "shell/visualisations.h"

namespace shell {

namespace {

const char* kUsage =
    "netzlabor 1.2 - Datenkommunikation und Rechnernetze als Animation\n"
    "\n"
    "Aufruf:\n"
    "  netzlabor [OPTIONEN]\n"
    "\n"
    "Optionen:\n"
    "  --headless            ohne Fenster, gesteuert von einem Skript (mit --script)\n"
    "  --script DATEI        Skript mit Tasten, Klicks und Bildschirmfotos\n"
    "  --out VERZ            wohin die Bildschirmfotos des Skripts gehen (Standard: .)\n"
    "  --seed N              Startwert des Zufalls im Skriptlauf (Standard: 0;\n"
    "                        im Fenster kommt der Zufall aus der Uhrzeit)\n"
    "  --log DATEI           ein Protokoll der Ereignisse mit virtueller Zeit\n"
    "  --data-dir VERZ       Verzeichnis der Abtastdateien (Standard: rechtdat)\n";

const char* kRest =
    "  --scale N             Fenstergröße: N mal 640 x 480 (1..8; Standard: so groß,\n"
    "                        wie der Bildschirm erlaubt)\n"
    "  --fullscreen          im Vollbild starten\n"
    "  -h, --help            diese Hilfe\n"
    "  --version             die Version\n"
    "  --list                die Visualisierungen: Nummer, Name und Demo-Skript je Zeile\n"
    "\n"
    "Tasten:\n"
    "  Pfeiltasten, Return, Esc   in den Menüs wählen, bestätigen, zurück\n"
    "  Tab                        in den Dateimenüs zwischen Dateien und Ja/Nein\n"
    "  F1                         Hilfe zum Menü         F6   Geschwindigkeit\n"
    "  F3                         Pause in jeder Animation; nur F3 setzt sie fort\n"
    "  In der Pause: Rechts oder . ein Schritt vor, Links oder , ein Schritt zurück,\n"
    "                Pos1 zurück zum ersten Schritt (die Titelleiste zählt die Schritte)\n"
    "  Esc                        beendet die Animation\n"
    "  F2, F4                     synchrone Übertragung: Startbyte und Stoppbyte senden;\n"
    "                             asynchrone Übertragung: F2 sendet ein Signal\n"
    "  + und -                    Animation schneller und langsamer\n"
    "  F11 oder Alt+Return        Vollbild ein und aus (im Fenster)\n"
    "  F12                        Bildschirmfoto als PNG ins aktuelle Verzeichnis (im Fenster)\n"
    "\n"
    "Maus:\n"
    "  Ein Klick auf einen Menüpunkt wählt ihn, ein zweiter Klick startet ihn; die Knöpfe\n"
    "  der Leiste unten in den Animationen lassen sich anklicken wie ihre Tasten.\n";

}  // namespace

std::string HelpText() {
  std::string text = kUsage;
  text += "  --start N             startet gleich nach dem Vorspann den Hauptmenüpunkt N:\n";
  for (const Visualisation& v : Visualisations()) {
    std::string nr = std::to_string(v.item);
    text += std::string(26 - nr.size(), ' ') + nr + "  " + v.name + "\n";
  }
  text += kRest;
  return text;
}

std::string VersionText() { return "netzlabor 1.2\n"; }

std::string ListText() {
  std::string text;
  for (const Visualisation& v : Visualisations())
    text += std::to_string(v.item) + "\t" + v.name + "\t" + v.demo + "\n";
  return text;
}

}  // namespace shell
