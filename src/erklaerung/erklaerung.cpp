#include "erklaerung/erklaerung.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/text/text.h"

namespace Erklaerung {

Zustand zustand;

namespace {

void Fragen() { zustand.gefragt = zustand.lauf || !zustand.zuhoerer.empty(); }

// The services' wait hint, handed on to every listener.
void HinweisGeaendert(const char*) {
  if (zustand.stumm && !events::Jumping()) return;
  const std::string h = Hinweis();
  for (size_t i = 0; i < zustand.zuhoerer.size(); ++i) zustand.zuhoerer[i]->Wartet(h);
}

}  // namespace

std::string Hinweis() {
  const char* h = events::Jumping() ? events::HintJump : events::CurrentWaitHint();
  return *h == '\0' ? std::string() : Uebersetzt(h);
}

// The first value of that name wins. The pointer leads into e and is valid only as long as e is.
const Wert* Finde(const Ereignis& e, const char* name) {
  for (int i = 0; i < e.anzahl; ++i)
    if (std::strcmp(e.werte[i].name, name) == 0) return &e.werte[i];
  return nullptr;
}

namespace {

// The format with the values filled in. A fixed text may hold names of its
// own (a unit's name "Paket {nr}"); they are filled from the same event, one
// level deep.
std::string Fuellen(const std::string& format, const Ereignis& e, bool uebersetzen, int tiefe) {
  std::string satz;
  satz.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    const size_t auf = format.find('{', i);
    const size_t zu = auf == std::string::npos ? auf : format.find('}', auf);
    if (zu == std::string::npos) {
      satz.append(format, i, std::string::npos);
      break;
    }
    satz.append(format, i, auf - i);
    const std::string name = format.substr(auf + 1, zu - auf - 1);
    const Wert* w = Finde(e, name.c_str());
    if (w == nullptr)
      satz.append(format, auf, zu - auf + 1);
    else if (w->text == nullptr)
      satz += std::to_string(w->zahl);
    else if (tiefe > 0)
      satz += uebersetzen ? Uebersetzt(w->text) : std::string(w->text);
    else
      satz += Fuellen(uebersetzen ? Uebersetzt(w->text) : std::string(w->text), e, uebersetzen, 1);
    i = zu + 1;
  }
  return satz;
}

}  // namespace

std::string Satz(const Ereignis& e) {
  if (e.art == nullptr) return {};
  std::string satz = Fuellen(Uebersetzt(e.art->format), e, true, 0);
  // A sentence may begin with a value ("the centre node stores ...").
  if (!satz.empty() && satz[0] >= 'a' && satz[0] <= 'z')
    satz[0] = static_cast<char>(satz[0] - 'a' + 'A');
  return satz;
}

std::string Textwert(const Ereignis& e, const Wert& w) {
  if (w.text == nullptr) return std::to_string(w.zahl);
  return Fuellen(w.text, e, false, 1);
}

void Anmelden(Zuhoerer* z) {
  events::SetWaitHintListener(HinweisGeaendert);
  if (z != nullptr && std::find(zustand.zuhoerer.begin(), zustand.zuhoerer.end(), z) ==
                          zustand.zuhoerer.end())
    zustand.zuhoerer.push_back(z);
  Fragen();
}

void Abmelden(Zuhoerer* z) {
  auto& l = zustand.zuhoerer;
  l.erase(std::remove(l.begin(), l.end(), z), l.end());
  Fragen();
}

void MeldenImmer(const Art& art, uint64_t modellschritt, std::initializer_list<Wert> werte) {
  Zustand& z = zustand;
  if (z.verwerfen) return;
  if (z.bekannt.size() >= 2 * Behalten) z.bekannt.pop_front();
  Ereignis& e = z.bekannt.emplace_back();
  e.schritt = Schritt();
  e.modellschritt = modellschritt;
  e.art = &art;
  for (const Wert& w : werte) {
    if (e.anzahl == MaxWerte) break;
    e.werte[e.anzahl++] = w;
  }
  // A step back replays the run's inputs; once it goes live again, what
  // happens is new.
  e.wiederholt = z.wiederholung && events::Tape() != events::TapeMode::Record;
  if (!e.wiederholt)
    z.zukunft.clear();
  else if (!z.zukunft.empty())
    z.zukunft.pop_front();
  ++z.anzahl;
  if (z.stumm) return;
  // By index: a listener may sign off while it is called.
  for (size_t i = 0; i < z.zuhoerer.size(); ++i) z.zuhoerer[i]->Gemeldet(e);
}

