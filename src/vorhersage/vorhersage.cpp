#include "vorhersage/vorhersage.h"

#include <algorithm>
#include <chrono>

#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "sprache/sprache.h"

namespace Vorhersage {

Zustand zustand;

namespace {

using Erklaerung::Text;
using Erklaerung::Zahl;

constexpr Erklaerung::Art FrageGestellt{"frage", "Frage: {frage}"};
// The sentence names the choice only: whether it was right shows when the
// model does it (the values say it at once, for the records).
constexpr Erklaerung::Art AntwortGewaehlt{"antwort", "Antwort {wahl} gewählt"};
constexpr const char* HintFrage =
    Sprache::TrNoop("Vorhersage: antworten mit der Zifferntaste oder einem Klick");

constexpr uint8_t kGelb = 14, kWeiss = 15, kGrau = 7, kGruen = 10, kRot = 12;

// The answers' labels of a question, translated.
std::string Label(const Frage& f, int i) {
  const Frageart& a = *f.art;
  if (a.zahlArt == nullptr) return Sprache::Tr(a.wahl[i].label);
  std::string s = Sprache::Tr(a.label);
  const size_t p = s.find("{w}");
  if (p != std::string::npos) s.replace(p, 3, std::to_string(f.zahlen[i]));
  return s;
}

// The question's text, with the value it names filled in.
std::string Fragetext(const Frage& f) {
  Erklaerung::Ereignis e;
  Erklaerung::Art art;
  art.name = "";
  art.format = f.art->frage;
  e.art = &art;
  if (f.art->bezug != nullptr) e.werte[e.anzahl++] = f.bezug;
  return Erklaerung::Satz(e);
}

Beobachter beobachter;

void Block(const std::vector<events::StripLineText>& z) {
  if (z.empty())
    events::ClearStripBlock(events::StripBlock::Question);
  else
    events::SetStripBlock(events::StripBlock::Question, z.data(), z.size());
  if (beobachter.zeilen != nullptr) beobachter.zeilen(z);
}

void Zeigen(std::initializer_list<events::StripLineText> zeilen) { Block(zeilen); }

void FrageZeigen(const Frage& f) {
  std::vector<events::StripLineText> z;
  z.push_back({Sprache::Tr("Frage:") + " " + Fragetext(f), kGelb, 0, 0});
  for (int i = 0; i < f.anzahl; ++i)
    z.push_back({std::to_string(i + 1) + "  " + Label(f, i), kWeiss, 0, 0, static_cast<uint8_t>('1' + i)});
  Block(z);
}

// The question's events: asked, answered. A replay passing its step reports
// them again, so that the run's events stay the same however it is reached.
void Melden(const Frage& f) {
  Erklaerung::Wert w[Erklaerung::MaxWerte];
  int n = 0;
  w[n++] = Text("frage", f.art->frage);
  w[n++] = Text("frageart", f.art->name);
  if (f.art->bezug != nullptr) w[n++] = f.bezug;
  static constexpr const char* kNamen[4] = {"a1", "a2", "a3", "a4"};
  for (int i = 0; i < f.anzahl; ++i)
    w[n++] = f.art->zahlArt != nullptr ? Zahl(kNamen[i], f.zahlen[i]) : Text(kNamen[i], f.art->wahl[i].label);
  w[n++] = Zahl("richtig", f.richtig + 1);
  switch (n) {  // Melden takes a list: the count is one of a few
    case 5: Erklaerung::Melden(FrageGestellt, {w[0], w[1], w[2], w[3], w[4]}); break;
    case 6: Erklaerung::Melden(FrageGestellt, {w[0], w[1], w[2], w[3], w[4], w[5]}); break;
    case 7: Erklaerung::Melden(FrageGestellt, {w[0], w[1], w[2], w[3], w[4], w[5], w[6]}); break;
    default: Erklaerung::Melden(FrageGestellt, {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]}); break;
  }
}

void MeldenAntwort(const Frage& f) {
  const bool ok = f.gewaehlt == f.richtig;
  Erklaerung::Melden(AntwortGewaehlt,
                     {Zahl("wahl", f.gewaehlt + 1), Zahl("richtig", f.richtig + 1), Zahl("ok", ok ? 1 : 0),
                      Text("frageart", f.art->name)});
}

// The question a look ahead found: the first event of the window that
// answers a kind of this item other than the one asked last, else the first
// that answers any.
bool Bauen(const Frageart& a, const Erklaerung::Ereignis& e, uint64_t schritt, Frage& f) {
  const int r = Beantwortet(a, e);
  if (r < 0) return false;
  f = Frage{};
  f.art = &a;
  f.schritt = schritt;
  if (a.bezug != nullptr) {
    const Erklaerung::Wert* b = Erklaerung::Finde(e, a.bezug);
    if (b == nullptr) return false;
    f.bezug = *b;
  }
  if (a.zahlArt == nullptr) {
    f.anzahl = a.anzahl;
    f.richtig = r;
    return true;
  }
  // Numbers: all of von..bis when they are four or fewer, else four in a
  // row around the value, which stands at a place the step chooses.
  const int32_t v = a.von + r;
  const int32_t alle = a.bis - a.von + 1;
  f.anzahl = static_cast<int>(std::min<int32_t>(alle, 4));
  int32_t ab = a.von;
  if (alle > 4) ab = std::clamp<int32_t>(v - static_cast<int32_t>(schritt % 4), a.von, a.bis - 3);
  for (int i = 0; i < f.anzahl; ++i) f.zahlen[i] = ab + i;
  f.richtig = v - ab;
  return true;
}

bool gerufen = false;  // the look ahead reached its step

int64_t Jetzt() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Dort(void*) {
  Zustand& z = zustand;
  gerufen = true;
  z.gefunden = Frage{};
  const Erklaerung::Liste l = Erklaerung::Ereignisse();
  const uint64_t alle = Erklaerung::Anzahl();
  const uint64_t erstes = alle - l.size();
  Frage ersatz;
  for (uint64_t i = std::max(z.ereignisseVorher, erstes); i < alle; ++i) {
    const Erklaerung::Ereignis& e = l[static_cast<size_t>(i - erstes)];
    for (const Frageart& a : Fragearten()) {
      if (a.item != z.item) continue;
      Frage f;
      if (!Bauen(a, e, z.versucht, f)) continue;
      if (&a != z.letzte) {
        z.gefunden = f;
        return;
      }
      if (ersatz.art == nullptr) ersatz = f;
    }
  }
  z.gefunden = ersatz;
}

void Urteil(const Frage& f, const Erklaerung::Ereignis& e) {
  const bool ok = f.gewaehlt == f.richtig;
  const std::string kopf = ok ? Sprache::Tr("Richtig!")
                              : Sprache::Trf("Falsch – richtig ist %1: %2",
                                             {std::to_string(f.richtig + 1), Label(f, f.richtig)});
  Zeigen({{kopf, ok ? kGruen : kRot, 0, 0}, {Erklaerung::Satz(e), kWeiss, 0, 0}});
}

// Asks the question found for this step: reads 1 .. anzahl (a click on an
// answer comes as its digit from the backend); F7 ends the mode.
bool Fragen(Frage f) {
  Zustand& z = zustand;
  // The look ahead came back paused on the tape: from here the run is live
  // again, and the question is new.
  events::TapeLive();
  Melden(f);
  FrageZeigen(f);
  z.fragt = true;
  struct Ende {
    ~Ende() { zustand.fragt = false; }
  } ende;
  {
    events::TapeHold hold;  // the answers are not the run's input
    const events::WaitHint hinweis(HintFrage);
    for (;;) {
      // F7 (taken before the buffer) ends the mode, and the question with it.
      if (!z.an) return true;
      if (!events::KeyPressed()) continue;
      const uint8_t c = events::ReadKey();
      if (c == 0) {
        events::ReadKey();
        continue;
      }
      if (c >= '1' && c < '1' + f.anzahl) {
        f.gewaehlt = c - '1';
        break;
      }
    }
  }
  MeldenAntwort(f);
  z.fragen.push_back(f);
  z.offen = z.fragen.size() - 1;
  z.letzte = f.art;
  Zeigen({{Sprache::Trf("Antwort %1: %2 – gleich zeigt es sich", {std::to_string(f.gewaehlt + 1), Label(f, f.gewaehlt)}),
           kGrau, 0, 0}});
  return true;
}

bool AmSchritt() {
  Zustand& z = zustand;
  const Vgeschw::Zustand& v = Vgeschw::zustand;
  if (z.item == 0 || !v.lauf) return false;
  const uint64_t n = v.schritte;
  // Asked here before: reported again on every pass (the questions are
  // kept by step).
  const auto hier = std::lower_bound(z.fragen.begin(), z.fragen.end(), n,
                                     [](const Frage& f, uint64_t s) { return f.schritt < s; });
  if (hier != z.fragen.end() && hier->schritt == n) {
    Melden(*hier);
    MeldenAntwort(*hier);
    return false;
  }
  if (v.ziel != 0 || events::Silent() || n < z.naechsteAb) return false;
  // One question at a time: the next once the event of the last came (or
  // the reach of its look ahead passed without it, after an input).
  if (z.offen < z.fragen.size() && n < z.fragen[z.offen].schritt + Weite) return false;
  if (z.versucht == n) {
    z.laengsteSuche = std::max(z.laengsteSuche, Jetzt() - z.suche);
    // Back from the look ahead, which came back paused: the run goes on.
    if (z.gefunden.art != nullptr) {
      const Frage f = z.gefunden;
      z.gefunden = Frage{};
      z.weite = Weite;
      z.naechsteAb = n + Abstand;
      return Fragen(f);
    }
    if (gerufen) {
      // Nothing to ask about in reach.
      z.weite = Weite;
      z.naechsteAb = n + Weite;
      events::TapeLive();
      return true;
    }
    // It got stuck at an input before its step: nearer.
    z.weite /= 2;
    if (z.weite == 0) {
      z.weite = Weite;
      z.naechsteAb = n + Abstand;
      events::TapeLive();
      return true;
    }
  }
  // The step is to pause (F3, a step in the pause): no question now, the
  // pause comes first.
  if (v.einzel && z.versucht != n) return false;
  z.versucht = n;
  gerufen = false;
  z.gefunden = Frage{};
  z.ereignisseVorher = Erklaerung::Anzahl();
  z.suche = Jetzt();
  Vgeschw::Vorausschauen(n + z.weite, Dort, nullptr);
  return false;
}

class Hoerer : public Erklaerung::Zuhoerer {
 public:
  void Gemeldet(const Erklaerung::Ereignis& e) override {
    Zustand& z = zustand;
    if (e.wiederholt || z.offen >= z.fragen.size()) return;
    Frage& f = z.fragen[z.offen];
    if (Beantwortet(*f.art, e) < 0) return;
    f.geklaert = true;
    z.offen = SIZE_MAX;
    Urteil(f, e);
  }
  void Gestellt(uint64_t) override {}
};
Hoerer hoerer;

}  // namespace

