// The page has no use for PNG files: the shell links the headless backend,
// which the browser never runs. Its two calls into libpng are answered here,
// so that the browser build needs no libpng of its own.
#include <png.h>

extern "C" {

void png_image_free(png_imagep image) { (void)image; }

int png_image_write_to_file(png_imagep image, const char* file, int convert_to_8bit,
                            const void* buffer, png_int_32 row_stride, const void* colormap) {
  (void)image;
  (void)file;
  (void)convert_to_8bit;
  (void)buffer;
  (void)row_stride;
  (void)colormap;
  return 0;  // "could not be written"
}

}  // extern "C"
