/*
 * Draws lines, figures and text on the BGI screen from coordinates that are turned into pixels by
 * the current screen size. Driver and mode, which Graf_Auf stores in zustand, choose the device
 * colours, character sizes and text shifts, so Graf_Auf comes before any drawing. The figures go
 * through Rechteck, Kreis and Linie, all labels through Textaus. In English, Textaus first
 * measures the pixels already on the screen to centre a translation, and remembers the result in
 * zustand; what lies under a label must therefore be drawn before it.
 */
#include "graphics/grafik.h"

#include <algorithm>
#include <cstdlib>

#include "platform/bgi/graph.h"
#include "platform/fonts/fonts.h"
#include "sprache/sprache.h"

namespace Grafik {

Zustand zustand;

namespace {

bool IstCgaArtig() {
  return zustand.treiber == bgi::CGA || zustand.treiber == bgi::MCGA ||
         zustand.treiber == bgi::ATT400;
}

// Neither this nor IstCgaArtig holds for the remaining drivers or before Graf_Auf; those get the
// last table of each choice and no text shift.
bool IstEgaArtig() {
  return zustand.treiber == bgi::EGA || zustand.treiber == bgi::EGA64 ||
         zustand.treiber == bgi::VGA;
}

// The low 16 bits of a scaled value, as the kernel takes it.
int16_t Skaliere(int32_t v, int16_t max) {
  // The product is formed unsigned, so a large v wraps instead of overflowing a signed value; the
  // division then truncates towards zero. With max 639, v = 500 gives 319500 / 1000 = 319, and v =
  // 1000 gives 639, the last pixel.
  int32_t p = static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(int32_t{max}));
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(p / 1000)));
}

}  // namespace

int16_t SkaliereX(int32_t v) { return Skaliere(v, bgi::GetMaxX()); }
int16_t SkaliereY(int32_t v) { return Skaliere(v, bgi::GetMaxY()); }

// The enum value is the index into the table; a value beyond gelb counts as schwarz. So rot
// becomes 2 on CGA, 4 on EGA and VGA, and 1 elsewhere. Different colours can share a number: on
// CGA weiss and gelb are both 4.
uint16_t Geraetefarbe(Farbtyp farbe) {
  static constexpr uint16_t cga[5] = {0, 4, 2, 1, 4};
  static constexpr uint16_t ega[5] = {0, 15, 4, 3, 14};
  static constexpr uint16_t sonst[5] = {0, 1, 1, 1, 1};
  unsigned i = farbe < 5 ? farbe : 0;
  if (IstCgaArtig()) return cga[i];
  if (IstEgaArtig()) return ega[i];
  return sonst[i];
}

uint16_t Zeichengroesse(Groessentyp groesse) {
  static constexpr uint16_t cgaHi[4] = {3, 8, 10, 3};
  static constexpr uint16_t cga[4] = {1, 5, 8, 1};
  static constexpr uint16_t sonst[4] = {1, 2, 3, 5};
  unsigned i = groesse < 4 ? groesse : 0;
  // Only CGA-like drivers have sizes of their own, with larger ones in mode 5; EGA and VGA share
  // the last table with all other drivers.
  if (IstCgaArtig()) return zustand.modus == 5 ? cgaHi[i] : cga[i];
  return sonst[i];
}

namespace {

void Positionsfaktoren(Groessentyp groesse, int16_t& fx, int16_t& fy) {
  fx = 0;
  fy = 0;
  if (IstCgaArtig()) {
    if (zustand.modus == 4) {
      fx = 200;
      fy = -320;
    } else if (zustand.modus == 5) {
      fx = 100;
      fy = -100;
    } else {
      fx = 20;
      fy = -300;
    }
  } else if (IstEgaArtig()) {
    if (zustand.modus == 0) {
      fx = 0;
      fy = -100;
    } else if (zustand.modus == 1) {
      if (groesse == klein) {
        fx = 80;
        fy = 40;
      } else if (groesse == mittel) {
        fx = 40;
        fy = 180;
      } else {
        fx = 20;
        fy = 120;
      }
    } else {
      if (groesse == klein) {
        fx = 90;
        fy = 40;
      } else if (groesse == mittel) {
        fx = 30;
        fy = 280;
      } else {
        fx = 10;
        fy = 200;
      }
    }
  }
}

// A text holds at most 255 characters; cut at a character, never inside
// the bytes of an umlaut.
std::string Hoechstens255(const std::string& text) {
  return text.substr(0, fonts::CharOffset(text, 255));
}

}  // namespace

