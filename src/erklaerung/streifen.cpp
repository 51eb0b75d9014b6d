// The strip below the picture: what happens now, held long enough to read,
// and in the pause every event of the step. A jump of stepping shows the
// events of the step it arrives at, not those it passes.
#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

#include "erklaerung/erklaerung.h"

namespace Erklaerung {

namespace {

constexpr uint8_t kNeu = 15;      // white
constexpr uint8_t kAlt = 7;       // light grey
constexpr uint8_t kHinweis = 14;  // yellow
constexpr uint8_t kWichtig = 12;  // light red

// The kinds that are never left out: something went wrong or was refused.
constexpr const char* kWichtigeArten[] = {
    "kollision", "stoersignal", "abgewiesen", "erneut", "verloren", "doppelt",
};

// Important events that wait for their turn, at most; beyond, the oldest goes.
constexpr size_t kWartenHoechstens = 16;

std::string Zeile(const Ereignis& e) { return Satz(e); }

class Streifen : public Zuhoerer {
 public:
  bool an = false;

  // Costs a few comparisons unless the sentence is shown now: the events
  // that wait are kept by their number in the run, their sentences made
  // only when they are shown.
  void Gemeldet(const Ereignis& e) override {
    // Replayed or run ahead on the way to a step: the step arrived at says
    // what it shows (Ankommen).
    if (events::Silent()) {
      springt_ = true;
      return;
    }
    if (springt_) Ankommen(1);
    if (pause_) {
      // Reported in the pause (a step's own work): the pause shows it too.
      Pause();
      return;
    }
    const uint64_t nr = Anzahl();
    if (!Wartend() && events::StripClock() >= haltenBis_) {
      Zeigen(e, events::StripClock());
      return;
    }
    if (IstWichtig(e)) {
      if (wichtige_.size() >= kWartenHoechstens) wichtige_.pop_front();
      wichtige_.push_back(nr);
    } else {
      letztes_ = nr;
    }
    if (++mehr_ == 1) Wecker();
    events::SetStripMore(events::StripBlock::Explanation, zeileNeu_, mehr_);
  }

  void LaufBeginnt(bool) override {
    springt_ = false;
    Leeren();
  }

  // A jump: the lines of the step left go; those of the step arrived at come
  // once it is there (its pause, or the first event reported live), not one
  // line and a count for every event on the way.
  void Gestellt(uint64_t) override {
    springt_ = true;
    Leeren();
  }

  void Wartet(const std::string& h) override {
    // A long jump's progress has a block of its own (events::SetJumping).
    hinweis_ = events::Jumping() ? std::string() : h;
    // By the text: a constant's address may differ from one file to the next.
    const char* w = events::CurrentWaitHint();
    const bool pause =
        std::strcmp(w, events::HintSchritte) == 0 || std::strcmp(w, events::HintPause) == 0;
    if (pause && !pause_) Vergessen();  // the pause shows the step's own events
    pause_ = pause;
    if (pause_ && springt_) Ankommen(0);
    if (pause_)
      Pause();
    else
      Laufend();
  }

  void Leeren() {
    neu_.clear();
    alt_.clear();
    Vergessen();
    haltenBis_ = 0;
    neuWichtig_ = false;
    if (pause_)
      Pause();
    else
      Laufend();
  }

  // The hold ended: the oldest important event that waits, else the newest
  // of the others (those before it gave way).
  void Faellig() {
    if (pause_ || !Wartend()) return;
    uint64_t nr = 0;
    if (!wichtige_.empty()) {
      nr = wichtige_.front();
      wichtige_.pop_front();
      if (letztes_ < nr) letztes_ = 0;
    } else {
      nr = letztes_;
      letztes_ = 0;
    }
    mehr_ = static_cast<uint32_t>(wichtige_.size() + (letztes_ != 0 ? 1 : 0));
    const Ereignis* e = Nummer(nr);
    if (e != nullptr) {
      Zeigen(*e, events::StripClock());
    } else {
      Laufend();
    }
  }

 private:
  bool Wartend() const { return !wichtige_.empty() || letztes_ != 0; }

  // The jump arrived: the newest event there below the one before (the
  // newest ohne of the list left out: the one being reported), and nothing
  // waiting.
  void Ankommen(size_t ohne) {
    springt_ = false;
    Vergessen();
    const Liste alle = Ereignisse();
    const size_t n = alle.size() - std::min(alle.size(), ohne);
    alt_ = n >= 2 ? Zeile(alle[n - 2]) : std::string();
    neu_ = n >= 1 ? Zeile(alle[n - 1]) : std::string();
    neuWichtig_ = n >= 1 && IstWichtig(alle[n - 1]);
    haltenBis_ = 0;
    if (!pause_) Laufend();
  }

