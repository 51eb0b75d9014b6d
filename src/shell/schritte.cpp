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
// well under one per cent. The newest Nah steps keep all; further back a
// checkpoint goes when its neighbours lie within its age / Duenne of each
// other (or within Abstand * 8), so that a run of 1,000,000 steps keeps a
// few hundred. Over the budget the old ones thin out faster.
constexpr uint64_t Abstand = 64;
constexpr uint64_t Weit = 16384;
constexpr auto Arbeit = std::chrono::milliseconds(8);
constexpr uint64_t Nah = 1000;
constexpr size_t Budget = size_t{32} << 20;
// The tape's budget: past it the oldest part of the run goes (from the end
// of the set-up to a checkpoint about a quarter in), and going back stops at
// that checkpoint. Multiplexing, at about three bytes a step, keeps some ten
// million steps.
size_t bandBudget = size_t{32} << 20;

// A look ahead (Vgeschw::Vorausschauen): what it must leave as it was.
struct Vorausschau {
  bool aktiv = false;
  void (*dort)(void* daten) = nullptr;
  void* daten = nullptr;
  uint64_t zurueck = 0;  // the step it comes back to
  size_t bandEnde = 0;
  uint64_t ereignisse = 0;  // the events known before it
  uint64_t hoechster = 0;
};

// A jump longer than this shows how far it has come.
std::chrono::milliseconds geduld{500};