// Works in virtual units, before scaling. The factors are multiplied by the size's number, so
// klein (0) never moves. For gross in CGA mode 4, x grows by 2 * 200 / 50 = 8 and y by 2 * -320 /
// 20 = -32. The divisions truncate: mittel in EGA mode 1 gives 40 / 50 = 0 for x and 180 / 20 = 9
// for y.
void TextVerschiebung(int32_t& x, int32_t& y, Groessentyp groesse) {
  int16_t fx, fy;
  Positionsfaktoren(groesse, fx, fy);
  int16_t px = static_cast<int16_t>(groesse * fx);
  int16_t py = static_cast<int16_t>(groesse * fy);
  x += px / 50;
  y += py / 20;
}

void Graf_Auf() {
  zustand.treiber = 0;
  zustand.modus = 0;
  // The remembered places are pixels measured on the previous screen and would not fit another
  // mode or its fresh contents.
  zustand.englischePlaetze.clear();
  bgi::InitGraph(zustand.treiber, zustand.modus, "");
}

void Graf_Zu() { bgi::CloseGraph(); }

void LoescheBildschirm() { bgi::ClearDevice(); }

void Punkt(int32_t x, int32_t y, Farbtyp farbe) {
  bgi::PutPixel(SkaliereX(x), SkaliereY(y), Geraetefarbe(farbe));
}

void Linie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Farbtyp farbe) {
  bgi::SetColor(Geraetefarbe(farbe));
  bgi::Line(SkaliereX(x1), SkaliereY(y1), SkaliereX(x2), SkaliereY(y2));
}

void Pfeil(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
           int32_t y3, Farbtyp farbe) {
  Linie(x0, y0, x1, y1, farbe);
  Linie(x0, y0, x2, y2, farbe);
  Linie(x0, y0, x3, y3, farbe);
}

void Rechteck(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Farbtyp farbe, Mustertyp muster,
              bool fuellen) {
  uint16_t f = Geraetefarbe(farbe);
  bgi::SetColor(f);
  bgi::Rectangle(SkaliereX(x1), SkaliereY(y1), SkaliereX(x2), SkaliereY(y2));
  // The fill starts one pixel inside the top left corner and stops at the colour of the outline,
  // so the outline must be drawn first and in the same colour. With corners swapped or equal that
  // start would not lie inside; only the outline is drawn then.
  if (fuellen && x1 < x2 && y1 < y2) {
    bgi::SetFillStyle(muster, f);
    bgi::FloodFill(static_cast<int16_t>(SkaliereX(x1) + 1), static_cast<int16_t>(SkaliereY(y1) + 1),
                   f);
  }
}

void Fenster(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool loeschen) {
  bgi::SetViewPort(SkaliereX(x1), SkaliereY(y1), SkaliereX(x2), SkaliereY(y2), true);
  if (loeschen) bgi::ClearViewPort();
}

void Elypse(int32_t x, int32_t y, int32_t xradius, int32_t yradius, int32_t startwinkel,
            int32_t endwinkel, Farbtyp farbe) {
  bgi::SetLineStyle(bgi::SolidLn, 0, bgi::ThickWidth);
  bgi::SetColor(Geraetefarbe(farbe));
  bgi::Ellipse(SkaliereX(x), SkaliereY(y), static_cast<int16_t>(startwinkel),
               static_cast<int16_t>(endwinkel), static_cast<uint16_t>(SkaliereX(xradius)),
               static_cast<uint16_t>(SkaliereY(yradius)));
  // The line style stays set in the kernel, so without this the lines drawn afterwards would be
  // thick too.
  bgi::SetLineStyle(bgi::SolidLn, 0, bgi::NormWidth);
}