  void Vergessen() {
    wichtige_.clear();
    letztes_ = 0;
    mehr_ = 0;
    events::SetStripTimer(0, nullptr);
  }

  // The event of that number in the run, if it is still kept.
  static const Ereignis* Nummer(uint64_t nr) {
    const Liste alle = Ereignisse();
    const uint64_t erstes = Anzahl() - alle.size() + 1;
    if (nr < erstes || nr > Anzahl()) return nullptr;
    return &alle[static_cast<size_t>(nr - erstes)];
  }

  void Zeigen(const Ereignis& e, uint64_t jetzt) {
    alt_ = std::move(neu_);
    neu_ = Zeile(e);
    neuWichtig_ = IstWichtig(e);
    haltenBis_ = jetzt + HaltenMs;
    if (Wartend()) Wecker();
    Laufend();
  }

  void Wecker() {
    events::SetStripTimer(haltenBis_, [] { Instanz().Faellig(); });
  }

  // Only lines with a text: an empty strip takes no room.
  void Laufend() {
    const uint8_t farbe = neuWichtig_ ? kWichtig : kNeu;
    events::StripLineText z[2];
    size_t n = 0;
    if (hinweis_.empty()) {
      if (!alt_.empty()) z[n++] = {alt_, kAlt, 1, 0};
      zeileNeu_ = n;
      if (!neu_.empty()) z[n++] = {neu_, farbe, 0, mehr_};
    } else {
      zeileNeu_ = n;
      if (!neu_.empty()) z[n++] = {neu_, farbe, 1, mehr_};
      z[n++] = {hinweis_, kHinweis, 0, 0};
    }
    Setzen(z, n);
  }

  // The keys of the pause, then the events of the step shown (the newest
  // before it when the step has none), the important ones first.
  void Pause() {
    std::vector<events::StripLineText> z;
    z.push_back({hinweis_, kHinweis, 0, 0});
    const Liste alle = Ereignisse();
    const uint64_t schritt = Schritt() - 1;  // the pause stands in the step's Warte_Zeit
    auto von = alle.end();
    while (von != alle.begin() && std::prev(von)->schritt >= schritt) --von;
    if (von == alle.end()) {
      if (!alle.empty()) z.push_back({Zeile(alle.back()), kAlt, 2, 0});
    } else {
      for (const bool wichtig : {true, false})
        for (auto it = von; it != alle.end(); ++it)
          if (IstWichtig(*it) == wichtig)
            z.push_back({Zeile(*it), wichtig ? kWichtig : kNeu, static_cast<uint8_t>(wichtig ? 1 : 2), 0});
    }
    Setzen(z.data(), z.size());
  }

  void Setzen(const events::StripLineText* z, size_t n) {
    if (an) events::SetStripBlock(events::StripBlock::Explanation, z, n);
  }

  static Streifen& Instanz();

  // Whether the kind is important, remembered for the kind seen last: a run
  // reports few kinds, many times.
  bool IstWichtig(const Ereignis& e) {
    if (e.art != artZuletzt_) {
      artZuletzt_ = e.art;
      artWichtig_ = e.art != nullptr && Wichtig(*e.art);
    }
    return artWichtig_;
  }
  const Art* artZuletzt_ = nullptr;
  bool artWichtig_ = false;

  std::string neu_, alt_, hinweis_;
  bool neuWichtig_ = false;
  bool pause_ = false;
  bool springt_ = false;  // a jump is under way (Gestellt) and has not arrived
  uint64_t haltenBis_ = 0;
  size_t zeileNeu_ = 1;     // the line that carries the count
  std::deque<uint64_t> wichtige_;  // numbers in the run of the important events waiting
  uint64_t letztes_ = 0;    // the newest other event waiting, 0: none
  uint32_t mehr_ = 0;       // reported since the sentence shown and not shown
};
Streifen streifen;
Streifen& Streifen::Instanz() { return streifen; }

}  // namespace

bool Wichtig(const Art& art) {
  for (const char* name : kWichtigeArten)
    if (std::strcmp(art.name, name) == 0) return true;
  return false;
}

void StreifenAnmelden() {
  StreifenAbmelden();
  streifen.an = true;
  streifen.Wartet(Hinweis());
  streifen.Leeren();
  Anmelden(&streifen);
}

void StreifenAbmelden() {
  if (!streifen.an) return;
  Abmelden(&streifen);
  streifen.Wartet("");
  streifen.Leeren();
  streifen.an = false;
  events::ClearStripBlock(events::StripBlock::Explanation);
}

void StreifenLeeren() {
  if (streifen.an) streifen.Leeren();
}

}  // namespace Erklaerung
