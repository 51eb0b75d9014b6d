// libFuzzer target: the headless script parser. Any text must either parse
// into commands in time order or be refused with the number of a line that
// holds a command (lines end at LF, CRLF or CR, as the parser reads them).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script.h"

namespace {

// The lines of the text without their ends; a line end at the very end
// starts no further line.
std::vector<std::string_view> Zeilen(std::string_view text) {
  std::vector<std::string_view> zeilen;
  size_t anfang = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    zeilen.push_back(text.substr(anfang, i - anfang));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    anfang = i + 1;
  }
  if (anfang < text.size()) zeilen.push_back(text.substr(anfang));
  return zeilen;
}

bool Leerzeichen(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// A line the parser reads as a command: not blank, not a comment.
bool Befehlszeile(std::string_view zeile) {
  size_t i = 0;
  while (i < zeile.size() && Leerzeichen(zeile[i])) ++i;
  return i < zeile.size() && zeile[i] != '#';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  headless::Script skript;
  headless::ScriptError fehler;
  if (!headless::ParseScript(text, skript, fehler)) {
    std::string_view rest(text);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    const std::vector<std::string_view> zeilen = Zeilen(rest);
    if (fehler.line < 1 || static_cast<size_t>(fehler.line) > zeilen.size() || fehler.message.empty())
      std::abort();
    if (!Befehlszeile(zeilen[static_cast<size_t>(fehler.line) - 1])) std::abort();
    return 0;
  }
  uint64_t vorher = 0;
  for (const headless::Command& b : skript.commands) {
    if (b.time < vorher || b.time > skript.end) std::abort();
    vorher = b.time;
    if ((b.kind == headless::Kind::Press || b.kind == headless::Kind::Move) &&
        (b.x < 0 || b.x > 639 || b.y < 0 || b.y > 479))
      std::abort();
  }
  return 0;
}
