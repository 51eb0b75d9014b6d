// Laying a figure out: the one mapping from steps and lanes to pixels, the
// one drawing of it through a Zeichner, and what lies under a pixel.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "diagramme/bauen.h"
#include "platform/fonts/fonts.h"

namespace Diagramme {

namespace {

constexpr int kZeichen = 8;           // the cell font's width and height
constexpr int kRand = 8;              // around everything
constexpr int kZeitLaengeMax = 4000;  // a whole run's file along its time axis
constexpr int kNamenMax = 16;         // characters of a lane's name shown

int Breite(const std::string& s) { return static_cast<int>(fonts::CharCount(s)) * kZeichen; }

// The time of the cursor in lane y's own time (rows count from their start).
double CursorZeit(const Figur& f, double y) {
  const double c = static_cast<double>(f.cursor);
  if (f.basis.empty()) return c;
  const size_t z = std::min(static_cast<size_t>(std::max(0.0, y)), f.basis.size() - 1);
  return c - static_cast<double>(f.basis[z]);
}

// The element as it stands at the cursor: open ones reach it, later ones
// are not there yet. False when nothing of it is to be drawn.
bool AmCursor(const Figur& f, const Element& e, double& t1, double& t2, double& y2, uint64_t& bis) {
  const double jetzt = CursorZeit(f, e.y1) + 1;
  t1 = e.t1;
  t2 = e.t2;
  y2 = e.y2;
  bis = e.bis;
  if (t1 > jetzt) return false;
  if (e.offen) {
    t2 = std::max(t1, jetzt);
    bis = std::max(e.schritt, f.cursor);
  } else if (t2 > jetzt && e.form != Form::Strecke) {
    t2 = jetzt;
  } else if (t2 > jetzt) {
    y2 = e.y1 + (e.y2 - e.y1) * (jetzt - t1) / (t2 - t1);
    t2 = jetzt;
  }
  return true;
}

// The time the figure covers: up to the cursor in a panel; in a file up to
// a little after the last event, so a run that went on idle for long does
// not squeeze its figure into a corner.
void Ausdehnung(const Figur& f, bool bisCursor, double& tMin, double& tMax, double& yMin,
                double& yMax) {
  tMin = f.basis.empty() ? 1 : 0;
  tMax = tMin + 1;
  f.Jedes([&](const Element& e) {
    double t1, t2, y2;
    uint64_t bis;
    if (!AmCursor(f, e, t1, t2, y2, bis)) return;
    tMin = std::min(tMin, t1);
    tMax = std::max(tMax, e.offen ? t1 : std::max(t1, t2));
  });
  if (f.basis.empty()) {
    const double letzter = static_cast<double>(f.letzter) + 1;
    const double cursor = static_cast<double>(f.cursor) + 1;
    tMax = bisCursor ? std::max(tMax, cursor)
                     : std::min(cursor, std::max(tMax, letzter) + std::max(20.0, 0.05 * letzter));
  }
  yMin = 0;
  yMax = 1;
  for (const Bahn& b : f.bahnen) {
    yMin = std::min(yMin, b.von);
    yMax = std::max(yMax, b.bis);
  }
}

// Ticks along the time axis at least abstand pixels apart.
double Teilung(double proSchritt, int abstand) {
  static constexpr double kStufen[] = {1, 2, 5};
  for (double zehner = 1;; zehner *= 10)
    for (double s : kStufen)
      if (s * zehner * proSchritt >= abstand) return s * zehner;
}

// A text broken at blanks into lines of at most n characters.
void Umbrechen(const std::string& text, size_t n, std::vector<std::string>& zeilen) {
  std::string zeile;
  size_t i = 0;
  while (i <= text.size()) {
    size_t ende = text.find(' ', i);
    if (ende == std::string::npos) ende = text.size();
    const std::string wort = text.substr(i, ende - i);
    if (!zeile.empty() && fonts::CharCount(zeile) + 1 + fonts::CharCount(wort) > n) {
      zeilen.push_back(zeile);
      zeile.clear();
    }
    zeile += (zeile.empty() ? "" : " ") + wort;
    i = ende + 1;
  }
  if (!zeile.empty()) zeilen.push_back(zeile);
}

// The settings and the legend under the title, within breite pixels.
std::vector<std::string> Kopfzeilen(const Figur& f, int breite) {
  const size_t n = static_cast<size_t>(std::max(40, (breite - 2 * kRand) / kZeichen));
  std::vector<std::string> z;
  if (!f.einstellungen.empty()) Umbrechen(f.einstellungen, n, z);
  if (!f.legende.empty()) Umbrechen(f.legende, n, z);
  return z;
}

}  // namespace

Pixel Plan::Ort(double t, double y) const {
  const double a = zeitAnfang + (t - tStart) * proSchritt;
  const double b = bahnAnfang + (y - yStart) * proBahn;
  const int ia = static_cast<int>(std::lround(a)), ib = static_cast<int>(std::lround(b));
  return zeitNachUnten ? Pixel{ib, ia} : Pixel{ia, ib};
}

double Plan::Zeit(int x, int y) const {
  const int a = zeitNachUnten ? y : x;
  return tStart + (a - zeitAnfang) / proSchritt;
}

namespace {

// The layout with the title's lines broken to breite pixels.
Plan AuslegenMit(const Figur& f, const Ansicht& a, int breite) {
  Plan p;
  p.zeitNachUnten = f.zeitNachUnten;
  double tMin, tMax, yMin, yMax;
  Ausdehnung(f, (p.zeitNachUnten ? a.hoehe : a.breite) > 0, tMin, tMax, yMin, yMax);

  // Room for the title and the lines under it, broken to the figure's width
  // (at least that of the program's picture).
  const int kopfBreite =
      std::max(a.breite > 0 ? a.breite : breite, Breite(f.titel) * 2 + 2 * kRand);
  if (a.kopf)
    p.kopfHoehe =
        2 * kZeichen + 6 + static_cast<int>(Kopfzeilen(f, kopfBreite).size()) * (kZeichen + 4) + 6;
  size_t namen = 0;
  for (const Bahn& b : f.bahnen) namen = std::max(namen, fonts::CharCount(b.name));
  for (const Skala& s : f.skala) namen = std::max(namen, fonts::CharCount(s.text) + 1);
  namen = std::min<size_t>(namen, kNamenMax);
  const int namenPixel = static_cast<int>(namen) * kZeichen + kRand;

  // Across: lane names on the left (time across) or above (time downwards).
  p.proBahn = f.proBahn;
  int querVor = 0, zeitVor = 0;
  if (p.zeitNachUnten) {
    zeitVor = p.kopfHoehe + 2 * kZeichen + 10;  // the columns' names
    querVor = 8 * kZeichen + kRand;             // the step numbers and "Schritt"
  } else {
    zeitVor = namenPixel + kRand;
    querVor = p.kopfHoehe + kRand;
  }
  const int zeitNach = kRand;
  const int querNach = p.zeitNachUnten ? kRand : 3 * kZeichen + 2 * kRand;  // numbers, name

  const int zeitPlatz = (p.zeitNachUnten ? a.hoehe : a.breite);
  const int querPlatz = (p.zeitNachUnten ? a.breite : a.hoehe);

  // Along the lanes: the panel's room, or the figure's scale.
  const double spanne = std::max(1e-9, yMax - yMin);
  p.yStart = yMin;
  if (querPlatz > 0) {
    const double frei = querPlatz - querVor - querNach;
    if (!f.basis.empty()) {
      // Rows: the newest ones stay in view.
      const double sichtbar = frei / p.proBahn;
      if (sichtbar < spanne) p.yStart = yMax - sichtbar;
    } else {
      p.proBahn = std::max(8.0, std::min(p.proBahn, frei / spanne));
    }
  }
  p.bahnAnfang = querVor;
  p.bahnLaenge = querPlatz > 0 ? querPlatz - querVor - querNach
                               : static_cast<int>(std::lround(spanne * p.proBahn));

  // Along the time: the view's scale, or the whole run within a length.
  p.proSchritt = a.proSchritt > 0 ? a.proSchritt : f.proSchritt;
  p.zeitAnfang = zeitVor;
  const double dauer = std::max(1.0, tMax - tMin);
  if (zeitPlatz > 0) {
    p.zeitLaenge = std::max(1, zeitPlatz - zeitVor - zeitNach);
    const double sichtbar = p.zeitLaenge / p.proSchritt;
    p.tStart = a.start >= 0 ? a.start : std::max(tMin, tMax - sichtbar);
  } else {
    p.proSchritt = std::min(p.proSchritt, kZeitLaengeMax / dauer);
    p.zeitLaenge = static_cast<int>(std::ceil(dauer * p.proSchritt));
    p.tStart = tMin;
  }
  p.tEnde = p.tStart + p.zeitLaenge / p.proSchritt;

  const int zeitGesamt = zeitVor + p.zeitLaenge + zeitNach;
  const int querGesamt = querVor + p.bahnLaenge + querNach;
  p.breite = p.zeitNachUnten ? querGesamt : zeitGesamt;
  p.hoehe = p.zeitNachUnten ? zeitGesamt : querGesamt;
  if (a.breite > 0) p.breite = a.breite;
  if (a.hoehe > 0) p.hoehe = a.hoehe;
  // The title and its lines must fit across.
  if (a.breite == 0 && a.kopf) p.breite = std::max(p.breite, kopfBreite);
  p.kopfBreite = kopfBreite;
  return p;
}

}  // namespace

Plan Auslegen(const Figur& f, const Ansicht& a) {
  // At least as wide as the program's picture; a wider figure breaks its
  // title's lines at its own width.
  Plan p = AuslegenMit(f, a, 640);
  if (a.breite == 0 && a.kopf && p.breite > p.kopfBreite) p = AuslegenMit(f, a, p.breite);
  return p;
}

namespace {

// Draws the elements, merging what would fall on the same pixels: a run of
// 100,000 steps still gives a file of readable size.
class Maler {
 public:
  Maler(const Figur& f, const Plan& p, Zeichner& z) : f_(f), p_(p), z_(z) {}

