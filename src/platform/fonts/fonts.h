// The fonts under the kernel's text output: code page 437 mapping, the 8x8
// console font and the Hershey stroked fonts, all embedded at build time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fonts {

// Code page 437 index of a Unicode code point; '?' when the page has none.
uint8_t Cp437FromUnicode(char32_t cp);
// Unicode code point of a code page 437 index.
char32_t UnicodeFromCp437(uint8_t c);
// Decodes UTF-8 into code page 437 indices, one byte per character.
// Malformed sequences become '?'.
std::string ToCp437(std::string_view utf8);
// The code point that starts at byte pos, moving pos past it. A malformed or
// cut sequence gives ok false and moves pos by one byte.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos, bool& ok);
// Characters in a UTF-8 text: every byte that is no continuation byte counts.
std::size_t CharCount(std::string_view utf8);
// Byte offset where character n starts (counted as CharCount does); the
// text's size when it has n characters or fewer.
std::size_t CharOffset(std::string_view utf8, std::size_t n);
// The code a PC keyboard gives for a typed character: its code page 437
// index, 0 for control characters and characters the page lacks.
uint8_t KeyCode(char32_t cp);

// The 8 rows of the 8x8 glyph of a code page 437 index; bit 7 is the left
// column. Characters the console font lacks show its '?'.
const uint8_t* BitmapGlyph(uint8_t cp437);
// Whether the console font has a glyph of its own for the index.
bool HasBitmapGlyph(uint8_t cp437);

// A stroked glyph in Hershey units (y downwards).
struct StrokeGlyph {
  static constexpr int8_t kPenUp = -128;
  int8_t left = 0, right = 0;   // advance is right - left
  std::vector<int8_t> points;   // x, y pairs; a pair of kPenUp lifts the pen
  std::vector<int8_t> dots;     // x, y centres of filled dots (umlauts)
  bool present = false;
};

struct StrokeFont {
  int capTop = -12;   // top of the capitals
  int baseline = 9;   // foot of the capitals
  StrokeGlyph glyphs[256];  // by code page 437 index
};

// Stroked font by kernel font number 1..4 (Triplex, Small, SansSerif,
// Gothic); other numbers give Triplex.
const StrokeFont& Stroked(int font);

}  // namespace fonts
