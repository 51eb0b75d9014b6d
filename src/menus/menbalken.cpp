// The function-key bar of the visualisations and the speed keys "+" and "-".
#include <iterator>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/maustast.h"
#include "pacing/vgeschw.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

// Draws a row of two-line buttons low on the screen and turns clicks and function keys into button
// numbers. Init_Menbalken has to build the bar first, since Menuebalken looks clicks up in the
// current list. The number goes into parameter slot 1, where Balken_Beenden and Warte_Auf_Beenden
// read it. The speed keys take a side path through Tempo_Taste, which moves the mark in the speed
// list and leaves slot 1 at 0.
struct Balkenknopf {
  int16_t x1, x2;
  const char* zeile1;
  int16_t tx1, ty1;
  const char* zeile2;
  int16_t tx2, ty2;
};

// The buttons from the left: Synchronbalken, Asynchronbalken, Standardbalken.
const Balkenknopf typ1[] = {
    {0, 250, "F2", 120, 875, Sprache::TrNoop("Startbyte senden"), 30, 905},
    {250, 500, "F3", 370, 875, Sprache::TrNoop("Pause"), 350, 905},
    {500, 750, "F4", 620, 875, Sprache::TrNoop("Stoppbyte senden"), 520, 905},
    {750, 1000, "  Esc", 840, 875, Sprache::TrNoop("Beenden"), 838, 905},
};
const Balkenknopf typ2[] = {
    {125, 375, "F2", 240, 870, Sprache::TrNoop("Signal senden"), 175, 905},
    {375, 625, "F3", 485, 870, Sprache::TrNoop("Pause"), 470, 905},
    {625, 875, "  Esc", 710, 870, Sprache::TrNoop("Beenden"), 707, 905},
};
const Balkenknopf typ3[] = {
    {250, 500, "F3", 360, 870, Sprache::TrNoop("Pause"), 340, 905},
    {500, 750, "  Esc", 590, 870, Sprache::TrNoop("Beenden"), 588, 905},
};

// The button a key presses on a bar type, 0 for none: the numbers printed on
// the buttons.
struct Tasten {
  int16_t f2, f3, f4, esc;
};
// One key gives different numbers on different bars: Esc is the fourth button of typ1, the third
// of typ2 and the second of typ3. A 0 stands for a key the bar lacks.
Tasten Tasten_Von(int16_t typ) {
  switch (typ) {
    case Synchronbalken:
      return {Synchronknopf::Startbyte, Synchronknopf::Pause, Synchronknopf::Stoppbyte,
              Synchronknopf::Beenden};
    case Asynchronbalken:
      return {Asynchronknopf::Signal, Asynchronknopf::Pause, 0, Asynchronknopf::Beenden};
    case Standardbalken:
      return {0, Knopf::Pause, 0, Knopf::Beenden};
    default:
      return {0, 0, 0, 0};
  }
}

int16_t Aktion(int16_t typ, int32_t zeichen, int32_t scan) {
  const Tasten t = Tasten_Von(typ);
  if (zeichen == events::KeyEsc) return t.esc;
  // The scan code counts only when the character is 0, so "+" and "-" are no action here.
  if (zeichen != 0) return 0;
  switch (scan) {
    case events::ScanF2:
      return t.f2;
    case events::ScanF3:
      return t.f3;
    case events::ScanF4:
      return t.f4;
    default:
      return 0;
  }
}

}  // namespace

