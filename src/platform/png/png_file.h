// The current frame as an RGB PNG file: for the headless shots and the
// window's F12.
#pragma once

#include <cstdint>
#include <string>

namespace png {

// Writes the frame buffer in its palette colours to path, as the files
// service replaces a file: through a unique temporary file next to it,
// synced and renamed, so that a reader only ever sees a whole picture and a
// failed write leaves an earlier file as it was. Returns false on failure,
// with the errno in systemError when given.
bool SaveFrame(const std::string& path, int* systemError = nullptr);
// The same for any w x h palette indices (a picture made larger or with the
// strip), in the palette colours.
bool SavePixels(const std::string& path, const uint8_t* pixels, int w, int h,
                int* systemError = nullptr);

}  // namespace png
