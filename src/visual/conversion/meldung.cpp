// The message box of the conversion, over the picture.
#include "graphics/grafik.h"
#include "pacing/maustast.h"
#include "platform/fonts/fonts.h"
#include "sprache/sprache.h"
#include "visual/conversion/dauadu_intern.h"

namespace dauadu {

std::string Kuerzen(const std::string& text, size_t maxZeichen) {
  const size_t zeichen = fonts::CharCount(text);
  if (zeichen <= maxZeichen) return text;
  return "..." + text.substr(fonts::CharOffset(text, zeichen - (maxZeichen - 3)));
}

void Meldung(const std::vector<std::string>& zeilen) {
  zustand.meldung = zeilen;
  constexpr int32_t x1 = 80, y1 = 360, x2 = 920;
  const int32_t y2 = y1 + 40 + 40 * static_cast<int32_t>(zeilen.size() + 1);
  Grafik::Fenster(x1, y1, x2, y2, true);
  Grafik::Fenster(0, 0, 1000, 1000, false);
  Grafik::Rechteck(x1, y1, x2, y2, Grafik::rot, Grafik::leer, false);
  int32_t y = y1 + 25;
  for (const std::string& z : zeilen) {
    Grafik::Textaus(x1 + 30, y, Grafik::default_, Grafik::klein, Grafik::weiss, Kuerzen(z, 62));
    y += 40;
  }
  Grafik::Textaus(x1 + 30, y, Grafik::default_, Grafik::klein, Grafik::tuerkis,
                  Sprache::Tr("Weiter mit einer beliebigen Taste"));
  // As the last line says: a key (or a click) and nothing else ends the box.
  int32_t x = 0, taste = 0;
  bool maus = true;
  Maustast::Warten(x, taste, maus);
  Grafik::Fenster(x1, y1, x2, y2 + 1, true);
  Grafik::Fenster(0, 0, 1000, 1000, false);
}

}  // namespace dauadu
