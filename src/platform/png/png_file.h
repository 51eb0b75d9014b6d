// The current frame as an RGB PNG file: for the headless shots and the
// window's F12.
#pragma once

#include <string>

namespace png {

// Writes the frame buffer in its palette colours to path, as the files
// service replaces a file: through a unique temporary file next to it,
// synced and renamed, so that a reader only ever sees a whole picture and a
// failed write leaves an earlier file as it was. Returns false on failure,
// with the errno in systemError when given.
bool SaveFrame(const std::string& path, int* systemError = nullptr);

}  // namespace png