void Kreis(int32_t x, int32_t y, int32_t radius, Farbtyp farbe, Mustertyp muster, bool fuellen) {
  uint16_t f = Geraetefarbe(farbe);
  bgi::SetColor(f);
  // The radius is scaled by the width alone, for both directions; Elypse scales each of its radii
  // by its own axis.
  int16_t r = SkaliereX(radius);
  bgi::Circle(SkaliereX(x), SkaliereY(y), static_cast<uint16_t>(r));
  if (fuellen) {
    bgi::SetFillStyle(muster, f);
    // Starts just below the top of the circle, not at its centre.
    bgi::FloodFill(static_cast<int16_t>(SkaliereX(x) + 1),
                   static_cast<int16_t>(SkaliereY(y) - r + 1), f);
  }
}

namespace {

// The columns a text's glyphs cover, its blanks at either end left out, from
// its left edge; von > bis for a text of blanks only.
struct Tinte {
  int32_t von, bis;
};
// Measured with the text style set at the moment. With characters 8 pixels wide, two blanks, "AB"
// and one blank give von = 16 and bis = 4 * 8 - 1 = 31. An empty text counts as blanks only.
Tinte TinteVon(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return {0, -1};
  const size_t b = text.find_last_not_of(' ');
  return {bgi::TextWidth(text.substr(0, a)), bgi::TextWidth(text.substr(0, b + 1)) - 1};
}

// Whether column x shows nothing but the ground colour from y1 to y2, both included.
bool Frei(int32_t x, int32_t y1, int32_t y2, uint16_t grund) {
  for (int32_t y = y1; y <= y2; ++y)
    if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) != grund) return false;
  return true;
}

// The left edge of the translation text of the German deutsch at px: where
// the German would stand centred on its free ground (a box's fill, the black
// screen, up to the first other pixel of its rows), within one character,
// the translation takes its middle, as far as the screen allows; anywhere
// else its left edge.
int32_t Platz_Messen(int32_t px, int32_t py, const std::string& deutsch, const std::string& text) {
  const Tinte de = TinteVon(deutsch), en = TinteVon(text);
  if (de.von > de.bis || en.von > en.bis) return px;
  const int32_t maxX = bgi::GetMaxX(), maxY = bgi::GetMaxY();
  // The rows are cut to the screen, so that only pixels on it are read; columns that leave it end
  // the measuring below.
  const int32_t y1 = std::clamp<int32_t>(py, 0, maxY);
  const int32_t y2 = std::clamp<int32_t>(py + bgi::TextHeight(deutsch) - 1, 0, maxY);
  const int32_t links = px + de.von, rechts = px + de.bis;
  if (links < 0 || rechts > maxX) return px;
  // The ground: the colour most of the German text's place shows now.
  uint32_t anzahl[16] = {};
  for (int32_t y = y1; y <= y2; ++y)
    for (int32_t x = links; x <= rechts; ++x)
      ++anzahl[bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) & 15];
  // On a tie the lowest colour number wins, as max_element returns the first maximum.
  const uint16_t grund = static_cast<uint16_t>(std::max_element(anzahl, anzahl + 16) - anzahl);
  int32_t raumLinks = links, raumRechts = rechts;
  while (raumLinks > 0 && Frei(raumLinks - 1, y1, y2, grund)) --raumLinks;
  while (raumRechts < maxX && Frei(raumRechts + 1, y1, y2, grund)) ++raumRechts;
  // Twice the middles, to stay in whole pixels.
  const int32_t mitte2 = links + rechts, raum2 = raumLinks + raumRechts;
  // Both sides are doubled, so this compares the distance of the middles with one character.
  // German on 100..179 over ground 90..199 gives 279 and 289: 10 is within 16 for 8-pixel
  // characters, so it counts as centred. English ink of 0..47 then starts at (279 - 47) / 2 = 116
  // and covers 116..163, with the same doubled middle.
  if (std::abs(mitte2 - raum2) > 2 * bgi::TextWidth("B")) return px;
  const int32_t neu = (mitte2 - (en.von + en.bis)) / 2;
  // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow; a
  // text wider than the screen starts at 0.
  return std::clamp<int32_t>(neu, 0, std::max<int32_t>(0, maxX + 1 - bgi::TextWidth(text)));
}