  void Element(const Diagramme::Element& e) {
    double t1, t2, y2;
    uint64_t bis;
    if (!AmCursor(f_, e, t1, t2, y2, bis)) return;
    if (t2 < p_.tStart || t1 > p_.tEnde + 1) return;
    // A field's far corner across comes from its own y2 when it is drawn.
    Stueck s{&e, bis, e.anzahl, p_.Ort(t1, e.y1), p_.Ort(t2, e.form == Form::Feld ? e.y1 : y2)};
    if (e.form == Form::Kurve) {
      Zeichnen(s);
      return;
    }
    // Where steps are narrower than a pixel, the marks, bars and straight
    // lines of one kind in one lane are merged whatever their colour.
    const bool grob = p_.proSchritt < 1 && (e.form != Form::Strecke || Quer(s.a) == Quer(s.b));
    const auto schluessel =
        grob ? std::make_tuple(e.art, e.form, uint8_t{0}, uint8_t{0},
                               static_cast<int>(std::floor(e.y1)), -1)
             : std::make_tuple(e.art, e.form, e.farbe, e.stil, Quer(s.a), Quer(s.b));
    auto it = offen_.find(schluessel);
    if (it != offen_.end() && Dazu(it->second, s)) return;
    if (it != offen_.end()) {
      Zeichnen(it->second);
      it->second = s;
    } else {
      offen_.emplace(schluessel, s);
      reihe_.push_back(schluessel);
    }
  }

