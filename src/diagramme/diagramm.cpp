#include "diagramme/diagramm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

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

// A figure keeps at most this many of its newest elements whole and about
// this many merged older ones: a run of any length keeps its memory (some
// 10 MB) and its drawing time.
constexpr size_t kLebend = size_t{1} << 15, kVerdichtet = size_t{1} << 15;
// The record of the events a jump builds the figure again from keeps the
// newest of them within this many bytes: after a step back behind them the
// figure starts at the oldest one kept (as when it was asked for in the
// middle of a run).
constexpr size_t kProtokoll = size_t{16} << 20;

// The figure of one run and the builder that makes it.
struct Lauf {
  Figur figur;
  std::unique_ptr<Bauer> bauer;
  size_t lebend = kLebend, verdichtet = kVerdichtet;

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
    if (figur.elemente.size() > lebend) Verdichten(figur, lebend, verdichtet);
  }
};

// The events the figure is built from, every one of the run's since the
// figure was wanted, in a few bytes each: a jump of stepping (Gestellt)
// builds the figure again up to the event it went to, also where the run's
// own list (the newest Erklaerung::Behalten) no longer reaches back. An
// event is its kind's number, its step as the difference from the one
// before, the model's own step, its count of values, and each value as the
// number of its name and text, then its number; all as varints.
class Protokoll {
 public:
  uint64_t Basis() const { return basis_; }
  uint64_t Ende() const { return basis_ + anzahl_; }

  // Empty, the next event appended is number basis of the run.
  void Leeren(uint64_t basis) {
    bytes_.clear();
    marken_.clear();
    basis_ = basis;
    anzahl_ = 0;
    letzter_ = 0;
  }

  void Anhaengen(const Erklaerung::Ereignis& e) {
    if (anzahl_ % MarkeAlle == 0) marken_.push_back({bytes_.size(), letzter_});
    Varint(Nummer(arten_, artNummer_, e.art));
    Varint(ZigZag(static_cast<int64_t>(e.schritt - letzter_)));
    letzter_ = e.schritt;
    Varint(e.modellschritt);
    bytes_.push_back(e.anzahl);
    for (int i = 0; i < e.anzahl; ++i) {
      const Erklaerung::Wert& w = e.werte[i];
      Varint(Nummer(namen_, namenNummer_, Name{w.name, w.text}));
      Varint(ZigZag(w.zahl));
    }
    ++anzahl_;
  }

  // Keeps the events before number ende.
  void Kuerzen(uint64_t ende) {
    if (ende >= Ende()) return;
    if (ende <= basis_) {
      Leeren(ende);
      return;
    }
    Leser l = Ab(ende);
    bytes_.resize(l.pos);
    marken_.resize((ende - basis_ + MarkeAlle - 1) / MarkeAlle);
    letzter_ = l.schritt;
    anzahl_ = ende - basis_;
  }

