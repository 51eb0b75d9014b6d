// libFuzzer target: the headless script parser. Any text must either parse
// into commands in time order or be refused with a line number inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  headless::Skript skript;
  headless::SkriptFehler fehler;
  if (!headless::ParseScript(text, skript, fehler)) {
    size_t zeilen = 1;
    for (char c : text)
      if (c == '\n') ++zeilen;
    if (fehler.zeile < 1 || static_cast<size_t>(fehler.zeile) > zeilen || fehler.meldung.empty())
      std::abort();
    return 0;
  }
  uint64_t vorher = 0;
  for (const headless::Befehl& b : skript.befehle) {
    if (b.zeit < vorher || b.zeit > skript.ende) std::abort();
    vorher = b.zeit;
    if ((b.art == headless::Art::Press || b.art == headless::Art::Move) &&
        (b.x < 0 || b.x > 639 || b.y < 0 || b.y > 479))
      std::abort();
  }
  return 0;
}
