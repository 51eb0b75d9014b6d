#include "shell/shell.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "platform/headless/headless.h"
#include "visual/conversion/dauadu.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/vermitt.h"
#include "visual/sync/rech_syn.h"

namespace shell {

Zustand zustand;

namespace {

FensterFabrik& Fabrik() {
  static FensterFabrik fabrik;
  return fabrik;
}

// long long: on 32-bit targets (the browser build) long stops at 2^31 - 1.
bool Zahl(const std::string& s, long long min, long long max, long long& wert) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  wert = std::strtoll(s.c_str(), nullptr, 10);
  return errno == 0 && wert >= min && wert <= max;
}

int16_t HP(int16_t k) { return Menue::Hole_Param(k); }

// Characters, not bytes: "ü" is one glyph on screen but two bytes in UTF-8.
int16_t Zeichenzahl(const std::string& s) {
  int16_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A selection menu, run again after every confirmed pass until Esc.
template <typename Aktion>
void Wiederhole(int16_t k, Aktion aktion) {
  do {
    Menue::Init_Auswahl(k);
    zustand.id = k;
    Menue::Auswahlmenue(zustand.id);
    if (zustand.id == 1) aktion();
  } while (zustand.id != 0);
}

void AD_Zyklus() {
  do {
    Menue::Init_Auswahl(7);
    zustand.id = 7;
    zustand.hid = 7;
    Menue::Auswahlmenue(zustand.id);
    if (zustand.id == 1) {
      int16_t n = static_cast<int16_t>((HP(1) - 1) * 5);
      Dienste::HideMouse();
      Grafik::LoescheBildschirm();
      dauadu::SteuerADU(n);
      Dienste::ShowMouse();
      if (dauadu::adu_ende()) {
        zustand.id = 8;
        zustand.hid = 8;
        Menue::Init_Auswahl(8);
        Menue::Auswahlmenue(zustand.id);
        if (zustand.id == 1 && HP(1) == 14) dauadu::SpeichernRechtecke(static_cast<int16_t>(HP(2) - 1));
      }
      dauadu::CleaningWoman(true);
    }
  } while (!(zustand.hid == 7 && zustand.id == 0));
}

void DA_Zyklus() {
  do {
    Menue::Init_Auswahl(9);
    zustand.id = 9;
    Menue::Auswahlmenue(zustand.id);
    if (zustand.id == 1) {
      int16_t datei = HP(1) == 14 ? static_cast<int16_t>(HP(2) - 1) : int16_t{0};
      Dienste::HideMouse();
      Grafik::LoescheBildschirm();
      dauadu::SteuerDAU(datei);
      dauadu::CleaningWoman(true);
      Dienste::ShowMouse();
    }
    // Shown once more after every pass; a show while visible changes nothing.
    Dienste::ShowMouse();
  } while (zustand.id != 0);
}

template <typename Aktion>
void Einmal(bool loeschen, Aktion aktion) {
  Dienste::HideMouse();
  if (loeschen) Grafik::LoescheBildschirm();
  aktion();
  Dienste::ShowMouse();
}

void Verteile(int16_t param) {
  switch (param) {
    case 5:
      Einmal(false, [] { Rech_Syn::Synchron(); });
      break;
    case 6:
      Wiederhole(2, [] {
        int16_t a = HP(1), b = HP(2), c = HP(3), d = HP(4);
        Einmal(false, [&] { Rech_Syn::Asynchron(a, b, c, d); });
      });
      break;
    case 7:
      Wiederhole(3, [] {
        int16_t k = HP(1);
        Einmal(false, [&] { Rech_Syn::Ohnesynchron(k); });
      });
      break;
    case 8:
      Wiederhole(4, [] {
        int16_t k = HP(1);
        Einmal(false, [&] { Vermitt::Nach_Vermitt(k); });
      });
      break;
    case 9:
      Wiederhole(5, [] {
        int16_t p[6];
        for (int16_t i = 0; i < 6; ++i) p[i] = HP(static_cast<int16_t>(i + 1));
        Einmal(false, [&] { Vermitt::Paket_Vermitt(p[0], p[1], p[2], p[3], p[4], p[5]); });
      });
      break;
    case 10:
      Wiederhole(6, [] {
        int16_t k = HP(1);
        Einmal(false, [&] { MULTIPLEXING::SteuerMulti(k); });
      });
      break;
    case 11:
      Einmal(true, [] { Busverf::SteuerTokenBus(); });
      break;
    case 12:
      Einmal(true, [] { Busverf::SteuerCSMA_CD(); });
      break;
    case 13:
      Einmal(true, [] { Busverf::TokenRing(); });
      break;
    case 14:
      AD_Zyklus();
      break;
    case 15:
      DA_Zyklus();
      break;
    default:
      break;
  }
}

const char* kHilfe =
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
    "  --data-dir VERZ       Verzeichnis der Abtastdateien (Standard: rechtdat)\n"
    "  --start N             startet gleich nach dem Vorspann den Hauptmenüpunkt N (5..15)\n"
    "  --scale N             Fenstergröße: N mal 640 x 480 (1..8; Standard: so groß,\n"
    "                        wie der Bildschirm erlaubt)\n"
    "  --fullscreen          im Vollbild starten\n"
    "  -h, --help            diese Hilfe\n"
    "  --version             die Version\n"
    "\n"
    "Tasten:\n"
    "  Pfeiltasten, Return, Esc   in den Menüs wählen, bestätigen, zurück\n"
    "  Tab                        in den Dateimenüs zwischen Dateien und Ja/Nein\n"
    "  F1                         Hilfe zum Menü         F6   Geschwindigkeit\n"
    "  F3                         Pause in jeder Animation; nur F3 setzt sie fort\n"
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

void SetzeFensterFabrik(FensterFabrik fabrik) { Fabrik() = std::move(fabrik); }

bool ParseArgs(const std::vector<std::string>& args, Optionen& opt, std::string& fehler) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto wert = [&](std::string& ziel) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        fehler = "Option " + a + " braucht einen Wert";
        return false;
      }
      ziel = args[++i];
      return true;
    };
    std::string w;
    long long n = 0;
    if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--script") {
      if (!wert(opt.script)) return false;
    } else if (a == "--out") {
      if (!wert(opt.out)) return false;
    } else if (a == "--log") {
      if (!wert(opt.log)) return false;
    } else if (a == "--data-dir") {
      if (!wert(opt.dataDir)) return false;
    } else if (a == "--seed") {
      if (!wert(w)) return false;
      if (!Zahl(w, 0, 4294967295LL, n)) {
        fehler = "--seed erwartet eine ganze Zahl von 0 bis 4294967295, nicht '" + w + "'";
        return false;
      }
      opt.seed = static_cast<uint32_t>(n);
      opt.seedGiven = true;
    } else if (a == "--start") {
      if (!wert(w)) return false;
      if (!Zahl(w, 5, 15, n)) {
        fehler = "--start erwartet einen Hauptmenüpunkt von 5 bis 15, nicht '" + w + "'";
        return false;
      }
      opt.start = static_cast<int>(n);
    } else if (a == "--scale") {
      if (!wert(w)) return false;
      if (!Zahl(w, 1, 8, n)) {
        fehler = "--scale erwartet eine ganze Zahl von 1 bis 8, nicht '" + w + "'";
        return false;
      }
      opt.scale = static_cast<int>(n);
    } else if (a == "--fullscreen") {
      opt.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      opt.help = true;
    } else if (a == "--version") {
      opt.version = true;
    } else {
      fehler = "unbekannte Option '" + a + "' (--help zeigt alle Optionen)";
      return false;
    }
  }
  if (opt.help || opt.version) return true;
  if (opt.headless && opt.script.empty()) {
    fehler = "--headless braucht ein Skript: --script DATEI";
    return false;
  }
  if (!opt.headless && !opt.script.empty()) {
    fehler = "--script gilt nur zusammen mit --headless";
    return false;
  }
  return true;
}

