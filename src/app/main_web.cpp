// The page's entry: the shell as in the window version, over the web backend.
// The arguments come from the page (see web/index.html).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "diagramme/diagramm.h"
#include "erklaerung/erklaerung.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_store.h"
#include "shell/diagrammfeld.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "sprache/sprache.h"
#include "visual/conversion/dauadu.h"
#include "vorhersage/vorhersage.h"

EM_JS(void, nl_js_ended, (int rc), { Module.nlEnded(rc); });

// The page's "Link zu dieser Einstellung": start=N&tempo=N[&auswahl=...].
extern "C" EMSCRIPTEN_KEEPALIVE const char* nl_link_query() {
  static std::string query;
  query = shell::LinkQuery();
  return query.c_str();
}

// A jump to step n of the running visualisation (the toolbar, a diagram):
// made at its next step, or in its pause.
extern "C" EMSCRIPTEN_KEEPALIVE void nl_goto_step(double n) {
  if (n >= 1) Vgeschw::SchrittWuenschen(static_cast<uint64_t>(n));
}

// The step of the running visualisation (0 outside a run), and whether it
// pauses, for the toolbar's step buttons.
extern "C" EMSCRIPTEN_KEEPALIVE double nl_schritt() {
  return Vgeschw::zustand.lauf ? static_cast<double>(Vgeschw::zustand.schritte) : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int nl_pausiert() {
  return std::strcmp(events::CurrentWaitHint(), events::HintSchritte) == 0 ? 1 : 0;
}

// ---- The diagram panel beside the canvas (web/diagramm.js) ----
// Shown (1) or hidden (0): the figure is built only while it is shown.
extern "C" EMSCRIPTEN_KEEPALIVE void nl_diagramm(int an) {
  if ((an != 0) != shell::diagrammfeld.Shown()) shell::diagrammfeld.Toggle();
}
// Changes whenever the figure or its cursor moved on (52 bits: exact in a double).
extern "C" EMSCRIPTEN_KEEPALIVE double nl_diagramm_stand() {
  return static_cast<double>(shell::diagrammfeld.Generation() & ((uint64_t{1} << 52) - 1));
}
// The figure as SVG: w x h pixels following the newest steps, without the
// title above it (the panel says it); w 0: the whole run with its title
// and settings (the file to save).
extern "C" EMSCRIPTEN_KEEPALIVE const char* nl_diagramm_svg(int w, int h) {
  static std::string svg;
  if (!shell::diagrammfeld.Shown() || Diagramme::Aktuell().item == 0) {
    svg.clear();
    return svg.c_str();
  }
  const Diagramme::Ansicht a =
      w > 0 ? shell::FeldAnsicht(w, h) : Diagramme::Ansicht{};
  svg = Diagramme::Svg(Diagramme::Aktuell(), a);
  return svg.c_str();
}

// The page's recorder starts: the picture as it stands, in the size and
// with the strip the address asked for.
web::WebBackend* aufnahmeQuelle = nullptr;
extern "C" EMSCRIPTEN_KEEPALIVE void nl_bild_jetzt() {
  if (aufnahmeQuelle) aufnahmeQuelle->PictureNow();
}

// The events of the run, for the list beside the canvas (web/glue.js).
EM_JS(void, nl_js_event, (double step, const char* text),
      { Module.nlEvent(step, UTF8ToString(text)); });
EM_JS(void, nl_js_events_clear, (), { Module.nlEventsClear(); });
EM_JS(void, nl_js_wait_hint, (const char* text), { Module.nlWaitHint(UTF8ToString(text)); });
// Whether every run starts paused, one step at a time (the page asks so
// when the system prefers reduced motion).
EM_JS(int, nl_js_step_mode, (), { return Module.nlSchrittweise ? 1 : 0; });
// A key the page hands over at the program's next read, as if typed.
EM_JS(void, nl_js_queue_key, (int kind, int code), { Module.nlQueueKey(kind, code); });

// F5 in a selection menu: the page runs the series in its worker while the
// program goes on (web/messreihe.js).
EM_JS(void, nl_js_messreihe, (int item, int spalte, const char* auswahl), {
  if (Module.nlMessreihe) Module.nlMessreihe(item, spalte, UTF8ToString(auswahl));
});

// The prediction mode's question beside the canvas: one line each, the
// digit of an answer (or "-") and a tab before its text; "" for none.
EM_JS(void, nl_js_frage, (const char* zeilen), { Module.nlFrage(UTF8ToString(zeilen)); });
// A run that asked ended: its score, for a learning platform (web/glue.js).
EM_JS(void, nl_js_vorhersage_ergebnis, (int richtig, int gestellt),
      { if (Module.nlVorhersageErgebnis) Module.nlVorhersageErgebnis(richtig, gestellt); });

namespace {

void FrageAnPage(const std::vector<events::StripLineText>& zeilen) {
  std::string s;
  for (const events::StripLineText& z : zeilen) {
    s += z.key != 0 ? static_cast<char>(z.key) : '-';
    s += '\t';
    s += z.text;
    s += '\n';
  }
  nl_js_frage(s.c_str());
}

void MessreiheImBrowser(int16_t menue, int16_t spalte, const std::string& auswahl) {
  for (const shell::Visualisation& v : shell::Visualisations())
    if (v.menu == menue) nl_js_messreihe(v.item, spalte, auswahl.c_str());
}

class EventsToPage : public Erklaerung::Zuhoerer {
 public:
  void Gemeldet(const Erklaerung::Ereignis& e) override {
    nl_js_event(static_cast<double>(e.schritt), Erklaerung::Satz(e).c_str());
  }
  void LaufBeginnt(bool wiederholung) override {
    nl_js_events_clear();
    // The run has just been set up; its first step pauses.
    if (!wiederholung && nl_js_step_mode()) Vgeschw::zustand.einzel = true;
  }
  void Wartet(const std::string& hinweis) override { nl_js_wait_hint(hinweis.c_str()); }
};

// ---- The language switch of the page, without reloading it ----
// The page asks for it at any moment (nl_sprache); it happens at the
// program's next turn, where the screen is made again in the new language:
// a visualisation runs again from its start to the step it stands at,
// paused or running as before; a menu comes back as the program starts it.
struct Wechsel {
  std::optional<Sprache::Kennung> sprache;  // asked for, not yet done
  std::optional<shell::Options> neustart;   // the options of the program's next start
  shell::Options optionen;                  // those of this start
};
Wechsel wechsel;

// The step a visualisation is made again to: a pause stays at its step and a
// single step still goes to its end; a running one, 0, replays all it read
// and goes on live.
uint64_t Ziel(bool pause) {
  const Vgeschw::Zustand& z = Vgeschw::zustand;
  if (pause) return std::max<uint64_t>(z.schritte, 1);
  if (z.ziel != 0) return z.ziel;
  return z.einzel ? z.schritte + 1 : 0;
}

void Umschalten() {
  // Not while a replay or a jump runs, or a wait is left by an exception already.
  if (!wechsel.sprache || events::Silent() || std::uncaught_exceptions() > 0) return;
  const Sprache::Kennung neu = *wechsel.sprache;
  wechsel.sprache.reset();
  if (neu == Sprache::Aktuell()) return;
  Sprache::Setze(neu);
  nl_js_wait_hint(Erklaerung::Hinweis().c_str());
  if (Vgeschw::zustand.lauf) {
    // The title in the new language at once; the run shows its step again.
    if (const shell::Visualisation* v = shell::FindVisualisation(shell::state.param))
      events::SetTitlePart(events::TitlePart::Visualisation, Sprache::Tr(v->name));
    // A run's pause says its keys (HintSchritte); a pause outside a run just F3.
    const char* hinweis = events::CurrentWaitHint();
    const bool pause = std::strcmp(hinweis, events::HintSchritte) == 0 ||
                       std::strcmp(hinweis, events::HintPause) == 0;
    if (!events::TitlePartText(events::TitlePart::Step).empty()) Vgeschw::ZeigeSchritt(pause);
    Vgeschw::Zurueck zurueck{Ziel(pause)};
    zurueck.neu = true;  // what the checkpoints keep is in the old language
    throw zurueck;
  }
  // Samples not yet saved stay: the screens after the save menu speak the
  // new language.
  if (!dauadu::zustand.Werte.empty()) return;
  // The intro, the main menu or a selection menu (with the values it offers
  // first): the program starts again there, at the same speed. The intro has
  // shown nothing of the address's choices yet; past it, they were used.
  shell::Options o = wechsel.optionen;
  if (shell::state.id != 0) {
    o.auswahl.clear();
    o.tempo = Vgeschw::zustand.stufe;
    o.start = shell::state.id >= 2 ? shell::state.param : 0;
    o.introWarten = o.start == 0;
    if (o.introWarten) nl_js_queue_key(1, events::KeySpace);  // for the intro
  }
  wechsel.neustart = o;
  throw events::ProgramClosed{};
}

}  // namespace

// The page's language switch: 0 German, 1 English (Sprache::Kennung).
extern "C" EMSCRIPTEN_KEEPALIVE void nl_sprache(int kennung) {
  if (kennung == static_cast<int>(Sprache::Kennung::De) ||
      kennung == static_cast<int>(Sprache::Kennung::En))
    wechsel.sprache = static_cast<Sprache::Kennung>(kennung);
}

int main(int argc, char** argv) {
  static web::WebStore store;  // the sample files in the browser's storage
  files::SetStore(&store);
  static EventsToPage eventsToPage;
  Erklaerung::Anmelden(&eventsToPage);
  Menue::Setze_Messreihe(MessreiheImBrowser);
  Vorhersage::SetzeBeobachter({FrageAnPage, nl_js_vorhersage_ergebnis});
  shell::Options opt;
  int rc = 0;
  if (!shell::Answer(std::vector<std::string>(argv + 1, argv + argc), opt, rc)) {
    // A link to an item goes straight to it, as --start does in the window.
    if (opt.start != 0) opt.introWarten = false;
    wechsel.optionen = opt;
    for (;;) {
      web::WebBackend backend;
      backend.SetTurnHook(Umschalten);
      backend.SetPicture({wechsel.optionen.bildgroesse, wechsel.optionen.bildstreifen});
      aufnahmeQuelle = &backend;
      rc = shell::RunOn(wechsel.optionen, backend);
      aufnahmeQuelle = nullptr;
      if (!wechsel.neustart) break;
      wechsel.optionen = *wechsel.neustart;
      wechsel.neustart.reset();
    }
  }
  nl_js_ended(rc);
  return rc;
}
