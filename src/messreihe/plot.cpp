// The plot of a series, drawn through the diagrams' drawing interface (the
// SVG writer for the file, the raster for the window): one panel per
// quantity against the swept setting, every run a point, mean and spread per
// value, and the model's rule as a line where it holds exactly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "diagramme/diagramm.h"
#include "messreihe/messreihe.h"
#include "shell/visualisations.h"
#include "sprache/sprache.h"

namespace Messreihe {

namespace {

using Diagramme::Ausrichtung;
using Diagramme::Element;
using Diagramme::Form;
using Diagramme::Pixel;
using Diagramme::Zeichner;

// The program's colours.
constexpr uint8_t Schwarz = 0, Grau = 7, Dunkelgrau = 8, Hellcyan = 11, Hellrot = 12, Gelb = 14,
                  Weiss = 15;
constexpr int Zeichen = 8;  // pixels of a character of the 8 x 8 font
// Pixels of a line of text: the raster's font is 8 high, the SVG's text a
// little taller.
int Zeile = 11;

// The kinds of what is drawn, as the SVG marks them.
Element Art(const char* art, Form form) {
  Element e;
  e.art = art;
  e.form = form;
  return e;
}
const Element kLauf = Art("lauf", Form::Marke);
const Element kMittel = Art("mittel", Form::Strecke);
const Element kStreuung = Art("streuung", Form::Strecke);
const Element kRegel = Art("regel", Form::Kurve);

std::string Zahltext(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.4g", v);
  return t;
}

int Breite(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n * Zeichen;
}

// Cuts text into lines of at most breite pixels, at blanks where it can.
std::vector<std::string> Umbrechen(const std::string& text, int breite) {
  std::vector<std::string> zeilen;
  std::string zeile, wort;
  auto wortDazu = [&] {
    if (wort.empty()) return;
    const std::string mit = zeile.empty() ? wort : zeile + " " + wort;
    if (!zeile.empty() && Breite(mit) > breite) {
      zeilen.push_back(zeile);
      zeile = wort;
    } else {
      zeile = mit;
    }
    wort.clear();
  };
  for (char c : text) {
    if (c == ' ')
      wortDazu();
    else
      wort += c;
  }
  wortDazu();
  if (!zeile.empty()) zeilen.push_back(zeile);
  return zeilen;
}

// One value of the setting: where it stands and what its runs measured.
struct Spalte {
  std::string text;
  std::vector<std::pair<double, uint32_t>> punkte;  // value and seed of every run
  double mittel = NAN, streuung = NAN, regel = NAN;
};

// The columns of one quantity in the order they are drawn: by number where
// every value is one, else as the menu lists them. A series over seeds alone
// has one column per seed and one mean over all.
struct Feld {
  size_t groesse = 0;
  std::vector<Spalte> spalten;
  bool nurSamen = false;
  double mittel = NAN, streuung = NAN;  // over all runs (seeds alone)
  double unten = 0, oben = 1;
};

void Statistik(const std::vector<double>& v, double& mittel, double& streuung) {
  mittel = streuung = NAN;
  if (v.empty()) return;
  double s = 0;
  for (double d : v) s += d;
  mittel = s / static_cast<double>(v.size());
  if (v.size() < 2) {
    streuung = 0;
    return;
  }
  double q = 0;
  for (double d : v) q += (d - mittel) * (d - mittel);
  streuung = std::sqrt(q / static_cast<double>(v.size() - 1));
}

bool AlleZahlen(const std::vector<std::string>& werte) {
  for (const std::string& w : werte) {
    char* ende = nullptr;
    std::strtod(w.c_str(), &ende);
    if (w.empty() || *ende != '\0') return false;
  }
  return true;
}

// A scale of round steps over unten..oben.
double Schrittweite(double spanne) {
  const double roh = spanne / 4;
  const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (f * zehner >= roh) return f * zehner;
  return 10 * zehner;
}

Feld Aufbauen(const Reihe& r, size_t g) {
  Feld f;
  f.groesse = g;
  const std::vector<std::string> werte = Werte(r.auftrag);
  f.nurSamen = r.auftrag.variiere == 0;
  if (f.nurSamen) {
    std::vector<double> alle;
    for (int k = 1; k <= r.auftrag.laeufe; ++k) f.spalten.emplace_back().text = std::to_string(k);
    for (size_t i = 0; i < r.laeufe.size() && i < r.ergebnisse.size(); ++i) {
      const Ergebnis& e = r.ergebnisse[i];
      if (!e.ok || g >= e.werte.size() || std::isnan(e.werte[g])) continue;
      const size_t s = r.laeufe[i].samen - 1;
      if (s < f.spalten.size()) f.spalten[s].punkte.push_back({e.werte[g], r.laeufe[i].samen});
      alle.push_back(e.werte[g]);
    }
    Statistik(alle, f.mittel, f.streuung);
  } else {
    for (const std::string& w : werte) f.spalten.emplace_back().text = w;
    for (size_t i = 0; i < r.laeufe.size() && i < r.ergebnisse.size(); ++i) {
      const Ergebnis& e = r.ergebnisse[i];
      Spalte& s = f.spalten[r.laeufe[i].wert];
      if (!e.ok) continue;
      if (g < e.regeln.size() && !std::isnan(e.regeln[g])) s.regel = e.regeln[g];
      if (g < e.werte.size() && !std::isnan(e.werte[g]))
        s.punkte.push_back({e.werte[g], r.laeufe[i].samen});
    }
    for (Spalte& s : f.spalten) {
      std::vector<double> v;
      for (const auto& p : s.punkte) v.push_back(p.first);
      Statistik(v, s.mittel, s.streuung);
    }
    if (AlleZahlen(werte))
      std::stable_sort(f.spalten.begin(), f.spalten.end(), [](const Spalte& a, const Spalte& b) {
        return std::strtod(a.text.c_str(), nullptr) < std::strtod(b.text.c_str(), nullptr);
      });
  }
  // The scale holds every point, every mean with its spread and the rule.
  double lo = INFINITY, hi = -INFINITY;
  auto dazu = [&](double v) {
    if (std::isnan(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  for (const Spalte& s : f.spalten) {
    for (const auto& p : s.punkte) dazu(p.first);
    if (!std::isnan(s.streuung)) {
      dazu(s.mittel - s.streuung);
      dazu(s.mittel + s.streuung);
    }
    dazu(s.regel);
  }
  if (!std::isnan(f.streuung)) {
    dazu(f.mittel - f.streuung);
    dazu(f.mittel + f.streuung);
  }
  if (lo > hi) lo = 0, hi = 1;
  if (lo >= 0 && lo <= 0.5 * hi) lo = 0;  // from zero, unless that squeezes everything
  if (hi - lo < 1e-9) {
    const double rand = std::max(1.0, std::abs(hi) * 0.1);
    lo -= rand;
    hi += rand;
  }
  const double schritt = Schrittweite(hi - lo);
  f.unten = std::floor(lo / schritt + 1e-9) * schritt;
  f.oben = std::ceil(hi / schritt - 1e-9) * schritt;
  if (f.oben <= f.unten) f.oben = f.unten + schritt;
  return f;
}

// What follows belongs to e (the SVG's group of one kind).
void Gruppe(Zeichner& z, const Element* e) {
  z.Gruppe(nullptr, 0, 0);
  if (e != nullptr) z.Gruppe(e, 0, 0);
}

// One panel at (x, y), breite x hoehe pixels.
void Tafel(const Reihe& r, const Feld& f, Zeichner& z, int x0, int y0, int breite, int hoehe) {
  const Groesse& g = Groessen(r.auftrag.item)[f.groesse];
  const std::string titel = Sprache::Tr(g.name) + " (" + Sprache::Tr(g.einheit) + ")";
  std::vector<std::string> regel;
  if (g.regel != nullptr)
    regel = Umbrechen(Sprache::Tr("Regel des Modells:") + " " + Sprache::Tr(g.regel),
                      breite - 2 * Zeichen);
  if (regel.size() > 3) regel.resize(3);

  // The scale's labels decide the room on the left.
  const double schritt = Schrittweite(f.oben - f.unten);
  std::vector<std::pair<double, std::string>> marken;
  for (double v = f.unten; v <= f.oben + schritt * 1e-6; v += schritt)
    marken.push_back({v, Zahltext(std::abs(v) < schritt * 1e-6 ? 0 : v)});
  int links = 0;
  for (const auto& m : marken) links = std::max(links, Breite(m.second));
  links += Zeichen + 6;
  const int ax = x0 + links, aw = breite - links - Zeichen;
  const int ay = y0 + Zeile + 6;
  const int ah = hoehe - (Zeile + 6) - 2 * Zeile - 6 - Zeile * static_cast<int>(regel.size());
  if (aw < 20 || ah < 20) return;
  auto Y = [&](double v) {
    return ay + ah - static_cast<int>(std::lround((v - f.unten) / (f.oben - f.unten) * ah));
  };
  const size_t n = f.spalten.size();
  const double sw = static_cast<double>(aw) / static_cast<double>(std::max<size_t>(n, 1));
  auto X = [&](size_t i) { return ax + static_cast<int>(std::lround((i + 0.5) * sw)); };

  z.Gruppe(nullptr, 0, 0);
  z.Schrift(x0 + Zeichen, y0, titel, Gelb, Ausrichtung::Links, 1);
  z.Rechteck(ax, ay, ax + aw, ay + ah, Dunkelgrau, Diagramme::Rahmen);
  for (const auto& m : marken) {
    const int y = Y(m.first);
    z.Linie(ax - 3, y, ax, y, Grau, 0);
    if (y > ay && y < ay + ah)
      z.Linie(ax + 1, y, ax + aw - 1, y, Dunkelgrau, Diagramme::Gestrichelt);
    z.Schrift(ax - 5, y - 4, m.second, Weiss, Ausrichtung::Rechts, 1);
  }
  // Value labels, as many as fit side by side.
  int breitester = Zeichen;
  for (const Spalte& s : f.spalten) breitester = std::max(breitester, Breite(s.text));
  const size_t jede =
      std::max<size_t>(1, static_cast<size_t>(std::ceil((breitester + Zeichen) / sw)));
  for (size_t i = 0; i < n; ++i) {
    z.Linie(X(i), ay + ah, X(i), ay + ah + 3, Grau, 0);
    if (i % jede == 0)
      z.Schrift(X(i), ay + ah + 5, f.spalten[i].text, Weiss, Ausrichtung::Mitte, 1);
  }
  const std::string achse = f.nurSamen
                                ? Sprache::Tr("Seed")
                                : Sprache::Tr("Auswahl", Einstellungsname(r.auftrag).c_str());
  z.Schrift(ax + aw / 2, ay + ah + 5 + Zeile, achse, Grau, Ausrichtung::Mitte, 1);
  for (size_t i = 0; i < regel.size(); ++i)
    z.Schrift(x0 + Zeichen, ay + ah + 5 + Zeile * static_cast<int>(2 + i), regel[i], Hellrot,
              Ausrichtung::Links, 1);

  // The rule under the points: a line through its value at every setting.
  std::vector<Pixel> linie;
  auto RegelZiehen = [&] {
    if (linie.size() == 1) linie.push_back({linie[0].x + 1, linie[0].y});
    if (linie.size() >= 2) {
      Gruppe(z, &kRegel);
      z.Linienzug(linie, Hellrot, false);
    }
    linie.clear();
  };
  for (size_t i = 0; i < n; ++i) {
    if (std::isnan(f.spalten[i].regel)) {
      RegelZiehen();
      continue;
    }
    const int y = Y(f.spalten[i].regel);
    const int halb = std::max(2, static_cast<int>(sw * 0.4));
    // Between settings the rule says nothing: level over each value, joined.
    linie.push_back({X(i) - halb, y});
    linie.push_back({X(i) + halb, y});
  }
  RegelZiehen();

  // Mean and spread (one standard deviation either way) per value.
  auto MittelZeichnen = [&](int xa, int xb, int xm, double mittel, double streuung) {
    if (std::isnan(mittel)) return;
    Gruppe(z, &kMittel);
    z.Linie(xa, Y(mittel), xb, Y(mittel), Gelb, Diagramme::Dick);
    if (std::isnan(streuung) || streuung <= 0) return;
    Gruppe(z, &kStreuung);
    const int o = Y(mittel + streuung), u = Y(mittel - streuung);
    z.Linie(xm, o, xm, u, Gelb, 0);
    z.Linie(xm - 3, o, xm + 3, o, Gelb, 0);
    z.Linie(xm - 3, u, xm + 3, u, Gelb, 0);
  };
  if (f.nurSamen) {
    MittelZeichnen(ax + 1, ax + aw - 1, ax + aw - 6, f.mittel, f.streuung);
  } else {
    const int halb = std::max(3, static_cast<int>(sw * 0.35));
    for (size_t i = 0; i < n; ++i)
      MittelZeichnen(X(i) - halb, X(i) + halb, X(i) + halb, f.spalten[i].mittel,
                     f.spalten[i].streuung);
  }
  // Every run a point, spread a little across its value by its seed.
  const int laeufe = std::max(1, r.auftrag.laeufe);
  const double versatz = f.nurSamen ? 0 : std::min(3.0, sw * 0.6 / laeufe);
  for (size_t i = 0; i < n; ++i) {
    for (const auto& [wert, samen] : f.spalten[i].punkte) {
      const int x = X(i) + static_cast<int>(std::lround(
                               (static_cast<double>(samen) - 1 - (laeufe - 1) / 2.0) * versatz));
      const int y = Y(wert);
      Gruppe(z, &kLauf);
      z.Linienzug({{x, y - 3}, {x + 3, y}, {x, y + 3}, {x - 3, y}}, Hellcyan, true);
    }
  }
  z.Gruppe(nullptr, 0, 0);
}

std::string Titel(const Reihe& r) {
  const shell::Visualisation* v = shell::FindVisualisation(r.auftrag.item);
  return Sprache::Trf("Messreihe: %1", {v != nullptr ? Sprache::Tr(v->name) : std::string()});
}

// What was swept, how often and how long.
std::string Untertitel(const Reihe& r) {
  const Auftrag& a = r.auftrag;
  const std::string wie = a.schritte == 0
                              ? Sprache::Tr("bis zum Ende der Messung")
                              : Sprache::Trf("je %1 Schritte", {std::to_string(a.schritte)});
  if (a.variiere == 0)
    return Sprache::Trf("%1 Läufe (Seeds 1..%1) · %2", {std::to_string(a.laeufe), wie});
  return Sprache::Trf(
      "%1 · %2 Läufe je Wert (Seeds 1..%2) · %3",
      {Sprache::Tr("Auswahl", Einstellungsname(a).c_str()), std::to_string(a.laeufe), wie});
}

// The settings the runs had, the swept one by its name; "" when there is
// no other.
std::string Einstellungen(const Reihe& r) {
  for (const Ergebnis& e : r.ergebnisse) {
    if (!e.ok || e.auswahl.empty()) continue;
    std::vector<std::string> teile;
    size_t a = 0;
    for (size_t k = e.auswahl.find(',');; k = e.auswahl.find(',', a)) {
      teile.push_back(e.auswahl.substr(a, k == std::string::npos ? k : k - a));
      if (k == std::string::npos) break;
      a = k + 1;
    }
    if (teile.size() < 2) return "";
    const size_t v = static_cast<size_t>(r.auftrag.variiere);
    if (v >= 1 && v <= teile.size())
      teile[v - 1] = "[" + Sprache::Tr("Auswahl", Einstellungsname(r.auftrag).c_str()) + "]";
    std::string t;
    for (const std::string& teil : teile) t += (t.empty() ? "" : ",") + teil;
    return Sprache::Trf("Einstellungen: %1", {t});
  }
  return "";
}

}  // namespace

void Zeichnen(const Reihe& r, Zeichner& z, int breite, int hoehe, int zeilenhoehe) {
  Zeile = zeilenhoehe;
  z.Beginn(breite, hoehe, Schwarz);
  z.Gruppe(nullptr, 0, 0);
  const auto groessen = Groessen(r.auftrag.item);
  // Head: title, what was swept, the settings and the command line.
  int y = 6;
  z.Schrift(Zeichen, y, Titel(r), Gelb, Ausrichtung::Links, breite >= 800 ? 2 : 1);
  y += breite >= 800 ? 2 * Zeile + 4 : Zeile + 2;
  for (const std::string& zeile : Umbrechen(Untertitel(r), breite - 2 * Zeichen)) {
    z.Schrift(Zeichen, y, zeile, Weiss, Ausrichtung::Links, 1);
    y += Zeile;
  }
  const std::string einstellungen = Einstellungen(r);
  const std::string befehl = Befehlszeile(r.auftrag);
  for (const std::string& zeile : Umbrechen(
           (einstellungen.empty() ? "" : einstellungen + " · ") + befehl, breite - 2 * Zeichen)) {
    z.Schrift(Zeichen, y, zeile, Grau, Ausrichtung::Links, 1);
    y += Zeile;
  }
  y += 4;
  // Foot: the legend, and what the letters of the rules stand for.
  std::vector<std::string> fuss =
      Umbrechen(Sprache::Tr("Raute: ein Lauf · gelber Strich: Mittelwert, senkrecht: ± eine "
                            "Standardabweichung · rot: Regel des Modells"),
                breite - 2 * Zeichen);
  if (const char* zeichen = Zeichenerklaerung(r.auftrag.item)) {
    for (const std::string& zeile : Umbrechen(Sprache::Tr(zeichen), breite - 2 * Zeichen))
      fuss.push_back(zeile);
  }
  const int fussHoehe = Zeile * static_cast<int>(fuss.size()) + 6;
  // The panels in a grid, two side by side where there is room.
  const size_t n = groessen.size();
  const int spalten = n > 1 && breite >= 560 ? 2 : 1;
  const int zeilen = static_cast<int>((n + static_cast<size_t>(spalten) - 1) / spalten);
  const int tw = breite / spalten;
  const int th = zeilen > 0 ? (hoehe - y - fussHoehe) / zeilen : 0;
  for (size_t g = 0; g < n; ++g) {
    const int sx = static_cast<int>(g % static_cast<size_t>(spalten));
    const int sy = static_cast<int>(g / static_cast<size_t>(spalten));
    Tafel(r, Aufbauen(r, g), z, sx * tw, y + sy * th, tw, th - 4);
  }
  int fy = hoehe - fussHoehe + 4;
  for (const std::string& zeile : fuss) {
    z.Schrift(Zeichen, fy, zeile, Grau, Ausrichtung::Links, 1);
    fy += Zeile;
  }
  z.Ende();
}

std::string Svg(const Reihe& r) {
  const size_t n = Groessen(r.auftrag.item).size();
  const int zeilen = static_cast<int>((n + 1) / 2);
  return Diagramme::SvgVon(
      [&](Zeichner& z) { Zeichnen(r, z, 960, 140 + 320 * std::max(1, zeilen) + 60, 15); }, Titel(r),
      Untertitel(r) + " | " + Befehlszeile(r.auftrag),
      " data-item=\"" + std::to_string(r.auftrag.item) + "\" data-laeufe=\"" +
          std::to_string(r.laeufe.size()) + "\"");
}

}  // namespace Messreihe