  void Rest() {
    for (const auto& k : reihe_) Zeichnen(offen_.at(k));
    offen_.clear();
    reihe_.clear();
  }

 private:
  struct Stueck {
    const Diagramme::Element* e;
    uint64_t bis;
    uint32_t anzahl;
    Pixel a, b;
  };
  using Schluessel = std::tuple<const char*, Form, uint8_t, uint8_t, int, int>;

  int Laengs(Pixel q) const { return p_.zeitNachUnten ? q.y : q.x; }
  int Quer(Pixel q) const { return p_.zeitNachUnten ? q.x : q.y; }

  // Whether s goes into the piece kept so far. A mark: it falls on the same
  // pixels (on a coarse scale within a mark's width). A bar or a straight
  // line: it starts before the other ends, so together they cover the same
  // pixels. A slanted line: both its ends are within a pixel of the other's.
  bool Dazu(Stueck& alt, const Stueck& s) {
    if (s.e->form == Form::Marke || s.e->form == Form::Text) {
      const int naehe = p_.proSchritt < 1 ? 4 : 1;
      if (std::abs(Laengs(s.a) - Laengs(alt.a)) > naehe) return false;
    } else if (Quer(s.a) == Quer(s.b)) {
      if (Laengs(s.a) > Laengs(alt.b) + (p_.proSchritt < 1 ? 2 : 1)) return false;
      if (Laengs(s.b) > Laengs(alt.b)) alt.b = s.b;
    } else {
      if (std::abs(Laengs(s.a) - Laengs(alt.a)) > 1 || std::abs(Laengs(s.b) - Laengs(alt.b)) > 1)
        return false;
    }
    alt.bis = std::max(alt.bis, s.bis);
    alt.anzahl += s.anzahl;
    return true;
  }

