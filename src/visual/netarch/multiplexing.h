// MULTIPLEXING: direct and multiplexed lines side by side.
#pragma once

#include <cstdint>

namespace MULTIPLEXING {
void SteuerMulti(int16_t verkehr);
}  // namespace MULTIPLEXING