void LaufBeginnen(bool wiederholung) {
  Zustand& z = zustand;
  z.bekannt.clear();
  z.zukunft.clear();
  z.anzahl = 0;
  z.basis = Vgeschw::zustand.schritte;
  z.wiederholung = wiederholung;
  z.lauf = true;
  z.stumm = false;
  z.verwerfen = false;
  Fragen();
  for (size_t i = 0; i < z.zuhoerer.size(); ++i) z.zuhoerer[i]->LaufBeginnt(wiederholung);
}

void Zuruecksetzen() {
  std::vector<Zuhoerer*> zuhoerer = std::move(zustand.zuhoerer);
  zustand = Zustand{};
  zustand.zuhoerer = std::move(zuhoerer);
  Fragen();
}

void LaufBeenden() {
  zustand.lauf = false;
  zustand.stumm = false;
  zustand.verwerfen = false;
  Fragen();
}

uint64_t AeltestesBekanntes() {
  const Zustand& z = zustand;
  return z.anzahl - z.bekannt.size();
}

uint64_t NeuestesBekanntes() { return zustand.anzahl + zustand.zukunft.size(); }

bool Stellen(uint64_t anzahl) {
  Zustand& z = zustand;
  z.verwerfen = false;
  // The future kept: as far as the list and the ones before it reach back.
  constexpr size_t Zukunft = 2 * Behalten;
  while (z.anzahl > anzahl && !z.bekannt.empty()) {
    z.zukunft.push_front(std::move(z.bekannt.back()));
    z.bekannt.pop_back();
    --z.anzahl;
    if (z.zukunft.size() > Zukunft) z.zukunft.pop_back();
  }
  while (z.anzahl < anzahl && !z.zukunft.empty()) {
    if (z.bekannt.size() >= 2 * Behalten) z.bekannt.pop_front();
    z.bekannt.push_back(std::move(z.zukunft.front()));
    z.zukunft.pop_front();
    ++z.anzahl;
  }
  if (z.anzahl != anzahl) {
    // Nothing known there: the list starts empty at that count.
    z.bekannt.clear();
    z.zukunft.clear();
    z.anzahl = anzahl;
  }
  z.wiederholung = true;
  // A look ahead (stumm) comes back to where it started and says so then.
  if (!z.stumm)
    for (size_t i = 0; i < z.zuhoerer.size(); ++i) z.zuhoerer[i]->Gestellt(anzahl);
  return AeltestesBekanntes() <= (anzahl > Behalten ? anzahl - Behalten : 0);
}

void SetzeStumm(bool stumm) { zustand.stumm = stumm; }

void SetzeVerwerfen() { zustand.verwerfen = true; }

void Vergessen(uint64_t ab) {
  Zustand& z = zustand;
  while (!z.zukunft.empty() && z.anzahl + z.zukunft.size() > ab) z.zukunft.pop_back();
  while (z.anzahl > ab && !z.bekannt.empty()) {
    z.bekannt.pop_back();
    --z.anzahl;
  }
}

void Zuhoerer::Gestellt(uint64_t) {
  LaufBeginnt(true);
  for (const Ereignis& e : Ereignisse()) {
    Ereignis kopie = e;
    kopie.wiederholt = true;
    Gemeldet(kopie);
  }
}

// With basis 40, a count of 40 gives step 1 and a count of 42 gives step 3.
uint64_t Schritt() { return Vgeschw::zustand.schritte - zustand.basis + 1; }

Liste Ereignisse() {
  const std::deque<Ereignis>& b = zustand.bekannt;
  return Liste(b.end() - static_cast<std::ptrdiff_t>(std::min(b.size(), Behalten)), b.end());
}

uint64_t Anzahl() { return zustand.anzahl; }

std::string Uebersetzt(const char* deutsch) { return text::Tr(deutsch); }

}  // namespace Erklaerung
