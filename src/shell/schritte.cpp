#include "shell/schritte.h"

#include <algorithm>
#include <chrono>

#include "erklaerung/erklaerung.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "shell/stand.h"
#include "shell/visualisations.h"
#include "sprache/sprache.h"

namespace shell {

namespace {

using Uhr = std::chrono::steady_clock;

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

// ---- The checkpoints of one run ----
// Taken at resting places: at least Abstand steps apart, and once the run has
// worked Arbeit since the checkpoint before (or gone Weit steps), so that
// going back from anywhere replays little and taking them costs the run
// about one per cent. The newest Nah steps keep all; further back a
// checkpoint goes when its neighbours lie within its age / Duenne of each
// other (or within Abstand * 8), so that a run of 1,000,000 steps keeps a
// few hundred. Over the budget the old ones thin out faster.
constexpr uint64_t Abstand = 64;
constexpr uint64_t Weit = 4096;
constexpr auto Arbeit = std::chrono::milliseconds(5);
constexpr uint64_t Nah = 1000;
constexpr size_t Budget = size_t{48} << 20;

struct Lauf {
  const Visualisation* v = nullptr;
  std::vector<std::unique_ptr<Stand>> punkte;  // by step
  Vorlage vorlage;
  const Stand* fortsetzen = nullptr;  // a re-run resumes there at its first resting place
  size_t vor = 0;        // punkte[0 .. vor) lie at or before the run's step
  Uhr::time_point marke;  // when the run passed the checkpoint before it
  uint32_t ruhepunkte = 0;
  uint64_t hoechster = 0;  // the furthest step the run has made
  uint64_t duenne = 32;
  size_t bytes = 0;
};
Lauf* aktiv = nullptr;
uint64_t takt = 0;  // tools: a checkpoint every takt steps
Checkpoints zuletzt;  // of the run that ended last

size_t Gesamt(const Lauf& l) { return l.bytes; }

// Counts again what checkpoint i holds beyond the one before it.
void Zaehlen(Lauf& l, size_t i) {
  if (i >= l.punkte.size()) return;
  Stand& s = *l.punkte[i];
  l.bytes -= s.eigen;
  s.eigen = Bytes(s, i > 0 ? l.punkte[i - 1].get() : nullptr);
  l.bytes += s.eigen;
}

void Entfernen(Lauf& l, size_t von, size_t bis) {
  for (size_t i = von; i < bis; ++i) l.bytes -= l.punkte[i]->eigen;
  l.punkte.erase(l.punkte.begin() + static_cast<std::ptrdiff_t>(von),
                 l.punkte.begin() + static_cast<std::ptrdiff_t>(bis));
  Zaehlen(l, von);
}

void Ausduennen(Lauf& l) {
  for (;;) {
    std::vector<std::unique_ptr<Stand>>& p = l.punkte;
    for (size_t i = 1; i + 1 < p.size();) {
      const uint64_t alter = l.hoechster - std::min(l.hoechster, p[i]->schritt);
      const uint64_t grenze = alter < Nah ? 0 : std::max(Abstand * 8, alter / l.duenne);
      if (p[i + 1]->schritt - p[i - 1]->schritt <= grenze) {
        Entfernen(l, i, i + 1);
        if (l.vor > i) --l.vor;
      } else {
        ++i;
      }
    }
    if (l.bytes <= Budget || l.duenne <= 2) return;
    l.duenne /= 2;
  }
}

void Nehmen(Lauf& l, uint64_t schritt) {
  l.punkte.insert(l.punkte.begin() + static_cast<std::ptrdiff_t>(l.vor), Nehmen(*l.v, l.vorlage));
  Zaehlen(l, l.vor);
  Zaehlen(l, l.vor + 1);
  ++l.vor;
  l.marke = Uhr::now();
  l.hoechster = std::max(l.hoechster, schritt);
  Ausduennen(l);
}

void AmRuhepunkt() {
  Lauf& l = *aktiv;
  if (l.fortsetzen != nullptr) {
    const Stand* s = l.fortsetzen;
    l.fortsetzen = nullptr;
    Einsetzen(*l.v, *s, l.vorlage);
    l.vor = 0;
    while (l.vor < l.punkte.size() && l.punkte[l.vor]->schritt <= s->schritt) ++l.vor;
    l.marke = Uhr::now();
    return;
  }
  const events::TapeMode mode = events::Tape();
  if (mode != events::TapeMode::Record && mode != events::TapeMode::Replay) return;
  const uint64_t s = Vgeschw::zustand.schritte;
  std::vector<std::unique_ptr<Stand>>& p = l.punkte;
  if (mode == events::TapeMode::Record && l.vor < p.size()) {
    // Live from an earlier step: what the checkpoints after it replayed is gone.
    Entfernen(l, l.vor, p.size());
    l.hoechster = s;
  }
  while (l.vor < p.size() && p[l.vor]->schritt <= s) {
    ++l.vor;
    l.marke = Uhr::now();
  }
  l.hoechster = std::max(l.hoechster, s);
  const uint64_t davor = l.vor > 0 ? p[l.vor - 1]->schritt : 0;
  if (takt != 0) {
    if (l.vor == 0 || (s >= davor + takt && (l.vor == p.size() || p[l.vor]->schritt >= s + takt)))
      Nehmen(l, s);
    return;
  }
  if (s < davor + Abstand && l.vor > 0) return;
  if (l.vor < p.size() && p[l.vor]->schritt < s + Abstand) return;
  if (l.vor == 0 || s >= davor + Weit || ((++l.ruhepunkte & 7) == 0 && Uhr::now() - l.marke >= Arbeit))
    Nehmen(l, s);
}

// The checkpoint a run going to step ziel resumes from: the newest before
// it whose newest Behalten events are known (kept, or kept as the future of
// a step back), else one far enough back that its replay reports the newest
// Behalten again. Null: from the start.
const Stand* Waehlen(const Lauf& l, uint64_t ziel) {
  constexpr uint64_t B = Erklaerung::Behalten;
  const uint64_t aeltestes = Erklaerung::AeltestesBekanntes();
  const uint64_t neuestes = Erklaerung::NeuestesBekanntes();
  const Stand* erster = nullptr;
  for (auto it = l.punkte.rbegin(); it != l.punkte.rend(); ++it) {
    const Stand& s = **it;
    if (s.schritt >= ziel) continue;
    if (erster == nullptr) erster = &s;
    const uint64_t fenster = s.ereignisse > B ? s.ereignisse - B : 0;
    if (aeltestes <= fenster && s.ereignisse <= neuestes) return &s;
    if (s.ereignisse + B <= erster->ereignisse) return &s;
  }
  return nullptr;
}

// Ends the step control however the run is left.
struct RunEnd {
  Lauf& lauf;
  ~RunEnd() {
    zuletzt = Checkpoints{};
    zuletzt.anzahl = lauf.punkte.size();
    zuletzt.bytes = Gesamt(lauf);
    zuletzt.band = events::TapeBytes();
    for (const auto& p : lauf.punkte) zuletzt.schritte.push_back(p->schritt);
    aktiv = nullptr;
    Vgeschw::zustand.ruhepunkt = nullptr;
    events::TapeStop();
    Vgeschw::LaufBeenden();
    Erklaerung::LaufBeenden();
    events::SetTitlePart(events::TitlePart::Visualisation, "");
  }
};

}  // namespace

void RunStepped(const Visualisation& v) {
  Lauf lauf;
  lauf.v = &v;
  const Start start = Capture();
  RunEnd end{lauf};
  events::SetTitlePart(events::TitlePart::Visualisation, Sprache::Tr(v.name));
  Vgeschw::LaufBeginnen();
  events::TapeStart();
  Erklaerung::LaufBeginnen(false);
  if (HatStand(v)) {
    aktiv = &lauf;
    Vgeschw::zustand.ruhepunkt = AmRuhepunkt;
  }
  for (;;) {
    try {
      v.run();
      return;
    } catch (const Vgeschw::Zurueck& z) {
      // The visualisation freed what it held on the way out; start it again
      // from what it found, replaying its inputs, and at its first resting
      // place put back the checkpoint nearest before the wanted step.
      Restore(start);
      Vgeschw::LaufBeginnen(z.ziel);
      events::TapeReplay();
      lauf.fortsetzen = aktiv != nullptr ? Waehlen(lauf, z.ziel) : nullptr;
      lauf.vor = 0;
      if (lauf.fortsetzen == nullptr) Erklaerung::Stellen(0);
    }
  }
}

void SetzeCheckpointTakt(uint64_t k) { takt = k; }

Checkpoints CheckpointInfo() {
  if (aktiv == nullptr) return zuletzt;
  Checkpoints c;
  c.anzahl = aktiv->punkte.size();
  c.bytes = Gesamt(*aktiv);
  c.band = events::TapeBytes();
  for (const auto& p : aktiv->punkte) c.schritte.push_back(p->schritt);
  return c;
}

}  // namespace shell