// An English text is centred where its German original stands centred. The
// place is decided once, on the ground its first drawing finds, so that a
// redraw over itself lands on the same pixels.
int32_t Englischer_Platz(int32_t px, int32_t py, const std::string& text) {
  const char* herkunft = Sprache::Herkunft(text);
  if (herkunft == nullptr) return px;
  // The original is compared by its address, not its letters. The width of "B" stands for the
  // character size, so the text style must be set before the call.
  const auto schluessel = std::make_tuple(herkunft, px, py, bgi::TextWidth("B"));
  const auto it = zustand.englischePlaetze.find(schluessel);
  if (it != zustand.englischePlaetze.end()) return it->second;
  const int32_t x = Platz_Messen(px, py, Hoechstens255(herkunft), text);
  zustand.englischePlaetze.emplace(schluessel, x);
  return x;
}

}  // namespace

void Textaus(int32_t x, int32_t y, Fonttyp font, Groessentyp groesse, Farbtyp farbe,
             const std::string& text) {
  TextVerschiebung(x, y, groesse);
  uint16_t f = font;
  // CGA-like drivers draw every text in the font small, whatever the caller asks for.
  if (IstCgaArtig()) f = small;
  bgi::SetColor(Geraetefarbe(farbe));
  bgi::SetTextStyle(f, bgi::HorizDir, Zeichengroesse(groesse));
  const std::string gezeigt = Hoechstens255(text);
  int32_t px = SkaliereX(x);
  const int32_t py = SkaliereY(y);
  if (Sprache::Aktuell() == Sprache::Kennung::En) px = Englischer_Platz(px, py, gezeigt);
  // Reports the final place, after shift and centring. The field refers to the local string, so an
  // observer that keeps the text must copy it.
  if (zustand.textbeobachter != nullptr)
    zustand.textbeobachter({static_cast<int16_t>(px), static_cast<int16_t>(py),
                            bgi::TextWidth(gezeigt), bgi::TextHeight(gezeigt), gezeigt});
  bgi::OutTextXY(static_cast<int16_t>(px), static_cast<int16_t>(py), gezeigt);
}

void SetzeTextbeobachter(Textbeobachter beobachter) { zustand.textbeobachter = beobachter; }

// Cells count from 1 at the top to zellen at the bottom, and the lowest gefuellt of them are
// filled; gefuellt is expected within 0..zellen. The area is cleared even when there are no cells.
// A height of 440 in 4 cells gives 110 each.
void Balken(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t zellen, int32_t gefuellt,
            Farbtyp farbe) {
  Fenster(x1, y1, x2, y2, true);
  // Back to the whole screen, because the cells are given in full-screen coordinates.
  Fenster(0, 0, 1000, 1000, false);
  if (zellen <= 0) return;
  int32_t h = y2 - y1;
  auto oben = [&](int16_t i) { return y1 + (h / zellen) * (i - 1); };
  auto unten = [&](int16_t i) { return y1 + (h * i) / zellen; };
  int16_t n = static_cast<int16_t>(zellen);
  int16_t k = static_cast<int16_t>(gefuellt);
  for (int16_t i = n; i >= n - k + 1; --i) Rechteck(x1, oben(i), x2, unten(i), farbe, voll, true);
  for (int16_t i = static_cast<int16_t>(n - k); i >= 1; --i)
    Rechteck(x1, oben(i), x2, unten(i), farbe, voll, false);
}

// The width of anzahl letters B in virtual units, the reverse of SkaliereX; counts above 101 are
// measured as 101. Ten letters of 8 pixels at a GetMaxX of 639 give 80000 / 639 = 125. The text
// style stays changed afterwards.
int16_t TextBreite(int16_t anzahl, Fonttyp font, uint8_t zeichengroesse) {
  static const std::string bs(101, 'B');
  bgi::SetTextStyle(font, bgi::HorizDir, zeichengroesse);
  std::string s = anzahl <= 0 ? std::string() : bs.substr(0, anzahl > 101 ? 101 : anzahl);
  int32_t w = bgi::TextWidth(s);
  return static_cast<int16_t>((w * 1000) / bgi::GetMaxX());
}

