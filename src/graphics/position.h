// Position: the point a given fraction of the way along a segment.
#pragma once

#include <cstdint>

namespace Position {

void Positionberechnen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t schritt,
                       int32_t schritte, int32_t& x, int32_t& y);

}  // namespace Position
