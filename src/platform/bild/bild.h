// The picture that a screenshot or a recording holds: the 640 x 480 frame,
// by default alone and pixel for pixel; for slides larger (each frame pixel
// a block of whole pixels) and with the explanation strip below it.
#pragma once

#include <cstdint>
#include <vector>

namespace bild {

struct Inhalt {
  int groesse = 1;        // each frame pixel a groesse x groesse block, 1..MaxGroesse
  bool streifen = false;  // the explanation strip below the frame
  // The panel (events::Panel, the diagram) right of the frame, while it is
  // shown; below it, beside the strip, black.
  bool diagramm = false;
  bool Schlicht() const { return groesse == 1 && !streifen && !diagramm; }
};
constexpr int MaxGroesse = 4;
// Lines the strip holds in a picture (a pause with more events counts the rest).
constexpr int StreifenZeilen = 4;

// The picture's size in pixels for the current frame.
void Groesse(const Inhalt& inhalt, int& w, int& h);

// The picture as palette indices, row by row; empty while graphics are closed.
void Zusammensetzen(const Inhalt& inhalt, std::vector<uint8_t>& pixel, int& w, int& h);

// The picture for a recording, made anew only when the frame or the strip
// changed since.
class Bild {
 public:
  explicit Bild(Inhalt inhalt = {}) : inhalt_(inhalt) {}
  const Inhalt& inhalt() const { return inhalt_; }
  void Setze(const Inhalt& inhalt);
  // True when the picture changed since the last call (the first: always).
  bool Neu();
  const uint8_t* Pixel() const { return pixel_.data(); }
  int Breite() const { return w_; }
  int Hoehe() const { return h_; }

 private:
  Inhalt inhalt_;
  std::vector<uint8_t> pixel_;
  int w_ = 0, h_ = 0;
  uint64_t frame_ = ~uint64_t{0}, streifen_ = ~uint64_t{0}, titel_ = ~uint64_t{0};
  uint64_t feld_ = ~uint64_t{0};
};

}  // namespace bild
