// The current frame as an RGB PNG file: for the headless shots and the
// window's F12.
#pragma once

#include <cstdint>
#include <string>

namespace png {

// Writes the frame buffer in its palette colours to path, through a
// temporary file next to it, so that a failed write leaves no half picture.
// Returns false on failure.
bool SaveFrame(const std::string& path);
// The same for any w x h palette indices (a picture made larger or with the
// strip), in the palette colours.
bool SavePixels(const std::string& path, const uint8_t* pixels, int w, int h);

}  // namespace png