void Init_System() {
  Dienste::Randomize();
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Menue::Init_Auswahl(1);
  events::InitEvents();
}

void Intro() {
  using namespace Grafik;
  Dienste::HideMouse();
  // The three title lines are padded to one length so that they stand
  // centred under one another from the common x.
  Textaus(230, 110, default_, gross, tuerkis, "    netzlabor     ");
  Textaus(230, 210, default_, gross, tuerkis, "Datenkommunikation");
  Textaus(230, 310, default_, gross, tuerkis, " und Rechnernetze ");
  Textaus(360, 410, default_, klein, tuerkis, "Version 1.2, 18.10.95");
  const char* zeilen[4] = {
      "Entwickelt 1995, neu aufgebaut 2026 von den netzlabor-Entwicklern",
      "Ein Lehrprogramm zur Datenkommunikation und zu Rechnernetzen",
      "Freie Software für Vorlesung und Selbststudium",
      "Hilfe gibt es in jedem Menü mit der Taste F1",
  };
  int32_t y = 570;
  for (const char* z : zeilen) {
    std::string s = z;
    int32_t w = TextBreite(Zeichenzahl(s), default_, 0);
    Textaus((1000 - w) / 2, y, default_, klein, rot, s);
    y += 50;
  }
  // One key ends the intro; an extended key is read whole, so its scan code
  // does not reach the main menu.
  if (Dienste::ReadKey() == 0) Dienste::ReadKey();
  Dienste::ShowMouse();
}

