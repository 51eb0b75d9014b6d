// The rules a quantity follows exactly, derived from the models' own code
// (their constants and steps), never fitted to what was measured.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "messreihe/messreihe.h"
#include "visual/netarch/multiplexing.h"
#include "visual/sync/rech_syn.h"

namespace Messreihe {

namespace {

constexpr double Keine = std::numeric_limits<double>::quiet_NaN();

int16_t Punkt(const std::vector<int16_t>& punkte, size_t i) {
  return i < punkte.size() ? punkte[i] : int16_t{0};
}

// Rounds towards minus infinity, also for negative numerators.
int64_t Unten(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// ---- 6 Asynchron ----
// The frame: a start bit, n data bits, a parity bit unless "no", s stop
// bits, each P steps. With F2 held the next frame starts at the first bit
// boundary after the run-out, which lasts until the first stop bit has
// reached the tap (Abgriff + 1 steps after it was sent), at least one step.
double Asynchron(size_t groesse, const std::vector<int16_t>& punkte) {
  const int16_t geschwindigkeit = Punkt(punkte, 0), paritaet = Punkt(punkte, 1),
                datenbits = Punkt(punkte, 2), stoppbits = Punkt(punkte, 3);
  if (geschwindigkeit < 6 || datenbits < 15 || stoppbits < 18) return Keine;
  const int n = datenbits - 9, s = stoppbits - 17;
  const int p = Rech_Syn::Paritaetsbuchstabe(paritaet) == 'N' ? 0 : 1;
  const int b = 1 + n + p + s;
  const int P = Rech_Syn::Bitperiode(Rech_Syn::Baud(geschwindigkeit));
  switch (groesse) {
    case 0:
      return b;
    case 1:
      return 100.0 * n / b;
    case 2: {
      const int r = std::max(1, Rech_Syn::Abgriff + 1 - s * P);
      return P * (b + r / P + 1);
    }
    default:
      return Keine;
  }
}

// ---- 7 unequal clocks ----
// The sender's bit j reaches the receiver Abgriff + 1 + 20 j steps after the
// start (event steps count from 1); the receiver samples every p = 20 + d
// steps from step 2 on. Its first sample of a bit lies phi = p * ceil(35/p)
// - 35 steps into the first bit, each further one d steps later in its bit:
// sample k falls into bit k + floor((phi + k d) / 20), and a slip is where
// that floor changes.
double Ohnesynchron(size_t groesse, const std::vector<int16_t>& punkte) {
  const int16_t k = Punkt(punkte, 0);
  if (k < 2 || k > 17) return Keine;
  const int d = Rech_Syn::Prozent(k) / 5;
  const int p = 20 + d;
  if (d == 0) return Keine;
  switch (groesse) {
    case 0: {
      const int64_t a = Rech_Syn::Abgriff;
      const int64_t phi = p * ((a + p - 1) / p) - a;
      for (int64_t i = 1; i < 1000; ++i) {
        const int64_t jetzt = Unten(phi + i * d, 20), vorher = Unten(phi + (i - 1) * d, 20);
        if (jetzt != vorher) return static_cast<double>(i + jetzt + 1);
      }
      return Keine;
    }
    case 1:
      return static_cast<double>(p) / std::abs(d);
    case 2:
      return 100.0 * std::abs(d) / 20;
    default:
      return Keine;
  }
}

// ---- 10 Multiplexing ----
// k moves per step, one new pair per step. A direct message is removed on
// its 91st move (5 → 95 in ones, then out); a multiplexed one reaches the
// shared line on its 28th move (6 + 3·28 ≥ 90), leaves it on its 58th and is
// delivered on its 88th. A move m of a message made in step c falls into
// step c + ⌊(m − 1)/k⌋.
double Multiplexing(size_t groesse, const std::vector<int16_t>& punkte) {
  const int16_t verkehr = Punkt(punkte, 0);
  if (verkehr < 2 || verkehr > 4) return Keine;
  const int k = MULTIPLEXING::Schritte_Pro_Paar(verkehr);
  switch (groesse) {
    case 0: {
      int auf = 0;  // messages whose moves at a step's end lie in 28..57
      for (int m = 1; m * k <= 57; ++m) auf += m * k >= 28;
      return auf;
    }
    case 1:
      return (91 - 1) / k;
    case 2:
      return (88 - 1) / k;
    default:
      return Keine;
  }
}

// ---- 14 A/D ----
// Samples are taken at 0, Breite, 2 Breite, ... while a bar still ends on
// the axis of 800: Breite = 800 div n.
double AnalogDigital(size_t groesse, const std::vector<int16_t>& punkte) {
  const int16_t k = Punkt(punkte, 0);
  if (groesse != 0 || k < 2 || k > 13) return Keine;
  const int n = (k - 1) * 5;
  return 800 / (800 / n);
}

}  // namespace

double Regelwert(int item, size_t groesse, const std::vector<int16_t>& punkte) {
  const auto g = Groessen(item);
  if (groesse >= g.size() || g[groesse].regel == nullptr) return Keine;
  switch (item) {
    case 6:
      return Asynchron(groesse, punkte);
    case 7:
      return Ohnesynchron(groesse, punkte);
    case 10:
      return Multiplexing(groesse, punkte);
    case 14:
      return AnalogDigital(groesse, punkte);
    default:
      return Keine;
  }
}

}  // namespace Messreihe
