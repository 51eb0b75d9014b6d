// Presets from the command line or the page's address: the speed level and
// the chosen values of a selection menu, as the user reads them on screen.
#include <algorithm>
#include <cctype>
#include <map>

#include "menus/menue.h"
#include "menus/zeilen.h"
#include "pacing/vgeschw.h"
#include "platform/text/text.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

// A column's name as the user reads it beside its values.
std::string Name(const char* deutsch) { return Sprache::Tr("Auswahl", deutsch); }

using intern::Gruppe;

// The value columns of menu k: its groups that take a word of --auswahl, in
// the order of their slots.
std::vector<const Gruppe*> Spalten(int16_t k) {
  std::vector<const Gruppe*> s;
  const intern::Auswahlzeile* z = intern::Zeile(k);
  if (z == nullptr) return s;
  for (const Gruppe& g : z->gruppen)
    if (g.slot != 0 && g.wahl.name != nullptr) s.push_back(&g);
  std::sort(s.begin(), s.end(), [](const Gruppe* a, const Gruppe* b) { return a->slot < b->slot; });
  return s;
}

// Only the typed text is lowered, so the values in the table must be in lower case to match. The
// cast keeps bytes above 127 from reaching tolower as negative numbers, which is undefined.
std::string Klein(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Englisch() { return Sprache::Aktuell() == Sprache::Kennung::En; }

// The values in the current language, as --help and the errors show them.
std::string Werte_Text(const Gruppe& g) {
  std::string t;
  for (size_t i = 0; i < g.wahl.werte.size(); ++i)
    t += std::string(t.empty() ? "" : "|") + g.wahl.Wort(i, Englisch());
  return t;
}

}  // namespace

const std::vector<Auswahlspalte>& Auswahl_Spalten(int16_t k) {
  // Made once per menu from its row, which never changes.
  static std::map<int16_t, std::vector<Auswahlspalte>> spalten;
  auto [s, neu] = spalten.try_emplace(k);
  if (neu)
    for (const Gruppe* g : Spalten(k))
      s->second.push_back(
          {g->wahl.name, g->punkte.von, {g->wahl.werte.begin(), g->wahl.werte.end()}});
  return s->second;
}

std::string Auswahl_Reihenfolge(int16_t k) {
  std::string t;
  for (const Gruppe* g : Spalten(k))
    t += std::string(t.empty() ? "" : ", ") + Name(g->wahl.name) + " (" + Werte_Text(*g) + ")";
  return t;
}

bool Lies_Auswahl(int16_t k, const std::string& text, std::vector<int16_t>& punkte,
                  std::string& fehler) {
  punkte.clear();
  const std::vector<const Gruppe*> spalten = Spalten(k);
  if (spalten.empty()) {
    fehler = Sprache::Tr("hat kein Auswahlmenü");
    return false;
  }
  std::vector<std::string> teile;
  size_t anfang = 0;
  for (;;) {
    size_t komma = text.find(',', anfang);
    teile.push_back(text.substr(anfang, komma == std::string::npos ? komma : komma - anfang));
    if (komma == std::string::npos) break;
    anfang = komma + 1;
  }
  if (teile.size() > spalten.size()) {
    fehler = Sprache::Trf("erwartet höchstens %1 Werte, nicht %2",
                          {std::to_string(spalten.size()), std::to_string(teile.size())});
    return false;
  }
  for (size_t j = 0; j < teile.size(); ++j) {
    const Gruppe& g = *spalten[j];
    const std::string wert = Klein(teile[j]);
    int16_t punkt = 0;
    // The German or the English word, whatever the language.
    for (size_t i = 0; i < g.wahl.werte.size(); ++i)
      if (wert == g.wahl.Wort(i, false) || wert == g.wahl.Wort(i, true))
        punkt = g.punkte.Punkt(static_cast<int>(i));
    if (punkt == 0) {
      fehler = Sprache::Trf("%1 erwartet einen der Werte %2, nicht %3",
                            {Name(g.wahl.name), Werte_Text(g), text::Quote(teile[j])});
      return false;
    }
    punkte.push_back(punkt);
  }
  return true;
}

void Setze_Auswahl(int16_t k, const std::vector<int16_t>& punkte) {
  const std::vector<const Gruppe*> spalten = Spalten(k);
  for (size_t j = 0; j < spalten.size(); ++j) {
    const Gruppe& g = *spalten[j];
    int16_t gewaehlt = 0;
    for (Menuepunkt* p = zustand.arbeitsliste.get(); p != nullptr; p = p->next.get()) {
      if (!g.punkte.Enthaelt(p->nr)) continue;
      if (j < punkte.size()) p->markiert = p->nr == punkte[j];
      if (p->markiert) gewaehlt = p->nr;
    }
    // The slots as a confirmed menu leaves them.
    zustand.parameter[g.slot - 1] = gewaehlt;
  }
  Merke_Zuletzt(k);
}

std::string Auswahl_Text(int16_t k) {
  std::string t;
  const std::vector<const Gruppe*> spalten = Spalten(k);
  for (size_t j = 0; j < spalten.size(); ++j) {
    const Gruppe& g = *spalten[j];
    const int i = g.punkte.Index(zustand.parameter[g.slot - 1]);
    if (i < 0 || i >= static_cast<int>(g.wahl.werte.size())) return "";
    // German, whatever the language: links keep working in both.
    t += std::string(j == 0 ? "" : ",") + g.wahl.werte[static_cast<size_t>(i)];
  }
  return t;
}

void Setze_Tempo(int16_t stufe) {
  if (!Tempo::Stufen.Enthaelt(stufe)) return;
  Vgeschw::zustand.stufe = stufe;
  for (Menuepunkt* p = zustand.tempoliste.get(); p != nullptr; p = p->next.get())
    if (Tempo::Stufen.Enthaelt(p->nr)) p->markiert = p->nr == stufe;
}

}  // namespace Menue
