// Placeholder until the multiplexing visualisation lands.
#include "visual/netarch/multiplexing.h"

namespace MULTIPLEXING {
void SteuerMulti(int16_t) {}
}  // namespace MULTIPLEXING
