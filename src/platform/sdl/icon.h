// The window icon: the program's own icon (data/netzlabor.png), embedded at
// build time.
#pragma once

struct SDL_Window;

namespace sdl {

// Sets the icon of the window; without it the window keeps the default.
void SetWindowIcon(SDL_Window* window);

}  // namespace sdl
