// The page's entry: the shell as in the window version, over the web backend.
// The arguments come from the page (see web/index.html).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "pacing/vgeschw.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_store.h"
#include "shell/shell.h"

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

// The events of the run, for the list beside the canvas (web/glue.js).
EM_JS(void, nl_js_event, (double step, const char* text),
      { Module.nlEvent(step, UTF8ToString(text)); });
EM_JS(void, nl_js_events_clear, (), { Module.nlEventsClear(); });
EM_JS(void, nl_js_wait_hint, (const char* text), { Module.nlWaitHint(UTF8ToString(text)); });

namespace {

class EventsToPage : public Erklaerung::Zuhoerer {
 public:
  void Gemeldet(const Erklaerung::Ereignis& e) override {
    nl_js_event(static_cast<double>(e.schritt), Erklaerung::Satz(e).c_str());
  }
  void LaufBeginnt(bool) override { nl_js_events_clear(); }
  void Wartet(const std::string& hinweis) override { nl_js_wait_hint(hinweis.c_str()); }
};

}  // namespace

int main(int argc, char** argv) {
  static web::WebStore store;  // the sample files in the browser's storage
  files::SetStore(&store);
  static EventsToPage eventsToPage;
  Erklaerung::Anmelden(&eventsToPage);
  shell::Options opt;
  int rc = 0;
  if (!shell::Answer(std::vector<std::string>(argv + 1, argv + argc), opt, rc)) {
    web::WebBackend backend;
    rc = shell::RunOn(opt, backend);
  }
  nl_js_ended(rc);
  return rc;
}
