// The window and its window system: whether a window manager looks after it
// (without one nobody acts on a request for full screen, so the window does
// it by itself), and a window destroyed from outside, which is to end the
// program like a close, not with an X error.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace sdl {

// True unless the window is on X11 and no window manager announces itself
// there (also when that cannot be told).
bool WindowManagerRuns(SDL_Window* window);

// From now on, X errors about the window mark it gone instead of ending the
// program, and its destruction comes as an event (see WindowGone).
void WatchWindow(SDL_Window* window);
// Whether the window was destroyed from outside; ev may be the event that
// tells so.
bool WindowGone(const SDL_Event* ev);

}  // namespace sdl
