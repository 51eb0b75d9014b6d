// The X screen read back, apart from the tests: Xlib's macros clash with
// every other header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The root window of display as 0xRRGGBB pixels, row by row; empty when it
// cannot be read.
std::vector<uint32_t> GrabRoot(const std::string& display, int w, int h);

}  // namespace testsupport
