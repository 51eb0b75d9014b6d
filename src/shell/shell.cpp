#include "shell/shell.h"

#include <iostream>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "shell/help.h"
#include "shell/schritte.h"
#include "shell/visualisations.h"
#include "visual/conversion/dauadu.h"

namespace shell {

State state;

namespace {

// Characters, not bytes: "ü" is one glyph on screen but two bytes in UTF-8.
int16_t CharacterCount(const std::string& s) {
  int16_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void RunOnce(const Visualisation& v) {
  Dienste::HideMouse();
  if (v.clearScreen) Grafik::LoescheBildschirm();
  RunStepped(v);
  Dienste::ShowMouse();
  if (v.after != nullptr) v.after();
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
    Menue::Auswahlmenue(state.id);
    if (state.id == 1) RunOnce(*v);
  } while (state.id != 0);
}

}  // namespace

bool Answer(const std::vector<std::string>& args, Options& opt, int& exitCode) {
  std::string error;
  if (!ParseArgs(args, opt, error)) {
    std::cerr << "netzlabor: " << error << "\n";
    exitCode = 2;
    return true;
  }
  exitCode = 0;
  if (opt.help) {
    std::cout << HelpText();
  } else if (opt.version) {
    std::cout << VersionText();
  } else if (opt.list) {
    std::cout << ListText();
  } else {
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
  const char* lines[4] = {
      "Entwickelt 1995, neu aufgebaut 2026 von den netzlabor-Entwicklern",
      "Ein Lehrprogramm zur Datenkommunikation und zu Rechnernetzen",
      "Freie Software für Vorlesung und Selbststudium",
      "Hilfe gibt es in jedem Menü mit der Taste F1",
  };
  int32_t y = 570;
  for (const char* line : lines) {
    std::string s = line;
    int32_t w = TextBreite(CharacterCount(s), default_, 0);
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

void Ende_System() {
  Dienste::NoSound();
  events::DoneEvents();
  Grafik::Graf_Zu();
}

int RunOn(const Options& opt, events::Backend& backend) {
  events::ResetState();
  events::SetBackend(&backend);
  dauadu::SetzeDatenVerzeichnis(opt.dataDir);
  state = State{};
  try {
    Init_System();
    Intro();
    Hauptschleife(opt.start);
  } catch (const events::ProgramClosed&) {
    // The window was closed or the script is used up: end as usual.
  }
  Ende_System();
  events::SetBackend(nullptr);
  return 0;
}

}  // namespace shell
