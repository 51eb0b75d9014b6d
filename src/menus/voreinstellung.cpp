// Presets from the command line or the page's address: the speed level and
// the chosen values of a selection menu, as the user reads them on screen.
#include <cctype>

#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

// A column's name as the user reads it beside the values, which stay as the
// command line takes them.
std::string Name(const char* deutsch) { return Sprache::Tr("Auswahl", deutsch); }

// One value column of a selection menu: its items von.. in screen order,
// and the value each one shows.
using Spalte = Auswahlspalte;

struct Menue_Werte {
  int16_t k;
  std::vector<Spalte> spalten;
};

const std::vector<Menue_Werte>& Tabelle() {
  static const std::vector<Menue_Werte> t = {
      {2,
       {{Sprache::TrNoop("Auswahl", "Geschwindigkeit"),
         6,
         {"300", "600", "1200", "2400", "4800", "9600"}},
        {Sprache::TrNoop("Auswahl", "Parität"), 12, {"even", "odd", "no"}},
        {Sprache::TrNoop("Auswahl", "Datenbits"), 15, {"6", "7", "8"}},
        {Sprache::TrNoop("Auswahl", "Stoppbits"), 18, {"1", "2"}}}},
      {3,
       {{Sprache::TrNoop("Auswahl", "Taktdifferenz in %"),
         2,
         {"5", "10", "15", "20", "25", "30", "35", "40", "-5", "-10", "-15", "-20", "-25", "-30",
          "-35", "-40"}}}},
      {4, {{Sprache::TrNoop("Auswahl", "Nachrichten"), 2, {"1", "2", "3", "4"}}}},
      {5,
       {{Sprache::TrNoop("Auswahl", "Sender 1"), 8, {"1", "2", "3", "4"}},
        {Sprache::TrNoop("Auswahl", "Empfänger 1"), 12, {"1", "2", "3", "4"}},
        {Sprache::TrNoop("Auswahl", "Pakete 1"), 16, {"1", "2", "3", "4", "5"}},
        {Sprache::TrNoop("Auswahl", "Sender 2"), 21, {"1", "2", "3", "4", "keiner"}},
        {Sprache::TrNoop("Auswahl", "Empfänger 2"), 26, {"1", "2", "3", "4"}},
        {Sprache::TrNoop("Auswahl", "Pakete 2"), 30, {"1", "2", "3", "4", "5"}}}},
      {6, {{Sprache::TrNoop("Auswahl", "Verkehr"), 2, {"niedrig", "mittel", "hoch"}}}},
      {7,
       {{Sprache::TrNoop("Auswahl", "Abtastungen"),
         2,
         {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "60"}}}},
      {9,
       {{Sprache::TrNoop("Auswahl", "gespeicherte Werte"), 14, {"ja", "nein"}},
        {Sprache::TrNoop("Auswahl", "Datei"),
         2,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}}}},
  };
  return t;
}

const Menue_Werte* Finde(int16_t k) {
  for (const Menue_Werte& m : Tabelle())
    if (m.k == k) return &m;
  return nullptr;
}

std::string Klein(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Werte_Text(const Spalte& s) {
  std::string t;
  for (const char* w : s.werte) t += std::string(t.empty() ? "" : "|") + w;
  return t;
}

}  // namespace

const std::vector<Auswahlspalte>& Auswahl_Spalten(int16_t k) {
  static const std::vector<Auswahlspalte> keine;
  const Menue_Werte* m = Finde(k);
  return m != nullptr ? m->spalten : keine;
}

std::string Auswahl_Reihenfolge(int16_t k) {
  const Menue_Werte* m = Finde(k);
  if (m == nullptr) return "";
  std::string t;
  for (const Spalte& s : m->spalten)
    t += std::string(t.empty() ? "" : ", ") + Name(s.name) + " (" + Werte_Text(s) + ")";
  return t;
}

bool Lies_Auswahl(int16_t k, const std::string& text, std::vector<int16_t>& punkte,
                  std::string& fehler) {
  punkte.clear();
  const Menue_Werte* m = Finde(k);
  if (m == nullptr) {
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
  if (teile.size() > m->spalten.size()) {
    fehler = Sprache::Trf("erwartet höchstens %1 Werte, nicht %2",
                          {std::to_string(m->spalten.size()), std::to_string(teile.size())});
    return false;
  }
  for (size_t j = 0; j < teile.size(); ++j) {
    const Spalte& s = m->spalten[j];
    const std::string wert = Klein(teile[j]);
    int16_t punkt = 0;
    for (size_t i = 0; i < s.werte.size(); ++i)
      if (wert == s.werte[i]) punkt = static_cast<int16_t>(s.von + static_cast<int16_t>(i));
    if (punkt == 0) {
      fehler = Sprache::Trf("%1 erwartet einen der Werte %2, nicht '%3'",
                            {Name(s.name), Werte_Text(s), teile[j].substr(0, 40)});
      return false;
    }
    punkte.push_back(punkt);
  }
  return true;
}

void Setze_Auswahl(int16_t k, const std::vector<int16_t>& punkte) {
  const Menue_Werte* m = Finde(k);
  if (m == nullptr) return;
  for (size_t j = 0; j < m->spalten.size(); ++j) {
    const Spalte& s = m->spalten[j];
    const int16_t bis = static_cast<int16_t>(s.von + static_cast<int16_t>(s.werte.size()) - 1);
    int16_t gewaehlt = 0;
    for (Menuepunkt* p = zustand.arbeitsliste.get(); p != nullptr; p = p->next.get()) {
      if (p->nr < s.von || p->nr > bis) continue;
      if (j < punkte.size()) p->markiert = p->nr == punkte[j];
      if (p->markiert) gewaehlt = p->nr;
    }
    // The slots as a confirmed menu leaves them.
    zustand.parameter[j] = gewaehlt;
  }
}

std::string Auswahl_Text(int16_t k) {
  const Menue_Werte* m = Finde(k);
  if (m == nullptr) return "";
  std::string t;
  for (size_t j = 0; j < m->spalten.size(); ++j) {
    const Spalte& s = m->spalten[j];
    const int i = zustand.parameter[j] - s.von;
    if (i < 0 || i >= static_cast<int>(s.werte.size())) return "";
    t += std::string(j == 0 ? "" : ",") + s.werte[static_cast<size_t>(i)];
  }
  return t;
}

void Setze_Tempo(int16_t stufe) {
  if (stufe < 2 || stufe > 11) return;
  Vgeschw::zustand.stufe = stufe;
  for (Menuepunkt* p = zustand.tempoliste.get(); p != nullptr; p = p->next.get())
    if (p->nr >= 2 && p->nr <= 11) p->markiert = p->nr == stufe;
}

}  // namespace Menue
