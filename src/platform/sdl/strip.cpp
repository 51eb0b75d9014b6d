/*
 * Copies the strip's lines and colours from the event services and paints such a copy, with rule
 * and background, into a pixel buffer the caller owns.
 */
#include "platform/sdl/strip.h"

#include "platform/fonts/fonts.h"

namespace sdl {

StripText CurrentStrip() {
  StripText s;
  for (int i = 0; i < events::StripLines; ++i) {
    s.text[i] = events::StripLine(i);
    s.colour[i] = events::StripColour(i);
  }
  return s;
}

void DrawStrip(const StripText& strip, const uint32_t palette[16], uint32_t* pixels, int pitch) {
  for (int y = 0; y < StripH; ++y) {
    uint32_t fill = palette[y == 0 ? StripRuleColour : 0];
    for (int x = 0; x < StripW; ++x) pixels[y * pitch + x] = fill;
  }
  for (int line = 0; line < events::StripLines; ++line) {
    std::string cp437 = fonts::ToCp437(strip.text[line]);
    uint32_t ink = palette[strip.colour[line] & 15];
    int top = StripLineY[line];
    // The limit counts CP437 bytes, one per glyph, so a UTF-8 umlaut takes one place; longer text
    // is cut off.
    for (size_t i = 0; i < cp437.size() && i < events::StripWidth; ++i) {
      const uint8_t* glyph = fonts::BitmapGlyph(static_cast<uint8_t>(cp437[i]));
      int left = StripTextX + static_cast<int>(i) * 8;
      for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
          // Bit 7 is the left edge: a row of 0x81 inks columns 0 and 7.
          if (glyph[r] & (0x80 >> c)) pixels[(top + r) * pitch + left + c] = ink;
        }
      }
    }
  }
}

}  // namespace sdl