  // Forgets the older half of the events while the record holds more than
  // budget bytes (it starts again at an event a reader can begin at).
  void Begrenzen(size_t budget) {
    if (bytes_.size() <= budget || marken_.size() < 2) return;
    const size_t k = marken_.size() / 2;
    const size_t pos = marken_[k].pos;
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos));
    marken_.erase(marken_.begin(), marken_.begin() + static_cast<std::ptrdiff_t>(k));
    for (Marke& m : marken_) m.pos -= pos;
    basis_ += k * MarkeAlle;
    anzahl_ -= k * MarkeAlle;
  }

  // Reads the events from number von (>= Basis()) on.
  class Leser {
   public:
    bool Naechstes(Erklaerung::Ereignis& e) {
      if (nummer >= p->Ende()) return false;
      e = Erklaerung::Ereignis{};
      e.art = p->arten_[Lies()];
      schritt += static_cast<uint64_t>(UnZigZag(Lies()));
      e.schritt = schritt;
      e.modellschritt = Lies();
      e.anzahl = p->bytes_[pos++];
      for (int i = 0; i < e.anzahl; ++i) {
        const Name& n = p->namen_[Lies()];
        e.werte[i] = Erklaerung::Wert{n.name, static_cast<int32_t>(UnZigZag(Lies())), n.text};
      }
      e.wiederholt = true;
      ++nummer;
      return true;
    }

   private:
    friend class Protokoll;
    uint64_t Lies() {
      uint64_t v = 0;
      for (int shift = 0;; shift += 7) {
        const uint8_t c = p->bytes_[pos++];
        v |= static_cast<uint64_t>(c & 0x7F) << shift;
        if ((c & 0x80) == 0) return v;
      }
    }
    const Protokoll* p = nullptr;
    size_t pos = 0;
    uint64_t nummer = 0;
    uint64_t schritt = 0;  // the step of the event before
  };
  Leser Ab(uint64_t von) const {
    Leser l;
    l.p = this;
    const uint64_t i = std::max(von, basis_) - basis_;
    const size_t k = static_cast<size_t>(i / MarkeAlle);
    if (k < marken_.size()) {
      l.pos = marken_[k].pos;
      l.schritt = marken_[k].schritt;
      l.nummer = basis_ + k * MarkeAlle;
    } else {
      l.pos = bytes_.size();
      l.schritt = letzter_;
      l.nummer = Ende();
    }
    Erklaerung::Ereignis e;
    while (l.nummer < std::max(von, basis_) && l.Naechstes(e)) {}
    return l;
  }

 private:
  static constexpr uint64_t MarkeAlle = 256;
  struct Name {
    const char* name;
    const char* text;
    bool operator==(const Name& o) const { return name == o.name && text == o.text; }
  };
  struct NameHash {
    size_t operator()(const Name& n) const {
      return std::hash<const void*>()(n.name) * 31 + std::hash<const void*>()(n.text);
    }
  };
  struct Marke {
    size_t pos;
    uint64_t schritt;
  };

  template <class T, class Map>
  static uint64_t Nummer(std::vector<T>& liste, Map& nummern, const T& t) {
    const auto [it, neu] = nummern.try_emplace(t, liste.size());
    if (neu) liste.push_back(t);
    return it->second;
  }
  static uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
  }
  static int64_t UnZigZag(uint64_t z) {
    return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
  }
  void Varint(uint64_t v) {
    while (v >= 0x80) {
      bytes_.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    bytes_.push_back(static_cast<uint8_t>(v));
  }

  std::vector<uint8_t> bytes_;
  std::vector<Marke> marken_;  // where every MarkeAlle-th event begins
  uint64_t basis_ = 0, anzahl_ = 0, letzter_ = 0;
  // The kinds and the (name, text) pairs met so far: they outlive the run.
  std::vector<const Erklaerung::Art*> arten_;
  std::unordered_map<const Erklaerung::Art*, uint64_t> artNummer_;
  std::vector<Name> namen_;
  std::unordered_map<Name, uint64_t, NameHash> namenNummer_;
};

class Hoerer : public Erklaerung::Zuhoerer {
 public:
  void Gemeldet(const Erklaerung::Ereignis& e) override;
  void LaufBeginnt(bool wiederholung) override;
  void Gestellt(uint64_t anzahl) override;
};

struct Zustand {
  int nutzer = 0;  // who wants the figure: the panel, a file
  Hoerer hoerer;
  // What the shell said about the next run.
  int item = 0;
  std::string name, einstellungen;
  Lauf lauf;
  // The figure holds the events [protokoll.Basis(), gebaut); it shows those
  // before soll, the run's count of events: it is built on (or, after a
  // step back, again from the first) only when it is read.
  Protokoll protokoll;
  size_t protokollBytes = kProtokoll;
  uint64_t gebaut = 0;
  uint64_t soll = 0;
  // Before a step back: the figure as far as the run had come.
  std::unique_ptr<Figur> frueher;
  std::string datei;  // --diagramm: written when a run ends
  uint64_t aenderungen = 0;
};
Zustand zustand;

void Neu() {
  Zustand& z = zustand;
  z.lauf.Beginnen(z.item, z.name, z.einstellungen);
  z.gebaut = z.protokoll.Basis();
}

