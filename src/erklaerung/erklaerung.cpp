#include "erklaerung/erklaerung.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/text/text.h"

namespace Erklaerung {

namespace {

struct Zustand {
  std::deque<Ereignis> ereignisse;
  uint64_t anzahl = 0;
  uint64_t basis = 0;  // pauses made before the run started
  bool wiederholung = false;
  std::vector<Zuhoerer*> zuhoerer;
};
Zustand zustand;

// The services' wait hint, handed on to every listener.
void HinweisGeaendert(const char*) {
  const std::string h = Hinweis();
  for (size_t i = 0; i < zustand.zuhoerer.size(); ++i) zustand.zuhoerer[i]->Wartet(h);
}

}  // namespace

std::string Hinweis() {
  const char* h = events::CurrentWaitHint();
  return *h == '\0' ? std::string() : Uebersetzt(h);
}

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
}

void Abmelden(Zuhoerer* z) {
  auto& l = zustand.zuhoerer;
  l.erase(std::remove(l.begin(), l.end(), z), l.end());
}

void Melden(const Art& art, std::initializer_list<Wert> werte) { Melden(art, 0, werte); }

void Melden(const Art& art, uint64_t modellschritt, std::initializer_list<Wert> werte) {
  Zustand& z = zustand;
  if (z.ereignisse.size() >= Behalten) z.ereignisse.pop_front();
  Ereignis& e = z.ereignisse.emplace_back();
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
  ++z.anzahl;
  // By index: a listener may sign off while it is called.
  for (size_t i = 0; i < z.zuhoerer.size(); ++i) z.zuhoerer[i]->Gemeldet(e);
}

void LaufBeginnen(bool wiederholung) {
  Zustand& z = zustand;
  z.ereignisse.clear();
  z.anzahl = 0;
  z.basis = Vgeschw::zustand.schritte;
  z.wiederholung = wiederholung;
  for (size_t i = 0; i < z.zuhoerer.size(); ++i) z.zuhoerer[i]->LaufBeginnt(wiederholung);
}

uint64_t Schritt() { return Vgeschw::zustand.schritte - zustand.basis + 1; }

const std::deque<Ereignis>& Ereignisse() { return zustand.ereignisse; }

uint64_t Anzahl() { return zustand.anzahl; }

std::string Uebersetzt(const char* deutsch) { return text::Tr(deutsch); }

}  // namespace Erklaerung
