/*
 * Translates German source texts through the compiled catalogue and remembers which German an
 * English text came from. Tr looks a text up in a sorted index; Trf also fills in values; Herkunft
 * goes the other way, from the drawn English back to the German. All of them share one module
 * state, so an origin can be found only after the text has passed through Tr or Trf. Texts without
 * an entry come back in German.
 */
#include "sprache/sprache.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/text/text.h"
#include "sprache/katalog.h"

namespace Sprache {

namespace {

struct Zustand {
  Kennung kennung = Kennung::De;
  bool aufzeichnen = false;
  std::set<Schluessel> aufgezeichnet;
  std::set<Schluessel> fehlende;
  // English text of the catalogue -> the German it was given for last.
  std::unordered_map<std::string_view, const char*> herkunft;
  // The same for the last texts Trf filled in: (English, German), newest at
  // the back; a few suffice, as a text is drawn right after it is made.
  std::deque<std::pair<std::string, std::string>> gefuellt;
};
constexpr size_t MaxGefuellt = 64;
Zustand zustand;

// Context decides first, German only between equal contexts. Sorting and searching must both use
// this order, or the binary search misses entries.
bool Kleiner(const katalog::Eintrag* a, const char* kontext, const char* deutsch) {
  int k = std::strcmp(a->kontext, kontext);
  return k != 0 ? k < 0 : std::strcmp(a->deutsch, deutsch) < 0;
}

// The entries sorted by (context, German), built once on first use.
const std::vector<const katalog::Eintrag*>& Index() {
  static const std::vector<const katalog::Eintrag*> index = [] {
    std::vector<const katalog::Eintrag*> v;
    v.reserve(katalog::anzahl);
    for (std::size_t i = 0; i < katalog::anzahl; ++i) v.push_back(&katalog::eintraege[i]);
    std::sort(v.begin(), v.end(), [](const katalog::Eintrag* a, const katalog::Eintrag* b) {
      return Kleiner(a, b->kontext, b->deutsch);
    });
    return v;
  }();
  return index;
}

}  // namespace

namespace katalog {

const Eintrag* Finde(const char* kontext, const char* deutsch) {
  const auto& index = Index();
  auto it = std::lower_bound(index.begin(), index.end(), deutsch,
                             [kontext](const Eintrag* e, const char* d) { return Kleiner(e, kontext, d); });
  // lower_bound gives the first entry not less than the one sought, which may be a mere neighbour,
  // so both parts are compared again.
  if (it == index.end() || std::strcmp((*it)->kontext, kontext) != 0 ||
      std::strcmp((*it)->deutsch, deutsch) != 0)
    return nullptr;
  return *it;
}

}  // namespace katalog

std::optional<Kennung> KennungAus(std::string_view name) {
  if (name == "de") return Kennung::De;
  if (name == "en") return Kennung::En;
  return std::nullopt;
}

const char* Name(Kennung kennung) { return kennung == Kennung::En ? "en" : "de"; }

void Setze(Kennung kennung) { zustand.kennung = kennung; }
Kennung Aktuell() { return zustand.kennung; }

std::string Tr(const char* deutsch) {
  const char* ohne = "";  // no context
  return Tr(ohne, deutsch);
}

std::string Tr(const char* kontext, const char* deutsch) {
  if (zustand.aufzeichnen) zustand.aufgezeichnet.emplace(kontext, deutsch);
  // German needs no look-up, unless a test is watching.
  if (zustand.kennung == Kennung::De && !zustand.aufzeichnen) return deutsch;
  // While recording, German texts are looked up too, so that missing entries are collected; the
  // German is still what is returned.
  const katalog::Eintrag* e = katalog::Finde(kontext, deutsch);
  if (!e) {
    zustand.fehlende.emplace(kontext, deutsch);
    return deutsch;
  }
  if (zustand.kennung != Kennung::En) return deutsch;
  // Left-aligned entries and those equal in both languages get no origin. If two German texts
  // share one English, the last one used wins.
  if (!e->links && std::strcmp(e->englisch, e->deutsch) != 0)
    zustand.herkunft[e->englisch] = e->deutsch;
  return e->englisch;
}

// Works whatever language is set, finds entries without context only and does not note missing
// ones.
std::string Englisch(const char* deutsch) {
  const katalog::Eintrag* e = katalog::Finde("", deutsch);
  return e != nullptr ? e->englisch : deutsch;
}

const char* Herkunft(std::string_view uebersetzt) {
  if (zustand.kennung != Kennung::En) return nullptr;
  // Newest first, so a repeated text gives its latest German. The pointer leads into the stored
  // pair and dies when that is dropped.
  for (auto it = zustand.gefuellt.rbegin(); it != zustand.gefuellt.rend(); ++it)
    if (it->first == uebersetzt) return it->second.c_str();
  const auto it = zustand.herkunft.find(uebersetzt);
  return it == zustand.herkunft.end() ? nullptr : it->second;
}

std::string Einsetzen(std::string_view muster, std::initializer_list<std::string_view> werte) {
  return text::FillIn(muster, werte);
}

std::string Trf(const char* deutsch, std::initializer_list<std::string_view> werte) {
  std::string text = Einsetzen(Tr(deutsch), werte);
  // A pattern without an origin gets none for its filled text either.
  if (zustand.kennung == Kennung::En && Herkunft(Tr(deutsch)) != nullptr) {
    auto& g = zustand.gefuellt;
    // The 65th text pushes out the oldest.
    if (g.size() == MaxGefuellt) g.pop_front();
    g.emplace_back(text, Einsetzen(deutsch, werte));
  }
  return text;
}

void Aufzeichnen(bool an) { zustand.aufzeichnen = an; }
const std::set<Schluessel>& Aufgezeichnet() { return zustand.aufgezeichnet; }
const std::set<Schluessel>& Fehlende() { return zustand.fehlende; }

// Returns to German and forgets records and origins; the sorted index is kept apart and survives.
void Zuruecksetzen() { zustand = Zustand{}; }

}  // namespace Sprache
