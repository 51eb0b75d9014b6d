#include "diagramme/diagramm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "diagramme/bauen.h"
#include "pacing/vgeschw.h"

namespace Diagramme {

namespace {

std::unique_ptr<Bauer> NeuerBauer(int item) {
  if (item >= 5 && item <= 7) return SyncBauer(item);
  if (item == 8 || item == 9) return VermittlungBauer(item);
  if (item >= 10 && item <= 13) return NetzBauer(item);
  if (item == 14 || item == 15) return WandlungBauer(item);
  return nullptr;
}

// The figure of one run and the builder that makes it.
struct Lauf {
  Figur figur;
  std::unique_ptr<Bauer> bauer;

  void Beginnen(int item, const std::string& name, const std::string& einstellungen) {
    figur = Figur{};
    figur.item = item;
    figur.einstellungen = einstellungen;
    bauer = NeuerBauer(item);
    if (bauer) bauer->Anfang(figur);
    if (name.empty()) return;
    figur.titel = figur.titel.empty() ? name : name + ": " + figur.titel;
  }
  void Melden(const Erklaerung::Ereignis& e) {
    if (!bauer) return;
    figur.letzter = std::max(figur.letzter, e.schritt);
    bauer->Ereignis(figur, e);
  }
};

class Hoerer : public Erklaerung::Zuhoerer {
 public:
  void Gemeldet(const Erklaerung::Ereignis& e) override;
  void LaufBeginnt(bool wiederholung) override;
};

struct Zustand {
  int nutzer = 0;  // who wants the figure: the panel, a file
  Hoerer hoerer;
  // What the shell said about the next run.
  int item = 0;
  std::string name, einstellungen;
  Lauf lauf;
  // Before a step back: the figure as far as the run had come.
  std::unique_ptr<Figur> frueher;
  std::string datei;  // --diagramm: written when a run ends
  uint64_t aenderungen = 0;
};
Zustand zustand;

void Hoerer::Gemeldet(const Erklaerung::Ereignis& e) {
  // Live again after a step back: what follows is new.
  if (!e.wiederholt) zustand.frueher.reset();
  zustand.lauf.Melden(e);
  ++zustand.aenderungen;
}

void Hoerer::LaufBeginnt(bool wiederholung) {
  Zustand& z = zustand;
  if (wiederholung) {
    if (!z.frueher) z.frueher = std::make_unique<Figur>(Aktuell());
  } else {
    z.frueher.reset();
  }
  z.lauf.Beginnen(z.item, z.name, z.einstellungen);
  ++z.aenderungen;
}

}  // namespace

size_t Figur::Anzahl(const char* art) const {
  size_t n = 0;
  for (const Element& e : elemente)
    if (std::strcmp(e.art, art) == 0) ++n;
  return n;
}

void LaufVorbereiten(int item, const std::string& name, const std::string& einstellungen) {
  zustand.item = item;
  zustand.name = name;
  zustand.einstellungen = einstellungen;
}

void Zuruecksetzen() {
  Zustand& z = zustand;
  z.item = 0;
  z.name.clear();
  z.einstellungen.clear();
  z.lauf.Beginnen(0, "", "");
  z.frueher.reset();
}

void Anfordern() {
  Zustand& z = zustand;
  if (z.nutzer++ > 0) return;
  Erklaerung::Anmelden(&z.hoerer);
  // Asked for in the middle of a run (the panel's key): what the run has
  // reported so far, as far as the events are still kept.
  if (z.item == 0 || Erklaerung::Ereignisse().empty()) return;
  z.lauf.Beginnen(z.item, z.name, z.einstellungen);
  for (const Erklaerung::Ereignis& e : Erklaerung::Ereignisse()) z.lauf.Melden(e);
  ++z.aenderungen;
}

void Freigeben() {
  if (zustand.nutzer == 0) return;
  if (--zustand.nutzer == 0) {
    Erklaerung::Abmelden(&zustand.hoerer);
    zustand.frueher.reset();
  }
}

bool Aktiv() { return zustand.nutzer > 0; }

const Figur& Aktuell() {
  Lauf& l = zustand.lauf;
  l.figur.cursor =
      std::max<uint64_t>(std::max<uint64_t>(Vgeschw::zustand.schritte, 1), l.figur.letzter);
  if (l.bauer) l.bauer->Stand(l.figur);
  return l.figur;
}

const Figur* Frueher() { return zustand.frueher.get(); }

uint64_t Aenderungen() { return zustand.aenderungen; }

Figur Aus(int item, const std::vector<Erklaerung::Ereignis>& ereignisse, uint64_t cursor) {
  Lauf l;
  l.Beginnen(item, "", "");
  for (const Erklaerung::Ereignis& e : ereignisse) l.Melden(e);
  l.figur.cursor = std::max(cursor, l.figur.letzter);
  if (l.bauer) l.bauer->Stand(l.figur);
  return std::move(l.figur);
}

void DateiAmEnde(const std::string& path) {
  const bool vorher = !zustand.datei.empty();
  zustand.datei = path;
  if (!vorher && !path.empty()) Anfordern();
  if (vorher && path.empty()) Freigeben();
}

bool AmEndeSchreiben(std::string& error) {
  if (zustand.datei.empty() || zustand.lauf.figur.item == 0) return true;
  return SchreibeSvg(Aktuell(), zustand.datei, error);
}

// ---- Helpers of the builders ----

Element& Neu(Figur& f, Form form, const char* art, uint64_t schritt) {
  Element& e = f.elemente.emplace_back();
  e.form = form;
  e.art = art;
  e.schritt = schritt;
  e.bis = schritt;
  return e;
}

Element& Marke(Figur& f, const Erklaerung::Ereignis& e, double t, double y, Zeichen z,
               uint8_t farbe, const char* text) {
  Element& m = Neu(f, Form::Marke, e.art->name, e.schritt);
  m.t1 = m.t2 = t;
  m.y1 = m.y2 = y;
  m.zeichen = z;
  m.farbe = farbe;
  if (text != nullptr) Beschriften(m, text);
  return m;
}

Element& Feld(Figur& f, const char* art, uint64_t schritt, double t1, double t2, double y1,
              double y2, uint8_t farbe, uint8_t stil) {
  Element& e = Neu(f, Form::Feld, art, schritt);
  e.t1 = t1;
  e.t2 = t2;
  e.y1 = y1;
  e.y2 = y2;
  e.farbe = farbe;
  e.stil = stil;
  return e;
}

Element& Strecke(Figur& f, const char* art, uint64_t schritt, double t1, double y1, double t2,
                 double y2, uint8_t farbe, uint8_t stil) {
  Element& e = Neu(f, Form::Strecke, art, schritt);
  e.t1 = t1;
  e.y1 = y1;
  e.t2 = t2;
  e.y2 = y2;
  e.farbe = farbe;
  e.stil = stil;
  return e;
}

void Schliessen(Element& e, uint64_t s, double t) {
  e.offen = false;
  e.bis = std::max(e.schritt, s);
  e.t2 = t;
}

void Beschriften(Element& e, const std::string& text) {
  std::snprintf(e.text, sizeof e.text, "%s", text.c_str());
}

void Beschriften(Element& e, int32_t zahl) { Beschriften(e, std::to_string(zahl)); }

std::vector<Pixel> Pfeilspitze(int x1, int y1, int x2, int y2) {
  const double dx = x2 - x1, dy = y2 - y1, l = std::hypot(dx, dy);
  if (l < 1) return {};
  const double ux = dx / l, uy = dy / l;
  auto p = [&](double a, double b) {
    return Pixel{static_cast<int>(std::lround(x2 - 7 * ux + a * uy)),
                 static_cast<int>(std::lround(y2 - 7 * uy - b * ux))};
  };
  return {{x2, y2}, p(3, 3), p(-3, -3)};
}

uint8_t Blasser(uint8_t farbe) {
  if (farbe == 15) return 7;
  if (farbe == 7) return 8;
  return farbe >= 9 ? static_cast<uint8_t>(farbe - 8) : farbe;
}

}  // namespace Diagramme