// The figure of the run's first soll events, as far as they are known.
void Bauen() {
  Zustand& z = zustand;
  const uint64_t ende = std::min(z.soll, z.protokoll.Ende());
  if (ende < z.gebaut || z.gebaut < z.protokoll.Basis()) Neu();
  if (z.gebaut >= ende) return;
  Protokoll::Leser l = z.protokoll.Ab(z.gebaut);
  Erklaerung::Ereignis e;
  while (z.gebaut < ende && l.Naechstes(e)) {
    z.lauf.Melden(e);
    ++z.gebaut;
  }
}

void Hoerer::Gemeldet(const Erklaerung::Ereignis& e) {
  Zustand& z = zustand;
  const uint64_t nummer = Erklaerung::Anzahl() - 1;
  if (!e.wiederholt) {
    // Live again after a step back: what follows is new, and a figure that
    // went further holds what no longer happens.
    z.frueher.reset();
    z.protokoll.Kuerzen(nummer);
    if (z.gebaut > z.protokoll.Ende()) Neu();
  }
  if (nummer == z.protokoll.Ende()) {
    z.protokoll.Anhaengen(e);
    z.protokoll.Begrenzen(z.protokollBytes);
  }
  z.soll = nummer + 1;
  // Going on where the figure stands costs one event; elsewhere it waits
  // until it is read.
  if (nummer == z.gebaut && nummer < z.protokoll.Ende()) {
    z.lauf.Melden(e);
    ++z.gebaut;
  }
  ++z.aenderungen;
}

void Hoerer::LaufBeginnt(bool wiederholung) {
  Zustand& z = zustand;
  if (wiederholung) {
    // The run starts again from its first step and reports its events anew.
    Gestellt(0);
    return;
  }
  z.frueher.reset();
  z.protokoll.Leeren(0);
  z.soll = 0;
  Neu();
  ++z.aenderungen;
}

// A jump: the figure becomes that of the run's first anzahl events. Those
// the record lacks (the figure was asked for in the middle of the run) come
// from the run's list where it has them.
void Hoerer::Gestellt(uint64_t anzahl) {
  Zustand& z = zustand;
  if (anzahl < z.soll && !z.frueher) z.frueher = std::make_unique<Figur>(Aktuell());
  if (anzahl > z.protokoll.Ende()) {
    const Erklaerung::Liste liste = Erklaerung::Ereignisse();
    const uint64_t erstes = Erklaerung::Anzahl() - liste.size();
    // Not known in between: only from what the run has kept.
    if (erstes > z.protokoll.Ende()) z.protokoll.Leeren(erstes);
    for (uint64_t i = z.protokoll.Ende(); i < anzahl && i - erstes < liste.size(); ++i)
      z.protokoll.Anhaengen(liste[static_cast<size_t>(i - erstes)]);
  }
  z.soll = anzahl;
  ++z.aenderungen;
}

}  // namespace

size_t Figur::Anzahl(const char* art) const {
  size_t n = 0;
  Jedes([&](const Element& e) {
    if (std::strcmp(e.art, art) == 0) n += e.anzahl;
  });
  return n;
}

Element& Figur::Bei(size_t i) {
  if (i >= versatz) return elemente[i - versatz];
  const auto it = std::lower_bound(gehalten.begin(), gehalten.end(), i,
                                   [](const auto& g, size_t n) { return g.first < n; });
  if (it != gehalten.end() && it->first == i) return it->second;
  ersatz_ = Element{};
  return ersatz_;
}

namespace {

// Where a finished element goes when it is merged: one element per kind,
// form, colour, lanes and span of stufe steps.
struct Eimer {
  const char* art;
  Form form;
  uint8_t farbe;
  int bahn1, bahn2;
  bool operator==(const Eimer&) const = default;
};

Eimer EimerVon(const Element& e) {
  return {e.art, e.form, e.farbe, static_cast<int>(std::floor(e.y1)),
          e.form == Form::Strecke ? static_cast<int>(std::floor(e.y2)) : 0};
}

// The merged elements of the newest span of steps, by where they go: the
// elements come in the order of their steps, so only that span still fills.
// A small open table finds them (a span with more than it holds keeps the
// rest whole).
struct Eimerliste {
  static constexpr size_t kPlaetze = 128, kVoll = 96;
  uint64_t stufe = 16;
  uint64_t spanne = 0;
  size_t belegt = 0;
  std::array<std::pair<Eimer, size_t>, kPlaetze> tafel{};
  std::array<bool, kPlaetze> frei{};

