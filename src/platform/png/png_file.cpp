#include "platform/png/png_file.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/bgi/graph.h"

namespace png {

bool SaveFrame(const std::string& path) {
  return SavePixels(path, bgi::FrameBuffer(), bgi::FrameWidth(), bgi::FrameHeight());
}

bool SavePixels(const std::string& path, const uint8_t* fb, int w, int h) {
  if (w <= 0 || h <= 0 || fb == nullptr) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  uint32_t colours[16];
  bgi::PalettePixels(bgi::RgbaBytes, colours);
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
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
  std::string tmp = path + ".tmp";
  if (!png_image_write_to_file(&image, tmp.c_str(), 0, rgb.data(), w * 3, nullptr)) {
    png_image_free(&image);
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace png
