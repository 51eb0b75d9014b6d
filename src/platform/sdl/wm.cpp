/*
 * Asks the X server about a window manager and notices when the window is destroyed from outside;
 * builds without SDL's X11 driver get three constant answers. WatchWindow stores the window's id
 * and installs OnXError. From then on OnXError and WindowGone both set the shared flag gone, and
 * WindowGone reports it. Neither can recognise the window before WatchWindow has run.
 */
#include "platform/sdl/wm.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

namespace sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// libX11 is loaded already (SDL uses it); the few calls we need are looked up
// rather than linked.
struct X11 {
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using DefaultRoot = Window (*)(Display*);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  using ErrorHandler = int (*)(Display*, XErrorEvent*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

  void* lib = nullptr;
  InternAtom intern = nullptr;
  DefaultRoot root = nullptr;
  GetProperty get = nullptr;
  Free release = nullptr;
  SetErrorHandler setErrorHandler = nullptr;

  X11() {
    lib = SDL_LoadObject("libX11.so.6");
    // Without the library the pointers stay null; the functions below test them before use.
    if (!lib) return;
    intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(lib, "XInternAtom"));
    root = reinterpret_cast<DefaultRoot>(SDL_LoadFunction(lib, "XDefaultRootWindow"));
    get = reinterpret_cast<GetProperty>(SDL_LoadFunction(lib, "XGetWindowProperty"));
    release = reinterpret_cast<Free>(SDL_LoadFunction(lib, "XFree"));
    setErrorHandler = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(lib, "XSetErrorHandler"));
  }
  // kept loaded: the error handler must outlive every use of the library
};

X11& Lib() {
  static X11 x;
  return x;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL fills the structure only when it finds the caller's SDL version in it.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

std::atomic<unsigned long> watched{0};  // the X window, 0 for none
std::atomic<bool> gone{false};
X11::ErrorHandler previous = nullptr;

// Xlib's default handler ends the process; returning 0 here lets the program go on and close in
// order.
int OnXError(Display* d, XErrorEvent* e) {
  unsigned long w = watched.load();
  // BadWindow, BadDrawable, or the GL extension's own error for the drawable
  if (w != 0 && e->resourceid == w) {
    gone = true;
    return 0;
  }
  // once the window is gone, what SDL still asks of it fails in many ways
  if (gone) return 0;
  return previous ? previous(d, e) : 0;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  X11& x = Lib();
  if (!X11Info(window, info) || !x.intern || !x.root || !x.get || !x.release) return true;
  Display* d = info.info.x11.display;
  // True looks up an existing atom only: 0 means nobody on this server has named it, so no window
  // manager has announced itself.
  Atom check = x.intern(d, "_NET_SUPPORTING_WM_CHECK", True);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, rest = 0;
  unsigned char* data = nullptr;
  // A missing property also returns Success, with no items, so the count is tested too.
  bool runs = check != 0 &&
              x.get(d, x.root(d), check, 0, 1, False, AnyPropertyType, &type, &format, &items,
                    &rest, &data) == Success &&
              items > 0;
  if (data) x.release(data);
  return runs;
}

void WatchWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  X11& x = Lib();
  if (!X11Info(window, info) || !x.setErrorHandler) return;
  watched = info.info.x11.window;
  gone = false;
  X11::ErrorHandler before = x.setErrorHandler(&OnXError);
  // A second call gets OnXError itself back; kept as previous, it would call itself without end.
  if (before != &OnXError) previous = before;
  // SDL leaves these events off by default, and WindowGone needs them to see DestroyNotify.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool WindowGone(const SDL_Event* ev) {
  if (ev && ev->type == SDL_SYSWMEVENT && ev->syswm.msg &&
      ev->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& xe = ev->syswm.msg->msg.x11.event;
    // The flag stays set until the next WatchWindow, so later calls with null still report the
    // loss.
    if (xe.type == DestroyNotify && xe.xdestroywindow.window == watched.load()) gone = true;
  }
  return gone;
}

#else

bool WindowManagerRuns(SDL_Window*) { return true; }
void WatchWindow(SDL_Window*) {}
bool WindowGone(const SDL_Event*) { return false; }

#endif

}  // namespace sdl
