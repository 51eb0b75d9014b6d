// The page's entry: the shell as in the window version, over the web backend.
// The arguments come from the page (see web/index.html).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "menus/menue.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_store.h"
#include "shell/shell.h"
#include "shell/visualisations.h"

EM_JS(void, nl_js_ended, (int rc), { Module.nlEnded(rc); });

// The page's "Link zu dieser Einstellung": start=N&tempo=N[&auswahl=...].
extern "C" EMSCRIPTEN_KEEPALIVE const char* nl_link_query() {
  static std::string query;
  query = shell::LinkQuery();
  return query.c_str();
}

// The events of the run, for the list beside the canvas (web/glue.js).
EM_JS(void, nl_js_event, (double step, const char* text),
      { Module.nlEvent(step, UTF8ToString(text)); });
EM_JS(void, nl_js_events_clear, (), { Module.nlEventsClear(); });
EM_JS(void, nl_js_wait_hint, (const char* text), { Module.nlWaitHint(UTF8ToString(text)); });

// F5 in a selection menu: the page runs the series in its worker while the
// program goes on (web/messreihe.js).
EM_JS(void, nl_js_messreihe, (int item, int spalte, const char* auswahl), {
  if (Module.nlMessreihe) Module.nlMessreihe(item, spalte, UTF8ToString(auswahl));
});

namespace {

void MessreiheImBrowser(int16_t menue, int16_t spalte, const std::string& auswahl) {
  for (const shell::Visualisation& v : shell::Visualisations())
    if (v.menu == menue) nl_js_messreihe(v.item, spalte, auswahl.c_str());
}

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
  Menue::Setze_Messreihe(MessreiheImBrowser);
  shell::Options opt;
  int rc = 0;
  if (!shell::Answer(std::vector<std::string>(argv + 1, argv + argc), opt, rc)) {
    web::WebBackend backend;
    rc = shell::RunOn(opt, backend);
  }
  nl_js_ended(rc);
  return rc;
}