  Eimerliste() { frei.fill(true); }
  void Leeren() {
    if (belegt > 0) frei.fill(true);
    belegt = 0;
  }
  static size_t Platz(const Eimer& k) {
    const size_t h = reinterpret_cast<uintptr_t>(k.art) ^
                     (static_cast<size_t>(k.form) * 31 + k.farbe * 131u) ^
                     static_cast<size_t>(k.bahn1 * 1031 + k.bahn2 * 7919);
    return (h ^ (h >> 7)) % kPlaetze;
  }
  // Takes on where the merged ones end.
  void Fortsetzen(const std::vector<Element>& v) {
    Leeren();
    if (v.empty()) return;
    spanne = v.back().schritt / stufe;
    for (size_t i = v.size(); i-- > 0 && v[i].schritt / stufe == spanne;)
      if (v[i].form != Form::Kurve) Nehmen(EimerVon(v[i]), i);
  }
  // The index kept for k, or it takes neu; nullptr for a new one.
  const size_t* Nehmen(const Eimer& k, size_t neu) {
    for (size_t p = Platz(k);; p = (p + 1) % kPlaetze) {
      if (frei[p]) {
        if (belegt >= kVoll) return nullptr;
        frei[p] = false;
        tafel[p] = {k, neu};
        ++belegt;
        return nullptr;
      }
      if (tafel[p].first == k) return &tafel[p].second;
    }
  }
  // Where e goes, or nullptr for an element of its own.
  const size_t* Finde(const Element& e, size_t neu) {
    const uint64_t sp = e.schritt / stufe;
    if (sp < spanne) return nullptr;
    if (sp > spanne) {
      spanne = sp;
      Leeren();
    }
    return Nehmen(EimerVon(e), neu);
  }
};

// Merges e into what is already merged: into the element of its span, or as
// the first of it.
void Zusammenlegen(std::vector<Element>& ziel, Eimerliste& eimer, const Element& e) {
  const size_t* i = e.form == Form::Kurve ? nullptr : eimer.Finde(e, ziel.size());
  if (i == nullptr) {
    ziel.push_back(e);
    return;
  }
  Element& m = ziel[*i];
  m.anzahl += e.anzahl;
  m.text[0] = '\0';
  m.bis = std::max(m.bis, e.bis);
  // A bar or a line along the time covers both; a mark or a slanted line
  // stays where the first one is.
  const bool laengs = m.form == Form::Feld ||
                      (m.form == Form::Strecke && m.y1 == m.y2 && e.y1 == e.y2 && m.y1 == e.y1);
  if (laengs) {
    m.t1 = std::min(m.t1, e.t1);
    m.t2 = std::max(m.t2, e.t2);
    if (m.form == Form::Feld) {
      m.y1 = std::min(m.y1, e.y1);
      m.y2 = std::max(m.y2, e.y2);
    }
  }
}

}  // namespace