void SetzeBeobachter(const Beobachter& b) { beobachter = b; }

void Setzen(bool an) {
  Zustand& z = zustand;
  if (z.an == an) return;
  z.an = an;
  Vgeschw::zustand.vorhersage = an ? AmSchritt : nullptr;
  if (an) {
    Erklaerung::Anmelden(&hoerer);
  } else {
    Erklaerung::Abmelden(&hoerer);
    Block({});
    z.offen = SIZE_MAX;
  }
}

bool An() { return zustand.an; }

void LaufBeginnt(int item) {
  Zustand& z = zustand;
  const bool an = z.an;
  const int64_t laengste = z.laengsteSuche;
  z = Zustand{};
  z.an = an;  // fragt is false: no question outlives a run
  z.laengsteSuche = laengste;
  z.item = item;
  z.naechsteAb = 2;  // the first picture stands before anything is asked
  if (an) Block({});
}

void LaufEndet() {
  Zustand& z = zustand;
  z.item = 0;
  z.offen = SIZE_MAX;
  z.ergebnis = Ergebnis();
  if (beobachter.ergebnis != nullptr) beobachter.ergebnis(Richtige(), Gestellte());
  if (z.ergebnis.empty()) {
    if (z.an) Block({});
    return;
  }
  Zeigen({{Sprache::Tr("Vorhersage:") + " " + z.ergebnis, kGelb, 0, 0}});
}

int Richtige() {
  int n = 0;
  for (const Frage& f : zustand.fragen) n += f.gewaehlt == f.richtig;
  return n;
}

int Gestellte() { return static_cast<int>(zustand.fragen.size()); }

std::string Ergebnis() {
  if (zustand.fragen.empty()) return "";
  return Sprache::Trf("%1 von %2 richtig", {std::to_string(Richtige()), std::to_string(Gestellte())});
}

}  // namespace Vorhersage
