#include "graphics/position.h"

namespace Position {

void Positionberechnen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t schritt,
                       int32_t schritte, int32_t& x, int32_t& y) {
  // The fraction is quantised to thousandths before it is applied.
  int32_t t = (schritt * 1000) / schritte;
  x = (x2 - x1) * t / 1000 + x1;
  y = (y2 - y1) * t / 1000 + y1;
}

}  // namespace Position
