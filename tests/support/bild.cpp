/*
 * Decodes a PNG through libpng's simplified API: the header first, then the pixels into a buffer
 * sized from it.
 */
#include "support/bild.h"

#include <png.h>

namespace testsupport {

bool DecodePng(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set before PNG_IMAGE_SIZE, which depends on it: 3 bytes a pixel, as Picture::Is indexes them.
  image.format = PNG_FORMAT_RGB;
  picture.w = static_cast<int>(image.width);
  picture.h = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace testsupport