void Verdichten(Figur& f, size_t lebend, size_t verdichtet) {
  if (f.elemente.size() <= lebend) return;
  if (f.stufe == 0) f.stufe = 16;
  Eimerliste eimer;
  eimer.stufe = f.stufe;
  eimer.Fortsetzen(f.verdichtet);
  // The older half: finished elements merged, open ones and curves kept.
  const size_t n = f.elemente.size() / 2;
  std::vector<std::pair<size_t, Element>> gehalten;
  for (auto& g : f.gehalten) {
    if (g.second.offen || g.second.form == Form::Kurve)
      gehalten.push_back(std::move(g));
    else
      Zusammenlegen(f.verdichtet, eimer, g.second);
  }
  for (size_t i = 0; i < n; ++i) {
    const Element& e = f.elemente[i];
    if (e.offen || e.form == Form::Kurve)
      gehalten.emplace_back(f.versatz + i, e);
    else
      Zusammenlegen(f.verdichtet, eimer, e);
  }
  // Elements a builder leaves open for ever (it heard of their end before
  // it heard of their start) are merged too, as they began, once too many
  // are kept.
  const size_t halten = std::max<size_t>(lebend / 4, 64);
  if (gehalten.size() > halten) {
    const size_t weg = gehalten.size() - halten;
    for (size_t i = 0; i < weg; ++i) {
      Element& e = gehalten[i].second;
      if (e.form == Form::Kurve) continue;
      e.offen = false;
      Zusammenlegen(f.verdichtet, eimer, e);
    }
    gehalten.erase(
        std::remove_if(gehalten.begin(), gehalten.begin() + static_cast<std::ptrdiff_t>(weg),
                       [](const auto& g) { return g.second.form != Form::Kurve; }),
        gehalten.begin() + static_cast<std::ptrdiff_t>(weg));
  }
  f.gehalten = std::move(gehalten);
  f.elemente.erase(f.elemente.begin(), f.elemente.begin() + static_cast<std::ptrdiff_t>(n));
  f.versatz += n;
  // Too many merged ones: merge them again over twice the span.
  // (Where they differ in more than their steps, as one row per character
  // does, that cannot help: then it stops.)
  while (f.verdichtet.size() > verdichtet && f.stufe < (uint64_t{1} << 40)) {
    f.stufe *= 2;
    std::stable_sort(f.verdichtet.begin(), f.verdichtet.end(),
                     [](const Element& a, const Element& b) { return a.schritt < b.schritt; });
    std::vector<Element> neu;
    Eimerliste e2;
    e2.stufe = f.stufe;
    for (const Element& e : f.verdichtet) Zusammenlegen(neu, e2, e);
    const bool kleiner = neu.size() < f.verdichtet.size();
    f.verdichtet = std::move(neu);
    if (!kleiner) break;
  }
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
  z.protokoll.Leeren(0);
  z.gebaut = z.soll = 0;
  z.frueher.reset();
}

void Anfordern() {
  Zustand& z = zustand;
  if (z.nutzer++ > 0) return;
  Erklaerung::Anmelden(&z.hoerer);
  // Asked for in the middle of a run (the panel's key): what the run has
  // reported so far, as far as the events are still kept.
  const Erklaerung::Liste liste = Erklaerung::Ereignisse();
  z.protokoll.Leeren(Erklaerung::Anzahl() - liste.size());
  for (const Erklaerung::Ereignis& e : liste) z.protokoll.Anhaengen(e);
  z.soll = z.protokoll.Ende();
  Neu();
  if (z.item != 0 && !liste.empty()) ++z.aenderungen;
}

void Freigeben() {
  if (zustand.nutzer == 0) return;
  if (--zustand.nutzer == 0) {
    Erklaerung::Abmelden(&zustand.hoerer);
    zustand.frueher.reset();
    zustand.protokoll = Protokoll{};
    zustand.gebaut = zustand.soll = 0;
  }
}

bool Aktiv() { return zustand.nutzer > 0; }

const Figur& Aktuell() {
  Bauen();
  Lauf& l = zustand.lauf;
  l.figur.cursor =
      std::max<uint64_t>(std::max<uint64_t>(Vgeschw::zustand.schritte, 1), l.figur.letzter);
  if (l.bauer) l.bauer->Stand(l.figur);
  return l.figur;
}

const Figur* Frueher() { return zustand.frueher.get(); }

uint64_t Aenderungen() { return zustand.aenderungen; }

void Grenzen(size_t lebend, size_t verdichtet, size_t protokoll) {
  zustand.lauf.lebend = lebend > 0 ? lebend : kLebend;
  zustand.lauf.verdichtet = verdichtet > 0 ? verdichtet : kVerdichtet;
  zustand.protokollBytes = protokoll > 0 ? protokoll : kProtokoll;
}

Figur Aus(int item, const std::vector<Erklaerung::Ereignis>& ereignisse, uint64_t cursor) {
  Lauf l;
  l.lebend = zustand.lauf.lebend;
  l.verdichtet = zustand.lauf.verdichtet;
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
