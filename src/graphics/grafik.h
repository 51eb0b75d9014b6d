// Grafik: drawing in virtual coordinates (0..1000 on both axes) over the
// graphics kernel, with the program's own colours, patterns, sizes and fonts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace Grafik {

enum Farbtyp : uint8_t { schwarz = 0, weiss = 1, rot = 2, tuerkis = 3, gelb = 4 };
enum Mustertyp : uint8_t {
  leer = 0,
  voll = 1,
  horizontal = 2,
  slash = 3,
  fettslash = 4,
  fettbkslash = 5,
  bkslash = 6,
  horvert = 7,
  kreuzend = 8,
  engkreuzend = 9,
  weitepunkte = 10,
  dichtepunkte = 11
};
enum Groessentyp : uint8_t { klein = 0, mittel = 1, gross = 2, extra = 3 };
// "default" is a keyword in C++, hence the trailing underscore.
enum Fonttyp : uint8_t { default_ = 0, triplex = 1, small = 2, sansserif = 3, gothic = 4 };
enum Formtyp : uint8_t { rund = 0, dreieckig = 1, viereckig = 2 };

struct Textfeld;
using Textbeobachter = void (*)(const Textfeld& feld);

struct Zustand {
  int16_t treiber = 0;  // detected driver
  int16_t modus = 0;    // detected mode
  // Where an English text went, by its German original and that one's place
  // (x, y, character size): decided once, on the ground its first drawing
  // finds, so that a redraw over itself lands on the same pixels.
  std::map<std::tuple<const char*, int32_t, int32_t, int32_t>, int32_t> englischePlaetze;
  Textbeobachter textbeobachter = nullptr;  // see SetzeTextbeobachter
};
extern Zustand zustand;

void Graf_Auf();
void Graf_Zu();
void LoescheBildschirm();
void Punkt(int32_t x, int32_t y, Farbtyp farbe);
void Linie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Farbtyp farbe);
void Pfeil(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
           int32_t y3, Farbtyp farbe);
void Rechteck(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Farbtyp farbe, Mustertyp muster,
              bool fuellen);
void Fenster(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool loeschen);
void Elypse(int32_t x, int32_t y, int32_t xradius, int32_t yradius, int32_t startwinkel,
            int32_t endwinkel, Farbtyp farbe);
void Kreis(int32_t x, int32_t y, int32_t radius, Farbtyp farbe, Mustertyp muster, bool fuellen);
void Textaus(int32_t x, int32_t y, Fonttyp font, Groessentyp groesse, Farbtyp farbe,
             const std::string& text);

// For the layout test: each text as it is about to be drawn, its rectangle in
// screen pixels (x, y the top left corner). nullptr: none.
struct Textfeld {
  int16_t x, y;
  uint16_t breite, hoehe;
  const std::string& text;
};
void SetzeTextbeobachter(Textbeobachter beobachter);
void Balken(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t zellen, int32_t gefuellt,
            Farbtyp farbe);
int16_t TextBreite(int16_t anzahl, Fonttyp font, uint8_t zeichengroesse);
int16_t TextGroesse(const std::string& text, Fonttyp font, uint8_t zeichengroesse);

// Composite figures.
void Elemente_Der_Synchronisation(uint8_t art);
void Thor(bool offen);
void ZeichneNachricht(int32_t x, int32_t y, int32_t radius, bool unterdruecken, Farbtyp farbe,
                      bool sichtbar, char buchstabe);

// The rules behind the operations, exposed for tests.
int16_t SkaliereX(int32_t v);
int16_t SkaliereY(int32_t v);
uint16_t Geraetefarbe(Farbtyp farbe);
uint16_t Zeichengroesse(Groessentyp groesse);
// The shifted text position of Textaus.
void TextVerschiebung(int32_t& x, int32_t& y, Groessentyp groesse);

}  // namespace Grafik