  void Zeichnen(const Stueck& s) {
    const Diagramme::Element& e = *s.e;
    z_.Gruppe(&e, s.bis, s.anzahl);
    switch (e.form) {
      case Form::Feld:
        FeldZeichnen(s);
        break;
      case Form::Strecke:
        z_.Linie(s.a.x, s.a.y, s.b.x, s.b.y, e.farbe, e.stil);
        if (e.text[0] != '\0' && s.anzahl == 1)
          z_.Schrift((s.a.x + s.b.x) / 2 + 3, (s.a.y + s.b.y) / 2 - 4, e.text, e.farbe,
                     Ausrichtung::Links, 1);
        break;
      case Form::Marke:
        MarkeZeichnen(s);
        break;
      case Form::Kurve: {
        std::vector<Pixel> q;
        for (uint32_t i = 0; i < e.punkte; ++i) {
          const Punkt& pt = f_.punkte[e.punkt + i];
          if (pt.t > CursorZeit(f_, pt.y) + 1) break;
          q.push_back(p_.Ort(pt.t, pt.y));
        }
        if (q.size() >= 2) z_.Linienzug(q, e.farbe, false);
        break;
      }
      case Form::Text:
        z_.Schrift(s.a.x, s.a.y, e.text, e.farbe, Ausrichtung::Links, 1);
        break;
    }
    z_.Gruppe(nullptr, 0, 0);
  }

  void FeldZeichnen(const Stueck& s) {
    const Diagramme::Element& e = *s.e;
    int x1 = std::min(s.a.x, s.b.x), x2 = std::max(s.a.x, s.b.x);
    int y1 = std::min(s.a.y, s.b.y), y2 = std::max(s.a.y, s.b.y);
    // Across the lanes the field has its own second corner.
    const Pixel quer = p_.Ort(e.t1, e.y2);
    if (p_.zeitNachUnten) {
      x1 = std::min(s.a.x, quer.x);
      x2 = std::max(s.a.x, quer.x);
    } else {
      y1 = std::min(s.a.y, quer.y);
      y2 = std::max(s.a.y, quer.y);
    }
    if (x2 - x1 < 1) x2 = x1 + 1;
    if (y2 - y1 < 1) y2 = y1 + 1;
    z_.Rechteck(x1, y1, x2 - 1, y2 - 1, e.farbe, e.stil);
  }

  void MarkeZeichnen(const Stueck& s) {
    const Diagramme::Element& e = *s.e;
    const int x = s.a.x, y = s.a.y, r = 3;
    switch (e.zeichen) {
      case Zeichen::Punkt:
        z_.Rechteck(x - 2, y - 2, x + 2, y + 2, e.farbe, Voll);
        break;
      case Zeichen::Kreis:
        z_.Linienzug({{x - 1, y - r},
                      {x + 1, y - r},
                      {x + r, y - 1},
                      {x + r, y + 1},
                      {x + 1, y + r},
                      {x - 1, y + r},
                      {x - r, y + 1},
                      {x - r, y - 1},
                      {x - 1, y - r}},
                     e.farbe, false);
        break;
      case Zeichen::Kreuz:
        z_.Linie(x - r, y - r, x + r, y + r, e.farbe, 0);
        z_.Linie(x - r, y + r, x + r, y - r, e.farbe, 0);
        break;
      case Zeichen::Raute:
        z_.Linienzug({{x, y - r - 1}, {x + r + 1, y}, {x, y + r + 1}, {x - r - 1, y}}, e.farbe,
                     true);
        break;
      case Zeichen::Dreieck:
        z_.Linienzug({{x - r, y + r}, {x + r, y + r}, {x, y - r}}, e.farbe, true);
        break;
      case Zeichen::Strich:
        if (p_.zeitNachUnten)
          z_.Linie(x - r, y, x + r, y, e.farbe, 0);
        else
          z_.Linie(x, y - r, x, y + r, e.farbe, 0);
        break;
      case Zeichen::Stern:
        z_.Linie(x - r - 1, y, x + r + 1, y, e.farbe, 0);
        z_.Linie(x, y - r - 1, x, y + r + 1, e.farbe, 0);
        z_.Linie(x - r, y - r, x + r, y + r, e.farbe, 0);
        z_.Linie(x - r, y + r, x + r, y - r, e.farbe, 0);
        break;
    }
    if (e.text[0] != '\0' && s.anzahl == 1)
      z_.Schrift(x + r + 3, y - kZeichen / 2, e.text, e.farbe, Ausrichtung::Links, 1);
  }