int16_t TextGroesse(const std::string& text, Fonttyp font, uint8_t zeichengroesse) {
  std::string kopie = text;
  bgi::SetTextStyle(font, bgi::HorizDir, zeichengroesse);
  int32_t h = bgi::TextHeight(kopie);
  return static_cast<int16_t>((h * 1000) / bgi::GetMaxY());
}

// ---- Composite figures ----

void Elemente_Der_Synchronisation(uint8_t art) {
  // The labels need the cleared screen: the first drawing of an English one measures the ground it
  // finds.
  bgi::SetBkColor(0);
  bgi::ClearDevice();
  auto block = [](int32_t a, int32_t b, int32_t c, int32_t d) { Rechteck(a, b, c, d, rot, voll, true); };
  auto rahmen = [](int32_t a, int32_t b, int32_t c, int32_t d) {
    Rechteck(a, b, c, d, weiss, leer, false);
  };
  auto text = [](int32_t x, int32_t y, const char* t) {
    Textaus(x, y, default_, klein, weiss, Sprache::Tr(t));
  };

  block(300, 240, 410, 260);
  block(300, 320, 340, 340);
  block(370, 320, 410, 340);
  text(310, 200, Sprache::TrNoop("Sender"));
  block(330, 340, 340, 740);
  block(370, 340, 380, 660);
  text(220, 460, Sprache::TrNoop("Daten-"));
  text(220, 500, Sprache::TrNoop("kanal"));
  block(370, 660, 410, 680);
  block(330, 740, 410, 760);
  text(300, 780, Sprache::TrNoop("Empfänger"));

  // The right end of both hatched strips: nearly the full width, or 740 for art 2, to stop short
  // of the bar at 810.
  int32_t ende = 990;
  if (art == 2) {
    text(765, 210, Sprache::TrNoop("Differenz"));
    text(855, 330, Sprache::TrNoop("gross"));
    text(855, 660, Sprache::TrNoop("klein"));
    Balken(810, 280, 840, 720, 4, 0, weiss);
    ende = 740;
  }
  // The strips fit between the red blocks: 270..310 lies between edges at 260 and 320, 690..730
  // between 680 and 740.
  Rechteck(0, 270, ende, 310, weiss, engkreuzend, true);
  Rechteck(350, 690, ende, 730, weiss, engkreuzend, true);

  if (art == 1) {
    rahmen(10, 160, 40, 210);
    rahmen(40, 160, 230, 210);
    rahmen(230, 160, 280, 210);
    rahmen(10, 210, 280, 250);
    rahmen(790, 750, 980, 800);
    text(10, 120, Sprache::TrNoop("Signal"));
  }
  Thor(true);
}

// Paints the piece between the two red walls, x 340 to 370. With offen it is filled red and then
// outlined in black, which sets it off from the walls; without, it is painted out in black.
void Thor(bool offen) {
  if (offen) {
    Rechteck(340, 660, 370, 680, rot, voll, true);
    Rechteck(340, 660, 370, 680, schwarz, voll, false);
  } else {
    Rechteck(340, 660, 370, 680, schwarz, leer, true);
  }
}

void ZeichneNachricht(int32_t x, int32_t y, int32_t radius, bool unterdruecken, Farbtyp farbe,
                      bool sichtbar, char buchstabe) {
  if (unterdruecken) return;
  // Hiding draws the same figure again in black, so it needs the same place, radius and letter as
  // the drawing it removes; whatever lay beneath is not restored.
  Farbtyp f = sichtbar ? farbe : schwarz;
  Kreis(x, y, radius, f, leer, false);
  // A blank has no pixels: only a letter is drawn (a step back re-runs many).
  if (buchstabe != ' ') Textaus(x - 3, y - 12, default_, klein, f, std::string(1, buchstabe));
}

}  // namespace Grafik