void Hauptschleife(int start) {
  Menue::Init_Pulldown(1);
  zustand.id = 1;
  if (start >= 5 && start <= 15) {
    zustand.param = static_cast<int16_t>(start);
    Verteile(zustand.param);
    Menue::Init_Pulldown(1);
  }
  for (;;) {
    // Every call starts with 1, also after a result other than 0 and 1.
    zustand.id = 1;
    Menue::Pulldownmenue(zustand.id);
    if (zustand.id == 0) break;
    if (zustand.id != 1) continue;
    zustand.param = Menue::Hole_Param(1);
    Verteile(zustand.param);
    Menue::Init_Pulldown(1);
  }
}

void Ende_System() {
  Dienste::NoSound();
  events::DoneEvents();
  Grafik::Graf_Zu();
}

namespace {

int Programm(const Optionen& opt) {
  dauadu::SetzeDatenVerzeichnis(opt.dataDir);
  zustand = Zustand{};
  try {
    Init_System();
    Intro();
    Hauptschleife(opt.start);
  } catch (const events::ProgramClosed&) {
    // The window was closed or the script is used up: end as usual.
  }
  Ende_System();
  return 0;
}

int Headless(const Optionen& opt, const std::string& text) {
  headless::Skript skript;
  headless::SkriptFehler fehler;
  if (!headless::ParseScript(text, skript, fehler)) {
    std::cerr << "netzlabor: " << (opt.script.empty() ? "script" : opt.script) << ":"
              << fehler.zeile << ": " << fehler.meldung << "\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(opt.out, ec);
  if (!std::filesystem::is_directory(opt.out)) {
    std::cerr << "netzlabor: Ausgabeverzeichnis '" << opt.out << "' lässt sich nicht anlegen\n";
    return 2;
  }
  headless::HeadlessBackend backend(std::move(skript), opt.out, opt.seed, opt.log);
  events::ResetState();
  events::SetBackend(&backend);
  int rc = Programm(opt);
  events::SetBackend(nullptr);
  if (!backend.ShotsOk()) {
    std::cerr << "netzlabor: ein Bildschirmfoto ließ sich nicht schreiben\n";
    return 1;
  }
  return rc;
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  Optionen opt;
  std::string fehler;
  if (!ParseArgs(args, opt, fehler)) {
    std::cerr << "netzlabor: " << fehler << "\n";
    return 2;
  }
  if (opt.help) {
    std::cout << kHilfe;
    return 0;
  }
  if (opt.version) {
    std::cout << "netzlabor 1.2\n";
    return 0;
  }
  if (opt.headless) {
    std::ifstream in(opt.script, std::ios::binary);
    if (!in) {
      std::cerr << "netzlabor: Skript '" << opt.script << "' lässt sich nicht lesen\n";
      return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Headless(opt, text.str());
  }
  if (!Fabrik()) {
    std::cerr << "netzlabor: ohne Fenster gebaut; ohne Fenster läuft es mit --headless --script DATEI\n";
    return 1;
  }
  std::unique_ptr<events::Backend> fenster = Fabrik()(opt, fehler);
  if (!fenster) {
    std::cerr << "netzlabor: " << fehler << "\n";
    return 1;
  }
  events::ResetState();
  events::SetBackend(fenster.get());
  int rc = Programm(opt);
  events::SetBackend(nullptr);
  return rc;
}

int RunScript(const std::string& scriptText, const std::string& outDir, uint32_t seed,
              const std::vector<std::string>& extraArgs) {
  Optionen opt;
  std::string fehler;
  if (!ParseArgs(extraArgs, opt, fehler)) {
    std::cerr << "netzlabor: " << fehler << "\n";
    return 2;
  }
  opt.headless = true;
  opt.out = outDir;
  opt.seed = seed;
  return Headless(opt, scriptText);
}

}  // namespace shell
