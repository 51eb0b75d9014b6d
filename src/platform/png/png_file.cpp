/*
 * Converts palette indices to RGB bytes, encodes them as a PNG in memory and hands the result to
 * files::AtomicFile. SaveFrame only supplies the current frame buffer and its size; SavePixels
 * does the work for both. Each stage runs only after the one before it succeeded, so a picture
 * that cannot be encoded never touches the disk.
 */
#include "platform/png/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/files/files.h"

namespace png {

bool SaveFrame(const std::string& path, int* systemError) {
  return SavePixels(path, bgi::FrameBuffer(), bgi::FrameWidth(), bgi::FrameHeight(), systemError);
}

bool SavePixels(const std::string& path, const uint8_t* fb, int w, int h, int* systemError) {
  // Cleared before the arguments are checked, so a refused size or null buffer returns false with
  // 0 here and not an older errno.
  if (systemError != nullptr) *systemError = 0;
  if (w <= 0 || h <= 0 || fb == nullptr) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  uint32_t colours[16];
  bgi::PalettePixels(bgi::RgbaBytes, colours);
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
    // The mask keeps the index inside the 16 colours: 0x1F reads entry 15.
    const uint32_t c = colours[fb[i] & 15];
    rgb[i * 3] = static_cast<uint8_t>(c >> bgi::RgbaBytes.red);
    rgb[i * 3 + 1] = static_cast<uint8_t>(c >> bgi::RgbaBytes.green);
    rgb[i * 3 + 2] = static_cast<uint8_t>(c >> bgi::RgbaBytes.blue);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  // Encoded in memory first: the file only sees a whole picture.
  png_alloc_size_t size = 0;
  std::vector<uint8_t> bytes;
  // Without a buffer this call only reports the size needed; the second call encodes, and size
  // then holds the bytes really written.
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), w * 3, nullptr) != 0;
  if (ok) {
    bytes.resize(size);
    ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), w * 3, nullptr) != 0;
    bytes.resize(size);
  }
  png_image_free(&image);
  if (!ok) {
    // An encoder failure brings no errno of its own, so ENOMEM stands for any of them.
    if (systemError != nullptr) *systemError = ENOMEM;
    return false;
  }
  std::string dir, name;
  files::SplitPath(path, dir, name);
  files::AtomicFile file;
  files::Error e = file.Open(dir, name);
  // The first error is kept and skips the later steps, so Commit runs only after a complete write.
  if (e == files::Error::None) e = file.Write(bytes.data(), bytes.size());
  if (e == files::Error::None) e = file.Commit();
  if (systemError != nullptr) *systemError = file.SystemError();
  return e == files::Error::None;
}

}  // namespace png
