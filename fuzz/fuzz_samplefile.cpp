// libFuzzer target: the sample-file reader and the replay that follows it.
// The input is written as sample file 1; a refused file must leave no values
// behind, an accepted one is replayed headless to the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "visual/conversion/dauadu.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Verzeichnis() {
  static const fs::path p = [] {
    fs::path d = fs::temp_directory_path() / ("netzlabor-fuzz-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dauadu::SetzeDatenVerzeichnis(Verzeichnis().string());
  const std::string name = dauadu::Dateiname(1);
  {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  int16_t m = dauadu::Datei_Lesen(name);
  if (m == 0) {
    if (!dauadu::zustand.Signal.empty() || !dauadu::zustand.Werte.empty()) std::abort();
    if (dauadu::zustand.lesefehler == dauadu::Lesefehler::keiner) std::abort();
    return 0;
  }
  if (dauadu::zustand.Signal.size() != dauadu::BasisWerte ||
      static_cast<size_t>(m) != dauadu::zustand.Werte.size() || m > dauadu::MaxAbtastungen)
    std::abort();
  dauadu::CleaningWoman(true);

  // The whole replay at the top speed; the script ends it in the end wait.
  headless::Session s("wait 40000\n", Verzeichnis().string());
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Vgeschw::Init_Zeit();
  Vgeschw::zustand.stufe = 11;
  try {
    dauadu::SteuerDAU(1);
  } catch (const events::ProgramClosed&) {
  }
  shell::EndModules();
  dauadu::zustand = dauadu::Zustand{};
  return 0;
}