void Init_Menbalken(int16_t typ) {
  const Balkenknopf* knoepfe = nullptr;
  int16_t n = 0;
  switch (typ) {
    case Synchronbalken:
      knoepfe = typ1;
      n = static_cast<int16_t>(std::size(typ1));
      break;
    case Asynchronbalken:
      knoepfe = typ2;
      n = static_cast<int16_t>(std::size(typ2));
      break;
    case Standardbalken:
      knoepfe = typ3;
      n = static_cast<int16_t>(std::size(typ3));
      break;
    default:
      break;
  }
  zustand.aktuell = Liste::arbeit;
  if (n == 0) {
    zustand.arbeitsliste.reset();
    return;
  }
  Neue_Liste();
  intern::Bauer bau(zustand.arbeitsliste.get());
  for (int16_t i = 0; i < n; ++i) {
    const Balkenknopf& k = knoepfe[i];
    // A click reports this nr and a key the constant from Tasten_Von, so the row order of the
    // tables must agree with those constants.
    int16_t nr = static_cast<int16_t>(i + 1);
    Setze_Punkt(bau.Naechster(), false, 1, k.x1, 850, k.x2, 950, nr, k.zeile1, k.tx1, k.ty1,
                Sprache::Tr(k.zeile2), k.tx2, k.ty2, nr, nr, nr, nr);
  }
  Zeichne_Punkte(1, n);
}

void Menuebalken(int16_t& arg) {
  zustand.parameter[0] = 0;
  int32_t x = 0, y = 0;
  bool click = false;
  Abfrage(x, y, click);
  if (click) {
    Menuepunkt* p = nullptr;
    zustand.parameter[0] = Punkt_An(x, y, p);
  } else {
    // arg is still the bar type here; the end of the function overwrites it with the result, so
    // callers set it again before the next poll.
    zustand.parameter[0] = Aktion(arg, x, y);
    if (x == events::KeyPlus || x == events::KeyMinus) {
      Tempo_Taste(static_cast<char>(x));
      // Every pace key already waiting counts now, so that an action key
      // behind them is seen at the next poll and not one step per key later.
      uint8_t naechste = 0;
      // Peeking leaves any other key in the queue; ReadKey then removes only a key known to be "+"
      // or "-".
      while (events::PeekKey(naechste) &&
             (naechste == events::KeyPlus || naechste == events::KeyMinus)) {
        events::ReadKey();
        Tempo_Taste(static_cast<char>(naechste));
      }
      Vgeschw::ZeigeTempo();
    }
  }
  arg = zustand.parameter[0] != 0 ? 1 : 0;
}

void Tempo_Taste(char taste) {
  // The speed list, not the bar's: the bar stays the current list.
  Menuepunkt* p = zustand.tempoliste.get();
  Menuepunkt* markiert = nullptr;
  for (Menuepunkt* q = p; q; q = q->next.get()) {
    if (q->nr >= Tempo::Stufen.von && q->markiert) {
      markiert = q;
      break;
    }
  }
  int16_t ziel = markiert ? markiert->nr : 0;
  if (markiert) {
    // At either end ziel stays put: "+" on level 11 clears the mark here and the loop below sets
    // it on the same item again.
    markiert->markiert = false;
    if (taste == '+' && ziel < Tempo::Stufen.bis()) ++ziel;
    if (taste == '-' && ziel > Tempo::Stufen.von) --ziel;
  }
  // The key is passed on even when no level is marked; only the highlight is skipped then.
  Vgeschw::Aender_Zeit(static_cast<int16_t>(static_cast<unsigned char>(taste)));
  for (Menuepunkt* q = p; q && markiert; q = q->next.get()) {
    if (q->nr == ziel) {
      q->markiert = true;
      break;
    }
  }
}

bool Balken_Beenden() {
  int16_t arg = Standardbalken;
  Menuebalken(arg);
  if (arg == 0) return false;
  const int16_t aktion = Hole_Param(1);
  // Blocks here, but aktion keeps its value, so a pause returns false and the run goes on.
  if (aktion == Knopf::Pause) Maustast::Warte_Auf_F3();
  return aktion == Knopf::Beenden;
}

void Warte_Auf_Beenden() {
  const events::WaitHint hinweis(events::HintEnd);
  for (;;) {
    int16_t arg = Standardbalken;
    Menuebalken(arg);
    if (arg != 0 && Hole_Param(1) == Knopf::Beenden) return;
  }
}

}  // namespace Menue
