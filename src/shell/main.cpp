/*
 * Hands the command-line words, without the program name, to shell::Run, after registering the
 * factory that opens an SDL window in builds that have SDL.
 */
#include <string>
#include <vector>

#include "shell/shell.h"

#ifdef NETZLABOR_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif

int main(int argc, char** argv) {
#ifdef NETZLABOR_HAVE_SDL
  shell::SetzeFensterFabrik(
      [](const shell::Optionen& opt, std::string& fehler) -> std::unique_ptr<events::Backend> {
        sdl::Options o;
        o.scale = opt.scale;
        o.fullscreen = opt.fullscreen;
        return sdl::Open(o, fehler);
      });
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  return shell::Run(args);
}
