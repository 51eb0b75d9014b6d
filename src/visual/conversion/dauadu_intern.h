// What the files of dauadu share among themselves.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "visual/conversion/dauadu.h"

namespace dauadu {

// The longest file the program writes: 12 base values and 61 samples.
constexpr size_t MaxDateiBytes = 2 * (BasisWerte + MaxAbtastungen);

// The text cut to its last maxZeichen characters (UTF-8), "..." in front.
std::string Kuerzen(const std::string& text, size_t maxZeichen);
// Reports sample or value k of height y and its code, with the amplitude as
// the axis shows it; the second kind is for an amplitude below zero.
void Wert_Melden(const Erklaerung::Art& art, const Erklaerung::Art& unter_null, int32_t k,
                 int32_t y, int32_t code, bool runden);
// A message in a box over the picture; it stays until a key or a click, then
// the box is blanked again.
void Meldung(const std::vector<std::string>& zeilen);

}  // namespace dauadu
