// Screenshots read back as RGB, for tests that look at pictures (the kernel).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bgi/frame.h"

namespace testsupport {

// A screenshot as 8-bit RGB rows.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  bool Is(int x, int y, bgi::Rgb c) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    return rgb[i] == c.r && rgb[i + 1] == c.g && rgb[i + 2] == c.b;
  }
};

// Reads a PNG file; false when it is missing or broken.
bool DecodePng(const std::string& path, Picture& picture);

}  // namespace testsupport
