// What the files of dauadu share among themselves.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "visual/conversion/dauadu.h"

namespace dauadu {

// The longest file the program writes: 12 base values and 61 samples.
constexpr size_t MaxDateiBytes = 2 * (BasisWerte + MaxAbtastungen);

// The text cut to its last maxZeichen characters (UTF-8), "..." in front.
std::string Kuerzen(const std::string& text, size_t maxZeichen);
// The amplitude of height y as the axis shows it, for a sentence: in tenths
// (achse, negative below zero) and as whole units and tenths of its size.
struct Achsenwert {
  int32_t achse;
  int32_t ganz;
  int32_t zehntel;
};
Achsenwert Amplitude(int32_t y, bool runden);
// A message in a box over the picture; it stays until a key or a click, then
// the box is blanked again.
void Meldung(const std::vector<std::string>& zeilen);

}  // namespace dauadu