struct Lauf {
  const Visualisation* v = nullptr;
  bool mitStand = false;  // the visualisation has resting places
  std::vector<std::unique_ptr<Stand>> punkte;  // by step
  Vorlage vorlage;
  const Stand* fortsetzen = nullptr;  // a re-run resumes there at its first resting place
  size_t vor = 0;        // punkte[0 .. vor) lie at or before the run's step
  Uhr::time_point marke;  // when the run passed the checkpoint before it
  uint64_t hoechster = 0;  // the furthest step the run has made
  uint64_t duenne = 32;
  size_t bytes = 0;
  // The jump under way.
  Uhr::time_point sprungBeginn, gezeigt;
  uint32_t sprungSchritte = 0;
  bool zeigt = false;  // shows its progress
  Vorausschau vorausschau;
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

// Over the tape's budget, the history before a checkpoint a quarter into
// the tape goes: its checkpoints and its tape; the first checkpoint (the end
// of the set-up, which every re-run replays) stays.
void Begrenzen(Lauf& l) {
  std::vector<std::unique_ptr<Stand>>& p = l.punkte;
  if (events::TapeBytes() <= bandBudget || p.size() < 3 || l.vorausschau.aktiv) return;
  const size_t ab = p[0]->dienste.offset + events::TapeBytes() / 4;
  size_t boden = 1;
  while (boden + 1 < l.vor && p[boden]->dienste.offset < ab) ++boden;
  if (boden >= l.vor) return;
  const size_t weg = events::TapeDrop(p[0]->dienste, p[boden]->dienste);
  for (size_t i = boden; i < p.size(); ++i) p[i]->dienste.offset -= weg;
  Entfernen(l, 1, boden);
  l.vor -= boden - 1;
  Vgeschw::zustand.boden = p[1]->schritt + 1;
}

void AmRuhepunkt() {
  Lauf& l = *aktiv;
  uint64_t& ab = Vgeschw::zustand.ruhepunktAb;
  const uint64_t s = Vgeschw::zustand.schritte;
  if (l.fortsetzen != nullptr) {
    const Stand* f = l.fortsetzen;
    l.fortsetzen = nullptr;
    Einsetzen(*l.v, *f, l.vorlage);
    l.vor = 0;
    while (l.vor < l.punkte.size() && l.punkte[l.vor]->schritt <= f->schritt) ++l.vor;
    l.marke = Uhr::now();
    ab = f->schritt + 1;
    return;
  }
  ab = s + 1;
  const events::TapeMode mode = events::Tape();
  if (mode != events::TapeMode::Record && mode != events::TapeMode::Replay) return;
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
  if (l.vor > 0 && s < davor + Abstand) {
    ab = davor + Abstand;
    return;
  }
  if (l.vor < p.size() && p[l.vor]->schritt < s + Abstand) return;
  // The clock is looked at every 32nd step.
  if (l.vor == 0 || s >= davor + Weit || Uhr::now() - l.marke >= Arbeit) {
    Nehmen(l, s);
    if (mode == events::TapeMode::Record) Begrenzen(l);
    ab = s + Abstand;
    return;
  }
  ab = std::min(s + 32, davor + Weit);
}

// The checkpoint a run going to step ziel resumes from: the newest before
// it whose newest Behalten events are known (kept, or kept as the future of
// a step back), else one far enough back that its replay reports the newest
// Behalten again, else the oldest before it (null: the start) as long as
// that replays at most Nachholen steps; beyond, the newest before it, whose
// list of events then lacks what was not known. Past the floor (Begrenzen)
// only the checkpoints from the floor on lead there.
constexpr uint64_t Nachholen = 50000;

const Stand* Waehlen(const Lauf& l, uint64_t ziel) {
  constexpr uint64_t B = Erklaerung::Behalten;
  const uint64_t aeltestes = Erklaerung::AeltestesBekanntes();
  const uint64_t neuestes = Erklaerung::NeuestesBekanntes();
  const bool boden = Vgeschw::zustand.boden > 1;
  const Stand* erster = nullptr;
  const Stand* letzter = nullptr;  // the oldest before ziel (past the floor)
  for (size_t i = l.punkte.size(); i-- > 0;) {
    const Stand& s = *l.punkte[i];
    if (s.schritt >= ziel) continue;
    if (boden && i == 0) break;
    letzter = &s;
    if (erster == nullptr) erster = &s;
    const uint64_t fenster = s.ereignisse > B ? s.ereignisse - B : 0;
    if (aeltestes <= fenster && s.ereignisse <= neuestes) return &s;
    if (s.ereignisse + B <= erster->ereignisse) return &s;
  }
  if (!boden) return ziel <= Nachholen ? nullptr : erster;
  if (letzter != nullptr && ziel - letzter->schritt <= Nachholen) return letzter;
  return erster;
}

// The run ahead of a jump waits for input that cannot come: a look ahead
// comes back, a jump stops at the step it reached.
void Steckt() {
  Lauf& l = *aktiv;
  if (l.vorausschau.aktiv) throw Vgeschw::Zurueck{l.vorausschau.zurueck};
  throw Vgeschw::Zurueck{std::max<uint64_t>(Vgeschw::zustand.schritte, 1)};
}

void ProgressEnde(Lauf& l) {
  if (!l.zeigt) return;
  l.zeigt = false;
  events::ClearStripBlock(events::StripBlock::Progress);
  events::SetJumping(false);
}

// At every step of a jump: after Geduld its progress in the title and the
// strip (its progress block; the page shows the hint), and Esc or F3 stops
// it where it is.
void AmSprung(bool angekommen) {
  Lauf& l = *aktiv;
  Vgeschw::Zustand& z = Vgeschw::zustand;
  if (angekommen) {
    events::RunAhead(false);
    ProgressEnde(l);
    Vorausschau& v = l.vorausschau;
    if (v.aktiv && v.dort != nullptr) {
      void (*dort)(void*) = v.dort;
      v.dort = nullptr;
      dort(v.daten);
      throw Vgeschw::Zurueck{v.zurueck};
    }
    return;
  }
  if ((++l.sprungSchritte & 63) != 0) return;
  const Uhr::time_point jetzt = Uhr::now();
  if (jetzt - l.sprungBeginn < geduld) return;
  if (l.zeigt && jetzt - l.gezeigt < std::chrono::milliseconds(100)) return;
  l.gezeigt = jetzt;
  events::SetTitlePart(events::TitlePart::Step,
                       Sprache::Trf("Schritt %1 – springt zu Schritt %2",
                                    {std::to_string(z.schritte), std::to_string(z.ziel)}));
  if (!l.zeigt) {
    l.zeigt = true;
    constexpr uint8_t kGelb = 14;
    const events::StripLineText zeile{Sprache::Tr(events::HintJump), kGelb, 0, 0};
    events::SetStripBlock(events::StripBlock::Progress, &zeile, 1);
    events::SetJumping(true);
  }
  events::ShowProgress();
  if (events::TakeCancelKey()) {
    if (l.vorausschau.aktiv && l.vorausschau.dort != nullptr)
      throw Vgeschw::Zurueck{l.vorausschau.zurueck};
    z.ziel = z.schritte;  // pauses here
  }
}

// A look ahead comes back: the tape, the checkpoints and the events it made
// up are forgotten.
void Zurueckkommen(Lauf& l) {
  const Vorausschau v = l.vorausschau;
  l.vorausschau = Vorausschau{};
  events::TapeCut(v.bandEnde);
  size_t i = 0;
  while (i < l.punkte.size() && l.punkte[i]->dienste.offset <= v.bandEnde &&
         !(l.punkte[i]->dienste.offset == v.bandEnde && l.punkte[i]->dienste.used > 0))
    ++i;
  Entfernen(l, i, l.punkte.size());
  l.hoechster = v.hoechster;
  Erklaerung::SetzeStumm(false);
  Erklaerung::Vergessen(v.ereignisse);
}

// The picture is made anew: the checkpoints show the old one. Past the
// floor (Begrenzen) the run cannot replay from its start, and they stay.
void Neuzeichnen(Lauf& l) {
  if (Vgeschw::zustand.boden > 1) return;
  Entfernen(l, 0, l.punkte.size());
  l.vor = 0;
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
    ProgressEnde(lauf);
    aktiv = nullptr;
    Vgeschw::zustand.ruhepunkt = nullptr;
    Vgeschw::zustand.ruhepunktAb = UINT64_MAX;
    Vgeschw::zustand.sprung = nullptr;
    Erklaerung::SetzeStumm(false);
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
  lauf.mitStand = HatStand(v);
  const Start start = Capture();
  RunEnd end{lauf};
  events::SetTitlePart(events::TitlePart::Visualisation, Sprache::Tr(v.name));
  Vgeschw::LaufBeginnen();
  events::TapeStart();
  Erklaerung::LaufBeginnen(false);
  aktiv = &lauf;
  Vgeschw::zustand.sprung = AmSprung;
  if (lauf.mitStand) {
    Vgeschw::zustand.ruhepunkt = AmRuhepunkt;
    Vgeschw::zustand.ruhepunktAb = 0;
  }
  for (;;) {
    try {
      v.run();
      return;
    } catch (const Vgeschw::Zurueck& z) {
      // The visualisation freed what it held on the way out; start it again
      // from what it found, replaying its inputs (and beyond them running
      // ahead without input), and at its first resting place put back the
      // checkpoint nearest before the wanted step.
      if (lauf.vorausschau.aktiv && z.vorausschau == nullptr) Zurueckkommen(lauf);
      if (z.vorausschau != nullptr) {
        lauf.vorausschau = Vorausschau{true,          z.vorausschau,
                                       z.daten,       z.von,
                                       events::TapeEnd(), Erklaerung::NeuestesBekanntes(),
                                       lauf.hoechster};
        Erklaerung::SetzeStumm(true);
      }
      const uint64_t boden = Vgeschw::zustand.boden;
      if (z.neu) Neuzeichnen(lauf);
      // Ziel 0: all the tape holds, from the checkpoint before the step the
      // run stands at, and on live from there.
      const bool weiter = z.ziel == 0;
      const uint64_t stand = Vgeschw::zustand.schritte;
      const uint64_t ziel = weiter ? 0 : std::max(z.ziel, boden);
      Restore(start);
      Vgeschw::LaufBeginnen(ziel);
      Vgeschw::zustand.boden = boden;
      events::TapeReplay();
      if (!weiter) events::RunAhead(true, Steckt);
      lauf.sprungBeginn = Uhr::now();
      lauf.sprungSchritte = 0;
      lauf.fortsetzen = lauf.mitStand ? Waehlen(lauf, weiter ? stand + 1 : ziel) : nullptr;
      lauf.vor = 0;
      if (lauf.mitStand) Vgeschw::zustand.ruhepunktAb = 0;
      // From the start the events come again from the first; resuming at a
      // checkpoint, what the set-up reports again is in the list already.
      if (lauf.fortsetzen == nullptr)
        Erklaerung::Stellen(0);
      else
        Erklaerung::SetzeVerwerfen();
    }
  }
}

void SetzeCheckpointTakt(uint64_t k) { takt = k; }
void SetzeGeduld(uint32_t ms) { geduld = std::chrono::milliseconds(ms); }
void SetzeBandBudget(size_t bytes) { bandBudget = bytes; }

Checkpoints CheckpointInfo() {
  if (aktiv == nullptr || !aktiv->mitStand) return aktiv == nullptr ? zuletzt : Checkpoints{};
  Checkpoints c;
  c.anzahl = aktiv->punkte.size();
  c.bytes = Gesamt(*aktiv);
  c.band = events::TapeBytes();
  for (const auto& p : aktiv->punkte) c.schritte.push_back(p->schritt);
  return c;
}

}  // namespace shell
