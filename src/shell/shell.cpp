#include "shell/shell.h"

#include <cerrno>
#include <iostream>

#include "diagramme/diagramm.h"
#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/fonts/fonts.h"
#include "platform/text/text.h"
#include "shell/diagrammfeld.h"
#include "shell/help.h"
#include "shell/schritte.h"
#include "shell/tasten.h"
#include "shell/visualisations.h"
#include "sprache/einstellung.h"
#include "sprache/sprache.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"
#include "vorhersage/vorhersage.h"

namespace shell {

State state;

namespace {

// In the A/D save menu the strip says whether the marked file is there
// already; saving replaces it.
constexpr Erklaerung::Art kDateiVorhanden{"datei_vorhanden",
                                          "Datei{n} gibt es schon: Speichern überschreibt sie"};
constexpr Erklaerung::Art kDateiFrei{"datei_frei", "Datei{n} gibt es noch nicht"};
void DateiGewaehlt(int16_t menue, int16_t datei) {
  if (menue != Menue::Speichermenue) return;
  Erklaerung::Melden(dauadu::Datei_Vorhanden(datei) ? kDateiVorhanden : kDateiFrei,
                     {Erklaerung::Zahl("n", datei)});
}

// --diagramm: the figure of the run that ended; said once when it fails.
void DiagrammSchreiben() {
  std::string error;
  if (Diagramme::AmEndeSchreiben(error) || state.diagrammFehler) return;
  std::cerr << "netzlabor: " << error << "\n";
  state.diagrammFehler = true;
}

void RunOnce(const Visualisation& v) {
  events::HideMouse();
  if (v.clearScreen) Grafik::LoescheBildschirm();
  // The figure's settings say how to get the same run again.
  std::string einstellungen = "--start " + std::to_string(v.item);
  if (v.menu != 0 && !state.auswahl.empty()) einstellungen += " --auswahl " + state.auswahl;
  einstellungen += " --tempo " + std::to_string(Vgeschw::zustand.stufe) + state.samen;
  Diagramme::LaufVorbereiten(v.item, Sprache::Tr(v.name), einstellungen);
  Vorhersage::LaufBeginnt(v.item);
  RunStepped(v);
  Vorhersage::LaufEndet();
  // What the run said does not stay in the menus after it.
  Erklaerung::StreifenLeeren();
  events::ShowMouse();
  DiagrammSchreiben();
  if (v.after != nullptr) {
    v.after();
    Erklaerung::StreifenLeeren();
  }
}

// A visualisation with a selection menu runs again after every confirmed
// pass, until Esc in its menu.
void Dispatch(int16_t item) {
  const Visualisation* v = FindVisualisation(item);
  if (v == nullptr) return;
  if (v->menu == 0) {
    RunOnce(*v);
    return;
  }
  do {
    Menue::Init_Auswahl(v->menu);
    state.id = v->menu;
    state.hid = v->menu;
    if (!state.voreinstellung.empty()) {
      Menue::Setze_Auswahl(v->menu, state.voreinstellung);
      state.voreinstellung.clear();
      state.id = 1;
    } else {
      Menue::Auswahlmenue(state.id);
    }
    if (state.id == 1) {
      state.auswahl = Menue::Auswahl_Text(v->menu);
      RunOnce(*v);
    }
  } while (state.id != 0);
}

// F7 in a visualisation: the prediction mode on or off (also while a
// question waits: the question ends with it).
bool VorhersageTaste(uint8_t scan) {
  if (scan != events::ScanF7 || !Vgeschw::zustand.lauf) return false;
  const bool an = !Vorhersage::An();
  Vorhersage::Setzen(an);
  constexpr uint8_t kGelb = 14;
  constexpr uint32_t kMs = 2500;
  events::ShowStripNotice(an ? Sprache::Tr("Vorhersage an: die Animation hält an und fragt")
                             : Sprache::Tr("Vorhersage aus"),
                          kGelb, kMs);
  std::string fehler;
  if (state.vorhersageMerken && !Sprache::SchreibeVorhersage(Sprache::Einstellungsverzeichnis(), an, fehler))
    std::cerr << "netzlabor: " << fehler << "\n";
  return true;
}

}  // namespace

void UseCatalogue() {
  text::SetTranslator([](const char* deutsch) { return Sprache::Tr(deutsch); });
}

bool Answer(const std::vector<std::string>& args, Options& opt, int& exitCode) {
  UseCatalogue();
  std::string error;
  const bool ok = ParseArgs(args, opt, error);
  // An error may come before --sprache: its line is in that language too.
  for (size_t i = 0; !ok && i + 1 < args.size(); ++i)
    if (args[i] == "--sprache" && Sprache::KennungAus(args[i + 1]))
      opt.sprache = Sprache::KennungAus(args[i + 1]);
  // The language before any output. Only a window start keeps or reads the
  // choice; a headless run, a measured series, a bad command line and the
  // answers below take the command line's word alone, so they stay
  // reproducible.
  const bool nurBefehlszeile =
      !ok || opt.headless || opt.help || opt.version || opt.list || opt.messreihe != 0;
  Sprache::Kennung sprache = Sprache::Startsprache(opt.sprache, nurBefehlszeile,
                                                  Sprache::Einstellungsverzeichnis(), std::cerr);
  // --help speaks the language the window keeps, and keeps it as it is.
  if (ok && opt.help && !opt.headless && !opt.sprache)
    sprache = Sprache::LiesEinstellung(Sprache::Einstellungsverzeichnis(), std::cerr).value_or(sprache);
  Sprache::Setze(sprache);
  // The colours likewise, kept for the window's next starts.
  if (ok && !opt.help && !opt.version && !opt.list)
    opt.farben = Sprache::Startfarben(
        opt.farben.empty() ? std::nullopt : std::optional<std::string>(opt.farben),
        nurBefehlszeile, Sprache::Einstellungsverzeichnis(), std::cerr);
  if (ok && !opt.help && !opt.version && !opt.list)
    opt.vorhersage = Sprache::Startvorhersage(opt.vorhersage, nurBefehlszeile,
                                              Sprache::Einstellungsverzeichnis(), std::cerr);
  if (!ok) {
    Options neu;
    ParseArgs(args, neu, error);  // again, now in the chosen language
    std::cerr << "netzlabor: " << error << "\n";
    exitCode = 2;
    return true;
  }
  exitCode = 0;
  const std::string text = opt.help      ? HelpText()
                           : opt.version ? VersionText()
                           : opt.list    ? ListText()
                                         : std::string();
  if (text.empty()) return false;
  // A full device or a closed pipe is a failed answer, said on stderr.
  errno = 0;
  std::cout << text << std::flush;
  if (!std::cout) {
    const int grund = errno != 0 ? errno : EIO;
    std::cout.clear();
    std::cerr << "netzlabor: "
              << Sprache::Trf("die Ausgabe ließ sich nicht schreiben (%1)", {text::Reason(grund)})
              << "\n";
    exitCode = 2;
  }
  return true;
}

std::string LinkQuery() {
  const Visualisation* v = FindVisualisation(state.param);
  if (v == nullptr) return "";
  std::string q = "start=" + std::to_string(v->item) +
                  "&tempo=" + std::to_string(Vgeschw::zustand.stufe);
  if (v->menu != 0 && !state.auswahl.empty()) q += "&auswahl=" + state.auswahl;
  if (Vorhersage::An()) q += "&vorhersage=1";
  return q;
}

void BeginModules() {
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Menue::Setze_Hauptpunkte(MainMenuEntries());
  Menue::Init_Auswahl(Menue::Tempomenue);
  events::InitEvents();
}

void Init_System() {
  events::Randomize();
  BeginModules();
}

void Intro(bool warten) {
  using namespace Grafik;
  events::HideMouse();
  // The three title lines are padded to one length so that they stand
  // centred under one another from the common x.
  Textaus(230, 110, default_, gross, tuerkis, "    netzlabor     ");
  Textaus(230, 210, default_, gross, tuerkis, Sprache::Tr("Datenkommunikation"));
  Textaus(230, 310, default_, gross, tuerkis, Sprache::Tr(" und Rechnernetze "));
  Textaus(360, 410, default_, klein, tuerkis, Sprache::Tr("Version 1.2, 18.10.95"));
  const char* lines[4] = {
      Sprache::TrNoop("Entwickelt 1995, neu aufgebaut 2026 von den netzlabor-Entwicklern"),
      Sprache::TrNoop("Ein Lehrprogramm zur Datenkommunikation und zu Rechnernetzen"),
      Sprache::TrNoop("Freie Software für Vorlesung und Selbststudium"),
      Sprache::TrNoop("Hilfe gibt es in jedem Menü mit der Taste F1"),
  };
  int32_t y = 570;
  for (const char* line : lines) {
    std::string s = Sprache::Tr(line);
    int32_t w = TextBreite(static_cast<int16_t>(fonts::CharCount(s)), default_, 0);
    Textaus((1000 - w) / 2, y, default_, klein, rot, s);
    y += 50;
  }
  // One key ends the intro; an extended key is read whole, so its scan code
  // does not reach the main menu.
  if (warten) {
    const events::WaitHint hinweis(events::HintAnyKey);
    if (events::ReadKey() == 0) events::ReadKey();
  }
  events::ShowMouse();
}

void Hauptschleife(int start) {
  Menue::Init_Pulldown(1);
  state.id = 1;
  if (FindVisualisation(start) != nullptr) {
    state.param = static_cast<int16_t>(start);
    Dispatch(state.param);
    Menue::Init_Pulldown(1);
  }
  for (;;) {
    // Every call starts with 1, also after a result other than 0 and 1.
    state.id = 1;
    Menue::Pulldownmenue(state.id);
    if (state.id == 0) break;
    if (state.id != 1) continue;
    state.param = Menue::Hole_Param(1);
    Dispatch(state.param);
    Menue::Init_Pulldown(1);
  }
}

void EndModules() {
  events::NoSound();
  events::DoneEvents();
  Menue::Ende_menue();
  dauadu::CleaningWoman(true);
  Tabellen::ZerstoereTabellen();
  Grafik::Graf_Zu();
}

void Ende_System() {
  events::NoSound();
  events::DoneEvents();
  Grafik::Graf_Zu();
}

int RunOn(const Options& opt, events::Backend& backend) {
  UseCatalogue();
  if (!opt.events.empty()) {
    std::string error;
    if (!Erklaerung::OeffneJsonDatei(opt.events, error)) {
      std::cerr << "netzlabor: " << error << "\n";
      return 2;
    }
  }
  Erklaerung::StreifenAnmelden();
  bgi::SetColours(opt.farben == "beamer" ? bgi::Colours::Beamer : bgi::Colours::Standard);
  Menue::Setze_Dateiwahl(DateiGewaehlt);
  events::ResetState();
  events::SetBackend(&backend);
  events::SetPanel(&diagrammfeld);
  dauadu::SetzeDatenVerzeichnis(opt.dataDir);
  state = State{};
  state.vorhersageMerken = !opt.headless;
  Vorhersage::Setzen(opt.vorhersage);
  events::SetExtendedKeyFilter(VorhersageTaste);
  if (opt.seedGiven || opt.headless) state.samen = " --seed " + std::to_string(opt.seed);
  Diagramme::Zuruecksetzen();
  Diagramme::DateiAmEnde(opt.diagramm);
  // Headless there is no F8: the pictures that hold the panel show it.
  if (opt.headless && opt.bilddiagramm && !diagrammfeld.Shown()) diagrammfeld.Toggle();
  if (!opt.auswahl.empty()) {
    const Visualisation* v = FindVisualisation(opt.start);
    std::string fehler;
    if (v != nullptr) Menue::Lies_Auswahl(v->menu, opt.auswahl, state.voreinstellung, fehler);
  }
  try {
    Init_System();
    if (opt.tempo != 0) Menue::Setze_Tempo(static_cast<int16_t>(opt.tempo));
    Vgeschw::zustand.tastenseite = Tastenseite;
    Intro(opt.introWarten);
    Hauptschleife(opt.start);
  } catch (const events::ProgramClosed&) {
    // The window was closed or the script is used up: end as usual.
  }
  // A run the closed window or the end of the script broke off.
  DiagrammSchreiben();
  Diagramme::DateiAmEnde("");
  Ende_System();
  Vgeschw::zustand.tastenseite = nullptr;
  events::SetExtendedKeyFilter(nullptr);
  Vorhersage::Setzen(false);
  Menue::Setze_Dateiwahl(nullptr);
  Erklaerung::StreifenAbmelden();
  // An event file that failed on the way ends the run as a log does (its line came then).
  const int rc = Erklaerung::JsonDateiOk() ? 0 : 2;
  Erklaerung::SchliesseJsonDatei();
  bgi::SetColours(bgi::Colours::Standard);
  if (diagrammfeld.Shown()) diagrammfeld.Toggle();
  events::SetPanel(nullptr);
  events::SetBackend(nullptr);
  if (rc == 0 && state.diagrammFehler) return 1;
  return rc;
}

}  // namespace shell
