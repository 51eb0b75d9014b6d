/*
 * Decodes the embedded PNG with libpng, header first and pixels second, and hands the result to
 * SDL; a failed step returns early.
 */
#include "platform/sdl/icon.h"

#include <SDL.h>
#include <png.h>

#include <cstddef>
#include <vector>

namespace sdl::data {
extern const unsigned char netzlabor_png[];
extern const std::size_t netzlabor_png_size;
}  // namespace sdl::data

namespace sdl {

void SetWindowIcon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data::netzlabor_png, data::netzlabor_png_size))
    return;
  // Must come before PNG_IMAGE_SIZE, which depends on the format.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return;
  }
  // The surface borrows the pixels, so rgba must outlive it.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      rgba.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
      static_cast<int>(image.width * 4), SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace sdl
