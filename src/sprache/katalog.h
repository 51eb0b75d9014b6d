// The compiled catalogue: one record per translated entry of po/en.po,
// generated at build time by cmake/po.cmake.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Sprache::katalog {

struct Eintrag {
  const char* kontext;   // "" for none
  const char* deutsch;
  const char* englisch;
  int16_t platz;         // room in characters of the 8 x 8 font, 0 when not noted
  // The German stands left-aligned with others: the English keeps its left edge.
  bool links = false;
};

extern const Eintrag eintraege[];
extern const std::size_t anzahl;

// The entry for (kontext, deutsch), or null.
const Eintrag* Finde(const char* kontext, const char* deutsch);

}  // namespace Sprache::katalog
