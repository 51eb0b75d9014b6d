/*
 * Copies the X server's root window into a vector, over a connection opened and closed within each
 * call.
 */
#include "root_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

std::vector<uint32_t> GrabRoot(const std::string& display, int w, int h) {
  std::vector<uint32_t> px;
  ::Display* d = XOpenDisplay(display.c_str());
  if (!d) return px;
  // w and h must lie within the root window, or Xlib raises a BadMatch error instead of returning
  // null.
  XImage* img = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (img) {
    px.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            static_cast<uint32_t>(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
  }
  XCloseDisplay(d);
  return px;
}

}  // namespace testsupport
