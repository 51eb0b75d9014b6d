// The current frame as an RGB PNG file: for the headless shots and the
// window's F12.
#pragma once

#include <string>

namespace png {

// Writes the frame buffer in its palette colours to path, through a
// temporary file next to it, so that a failed write leaves no half picture.
// Returns false on failure.
bool SaveFrame(const std::string& path);

}  // namespace png