  const Figur& f_;
  const Plan& p_;
  Zeichner& z_;
  std::map<Schluessel, Stueck> offen_;
  std::vector<Schluessel> reihe_;
};

void Kopf(const Figur& f, const Plan& p, Zeichner& z) {
  if (p.kopfHoehe == 0) return;
  z.Schrift(kRand, kRand, f.titel, Weiss, Ausrichtung::Links, 2);
  int y = kRand + 2 * kZeichen + 6;
  for (const std::string& zeile : Kopfzeilen(f, p.kopfBreite)) {
    z.Schrift(kRand, y, zeile, Grau, Ausrichtung::Links, 1);
    y += kZeichen + 4;
  }
}

void Achsen(const Figur& f, const Plan& p, Zeichner& z) {
  const int zeitEnde = p.zeitAnfang + p.zeitLaenge;
  const int querEnde = p.bahnAnfang + p.bahnLaenge;
  // The lanes: their borders and names.
  for (const Bahn& b : f.bahnen) {
    const double mitte = (b.von + b.bis) / 2;
    if (mitte < p.yStart) continue;
    const Pixel o = p.Ort(p.tStart, b.von), m = p.Ort(p.tStart, mitte);
    std::string name = b.name.substr(0, fonts::CharOffset(b.name, kNamenMax));
    if (p.zeitNachUnten) {
      if (o.x >= p.bahnAnfang) z.Linie(o.x, p.zeitAnfang, o.x, zeitEnde, Dunkelgrau, Gestrichelt);
      const int w = static_cast<int>(p.proBahn) / kZeichen - 1;
      if (w > 0 && fonts::CharCount(name) > static_cast<size_t>(w))
        name = name.substr(0, fonts::CharOffset(name, static_cast<size_t>(w)));
      z.Schrift(m.x, p.zeitAnfang - 2 * kZeichen - 6, name, Grau, Ausrichtung::Mitte, 1);
    } else {
      if (o.y >= p.bahnAnfang) z.Linie(p.zeitAnfang, o.y, zeitEnde, o.y, Dunkelgrau, Gestrichelt);
      z.Schrift(p.zeitAnfang - kRand, m.y - kZeichen / 2, name, Grau, Ausrichtung::Rechts, 1);
    }
  }
  for (const Skala& s : f.skala) {
    const Pixel o = p.Ort(p.tStart, s.y);
    if (!p.zeitNachUnten) {
      z.Linie(p.zeitAnfang - 4, o.y, p.zeitAnfang, o.y, Grau, 0);
      z.Schrift(p.zeitAnfang - 6, o.y - kZeichen / 2, s.text, Grau, Ausrichtung::Rechts, 1);
    }
  }
  // The time axis with step numbers.
  const double teil = Teilung(p.proSchritt, 10 * kZeichen);
  const double erster = std::ceil(p.tStart / teil) * teil;
  if (p.zeitNachUnten) {
    z.Linie(p.bahnAnfang - 2, p.zeitAnfang, p.bahnAnfang - 2, zeitEnde, Grau, 0);
    for (double t = erster; t <= p.tEnde; t += teil) {
      const int y = p.Ort(t, p.yStart).y;
      z.Linie(p.bahnAnfang - 6, y, p.bahnAnfang - 2, y, Grau, 0);
      z.Schrift(p.bahnAnfang - 8, y - kZeichen / 2, std::to_string(static_cast<long long>(t)), Grau,
                Ausrichtung::Rechts, 1);
    }
    z.Schrift(p.bahnAnfang - 8, p.zeitAnfang - kZeichen - 4, f.zeitachse, Grau, Ausrichtung::Rechts,
              1);
  } else {
    z.Linie(p.zeitAnfang, querEnde + 2, zeitEnde, querEnde + 2, Grau, 0);
    for (double t = erster; t <= p.tEnde; t += teil) {
      const int x = p.Ort(t, p.yStart).x;
      z.Linie(x, querEnde + 2, x, querEnde + 6, Grau, 0);
      z.Schrift(x, querEnde + 8, std::to_string(static_cast<long long>(t)), Grau,
                Ausrichtung::Mitte, 1);
    }
    z.Schrift(zeitEnde, querEnde + 8 + kZeichen + 4, f.zeitachse, Grau, Ausrichtung::Rechts, 1);
  }
}

void Cursor(const Figur& f, const Plan& p, Zeichner& z) {
  Element c;
  c.art = "cursor";
  c.schritt = c.bis = f.cursor;
  const double t = CursorZeit(f, f.basis.empty() ? 0 : static_cast<double>(f.basis.size() - 1)) + 1;
  if (t < p.tStart || t > p.tEnde + 1) return;
  double y1 = p.yStart, y2 = p.yStart + p.bahnLaenge / p.proBahn;
  if (!f.basis.empty()) {
    y1 = static_cast<double>(f.basis.size() - 1);
    y2 = y1 + 1;
  }
  const Pixel a = p.Ort(t, y1), b = p.Ort(t, y2);
  z.Gruppe(&c, f.cursor, 1);
  z.Linie(a.x, a.y, b.x, b.y, Gelb, Gestrichelt);
  z.Gruppe(nullptr, 0, 0);
}

}  // namespace

void Zeichnen(const Figur& f, const Plan& p, Zeichner& z) {
  z.Beginn(p.breite, p.hoehe, Schwarz);
  Kopf(f, p, z);
  Achsen(f, p, z);
  Maler m(f, p, z);
  f.Jedes([&m](const Element& e) { m.Element(e); });
  m.Rest();
  Cursor(f, p, z);
  z.Ende();
}

std::optional<Treffer> Finde(const Figur& f, const Plan& p, int x, int y) {
  const Element* best = nullptr;
  double abstand = 5;  // pixels
  f.Jedes([&](const Element& e) {
    double t1, t2, y2;
    uint64_t bis;
    if (!AmCursor(f, e, t1, t2, y2, bis)) return;
    const Pixel a = p.Ort(t1, e.y1);
    Pixel b = p.Ort(t2, y2);
    double d;
    if (e.form == Form::Feld) {
      const Pixel q = p.Ort(t2, e.y2);
      const int x1 = std::min(a.x, q.x), x2 = std::max(a.x, q.x);
      const int y1 = std::min(a.y, q.y), y2p = std::max(a.y, q.y);
      const double dx = std::max({0, x1 - x, x - x2}), dy = std::max({0, y1 - y, y - y2p});
      d = std::hypot(dx, dy);
    } else if (e.form == Form::Kurve) {
      return;
    } else {
      if (e.form != Form::Strecke) b = a;
      const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
      double u = l2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / l2 : 0;
      u = std::clamp(u, 0.0, 1.0);
      d = std::hypot(a.x + u * vx - x, a.y + u * vy - y);
      if (e.form == Form::Marke) d -= 1;  // marks win over what they sit on
    }
    if (d <= abstand) {
      abstand = d;
      best = &e;
    }
  });
  if (best == nullptr) return std::nullopt;
  return Treffer{best, best->schritt};
}

uint64_t SchrittBei(const Figur& f, const Plan& p, int x, int y) {
  double t = p.Zeit(x, y);
  if (!f.basis.empty()) {
    const double quer = p.yStart + ((p.zeitNachUnten ? x : y) - p.bahnAnfang) / p.proBahn;
    const size_t z = std::min(static_cast<size_t>(std::max(0.0, quer)), f.basis.size() - 1);
    t += static_cast<double>(f.basis[z]);
  }
  return static_cast<uint64_t>(std::clamp(std::floor(t), 1.0, static_cast<double>(f.cursor)));
}

}  // namespace Diagramme
