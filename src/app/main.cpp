// The native program: a window when there is one, else a headless script.
#include <csignal>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "menus/menue.h"
#include "messreihe/fenster.h"

#ifdef NETZLABOR_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif

int main(int argc, char** argv) {
  // A closed pipe is a write error that the program reports, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  app::WindowOpener openWindow;
#ifdef NETZLABOR_HAVE_SDL
  openWindow = [](const shell::Options& opt, std::string& error) -> std::unique_ptr<events::Backend> {
    sdl::Options o;
    o.scale = opt.scale;
    o.fullscreen = opt.fullscreen;
    o.smooth = opt.smooth;
    o.bild = {opt.bildgroesse, opt.bildstreifen, opt.bilddiagramm};
    std::unique_ptr<events::Backend> fenster = sdl::Open(o, error);
    // F5 in the window's selection menus: the series of the marked setting.
    if (fenster) Menue::Setze_Messreihe(Messreihe::ImFenster);
    return fenster;
  };
#endif
  return app::Main(std::vector<std::string>(argv + 1, argv + argc), openWindow);
}
