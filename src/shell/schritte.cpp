#include "shell/schritte.h"

#include "erklaerung/erklaerung.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "shell/visualisations.h"
#include "sprache/sprache.h"

namespace shell {

namespace {

// What a run depends on besides the inputs on the tape (the generator and the
// pointer nesting the tape keeps itself).
struct Start {
  bgi::Snapshot kernel;
  int16_t parameter[6] = {};
  Menue::Liste aktuell = Menue::Liste::arbeit;
  int16_t tempoMarkiert = 0;  // the speed menu's marked item, 0 for none
  int16_t stufe = 6;
};

int16_t TempoMarkiert() {
  for (Menue::Menuepunkt* q = Menue::zustand.tempoliste.get(); q; q = q->next.get())
    if (q->markiert) return q->nr;
  return 0;
}

Start Capture() {
  Start s;
  s.kernel = bgi::TakeSnapshot();
  for (int i = 0; i < 6; ++i) s.parameter[i] = Menue::zustand.parameter[i];
  s.aktuell = Menue::zustand.aktuell;
  s.tempoMarkiert = TempoMarkiert();
  s.stufe = Vgeschw::zustand.stufe;
  return s;
}

void Restore(const Start& s) {
  bgi::RestoreSnapshot(s.kernel);
  for (int i = 0; i < 6; ++i) Menue::zustand.parameter[i] = s.parameter[i];
  Menue::zustand.aktuell = s.aktuell;
  for (Menue::Menuepunkt* q = Menue::zustand.tempoliste.get(); q; q = q->next.get())
    q->markiert = q->nr == s.tempoMarkiert;
  Vgeschw::zustand.stufe = s.stufe;
}

// Ends the step control however the run is left.
struct RunEnd {
  ~RunEnd() {
    events::TapeStop();
    Vgeschw::LaufBeenden();
    events::SetTitlePart(events::TitlePart::Visualisation, "");
  }
};

}  // namespace

void RunStepped(const Visualisation& v) {
  const Start start = Capture();
  RunEnd end;
  events::SetTitlePart(events::TitlePart::Visualisation, Sprache::Tr(v.name));
  Vgeschw::LaufBeginnen();
  events::TapeStart();
  Erklaerung::LaufBeginnen(false);
  for (;;) {
    try {
      v.run();
      return;
    } catch (const Vgeschw::Zurueck& z) {
      // The visualisation freed what it held on the way out; start it again
      // from what it found, replaying its inputs up to the wanted step.
      Restore(start);
      Vgeschw::LaufBeginnen(z.ziel);
      events::TapeReplay();
      Erklaerung::LaufBeginnen(true);
    }
  }
}

}  // namespace shell
