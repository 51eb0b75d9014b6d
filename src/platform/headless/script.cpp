/*
 * Turns a script text into a list of timed commands for the headless run. ParseScript cuts the
 * text into lines and words, ParseLine finds the command in a table and checks its argument count,
 * and the handler found there appends to the script through the shared Parser. That Parser carries
 * the virtual time, the current line and the open recording from one line to the next, so lines
 * must be handled in order. The first bad line ends the parse with a message. At the end the
 * commands are sorted by time.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>

#include "platform/events/backend.h"
#include "platform/fonts/fonts.h"
#include "platform/text/text.h"

// File and key names live together in Script::names, and a command holds just an offset and a
// length, which keeps it this small.
static_assert(sizeof(headless::Command) == 24, "a command stays small");

namespace headless {

namespace {

using text::Quote;
using text::Trf;

using Words = std::vector<std::string_view>;

// A key as written in a script; false when it is no known key.
bool ReadKeyName(std::string_view word, Command& c) {
  if (word.empty()) return false;
  if (word.size() == 1) {
    unsigned char ch = static_cast<unsigned char>(word[0]);
    // Printable ASCII without the space, which could never arrive here because words are split at
    // whitespace.
    if (ch < 33 || ch > 126) return false;
    c.kind = Kind::Key;
    c.code = ch;
    return true;
  }
  // One typed character beyond ASCII (an umlaut), as the PC keyboard gives it.
  size_t pos = 0;
  bool ok = false;
  const char32_t cp = fonts::NextCodePoint(word, pos, ok);
  // The code point must use up the whole word, so a longer word that begins with an umlaut falls
  // through to the named keys.
  if (ok && pos == word.size() && cp >= 0x80 && fonts::KeyCode(cp) != 0) {
    c.kind = Kind::Key;
    c.code = fonts::KeyCode(cp);
    return true;
  }
  if (const events::NamedKey* k = events::KeyByName(word)) {
    c.kind = k->extended ? Kind::ExtendedKey : Kind::Key;
    c.code = k->code;
    return true;
  }
  return false;
}

// Plain non-negative decimal numbers only.
bool ReadNumber(std::string_view word, uint64_t& value, std::string& message) {
  bool digits = !word.empty() &&
                std::all_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (!digits) {
    message = Trf("%1 ist keine ganze Zahl ab 0", {Quote(word)});
    return false;
  }
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  (void)p;
  // from_chars reports a number too long for 64 bits through ec; the second test sets the real
  // limit, so 1000000000 passes and 1000000001 does not.
  if (ec != std::errc{} || value > 1000000000ULL) {
    message = Trf("die Zahl %1 ist zu groß (höchstens 1000000000)", {Quote(word)});
    return false;
  }
  return true;
}

// Two coordinates within 0..maxX and 0..maxY; isVirtual only changes the text.
bool ReadPoint(const Words& w, int16_t maxX, int16_t maxY, bool isVirtual, int16_t& x, int16_t& y,
               std::string& message) {
  uint64_t vx = 0, vy = 0;
  if (!ReadNumber(w[1], vx, message) || !ReadNumber(w[2], vy, message)) return false;
  // Both limits are inclusive: with maxX 639, 639 is accepted and 640 refused. The comparison is
  // done in 64 bits, before the casts below, which then cannot cut anything off.
  if (vx > static_cast<uint64_t>(maxX) || vy > static_cast<uint64_t>(maxY)) {
    const std::string mx = std::to_string(maxX), my = std::to_string(maxY);
    const std::initializer_list<std::string_view> values = {w[1], w[2], mx, my};
    message =
        isVirtual
            ? Trf("der virtuelle Punkt (%1, %2) liegt außerhalb des virtuellen Raums "
                  "(x 0..%3, y 0..%4)",
                  values)
            : Trf("der Punkt (%1, %2) liegt außerhalb des Bildschirms (x 0..%3, y 0..%4)", values);
    return false;
  }
  x = static_cast<int16_t>(vx);
  y = static_cast<int16_t>(vy);
  return true;
}

bool FileNameOk(std::string_view name, std::string_view suffix) {
  // A bare suffix such as ".png" is no name, hence <= and not <. This also keeps the subtraction
  // on the next line from wrapping.
  if (name.size() <= suffix.size()) return false;
  if (name.substr(name.size() - suffix.size()) != suffix) return false;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return false;
  // Refused anywhere in the name, so "a..png" fails too.
  if (name.find("..") != std::string_view::npos) return false;
  return true;
}

// The words are views into the line, and so into the script text; they are valid only as long as
// that text is.
Words SplitWords(std::string_view line) {
  Words w;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Trailing whitespace leaves an empty stretch at the end, which must not count as a word.
    if (i > start) w.push_back(line.substr(start, i - start));
  }
  return w;
}

// What one command line is parsed with.
struct Parser {
  Script& script;
  int16_t maxX, maxY;
  uint64_t time = 0;  // moves with "wait"
  uint32_t line = 0;
  uint32_t recordLine = 0;  // the line of the record that runs, 0 after its stop
  std::string message;

  Command At() const {
    Command c;
    c.time = time;
    c.line = line;
    return c;
  }
  // Appends the name to the shared string and records where it lies. The offset is taken before
  // the append; the length is the cut one, so that it matches the bytes stored.
  void Add(Command c, std::string_view name = {}) {
    c.nameAt = static_cast<uint32_t>(script.names.size());
    c.nameLength = static_cast<uint8_t>(std::min(name.size(), MaxNameBytes));
    script.names.append(name.substr(0, c.nameLength));
    script.commands.push_back(c);
  }
};

bool Wait(Parser& p, const Words& w) {
  uint64_t ms = 0;
  if (!ReadNumber(w[1], ms, p.message)) return false;
  // Waiting adds no command. It only moves the time that later commands are stamped with, and with
  // it the end of the script.
  p.time += ms;
  return true;
}

bool Key(Parser& p, const Words& w) {
  Command c = p.At();
  if (!ReadKeyName(w[1], c)) {
    p.message = Trf("unbekannte Taste %1", {Quote(w[1])});
    return false;
  }
  // The word is kept as written, because the run's log names the key by it.
  p.Add(c, w[1]);
  return true;
}

bool Click(Parser& p, const Words& w, bool isVirtual) {
  int16_t x = 0, y = 0;
  if (!ReadPoint(w, isVirtual ? 1000 : p.maxX, isVirtual ? 1000 : p.maxY, isVirtual, x, y,
                 p.message))
    return false;
  if (isVirtual) {
    // the drawing layer's scaling: (v * max) div 1000
    x = static_cast<int16_t>(x * p.maxX / 1000);
    // A virtual 500 with maxX 639 gives 319500 / 1000 = 319, and 1000 gives 639, so the full
    // virtual range ends exactly on the last pixel.
    y = static_cast<int16_t>(y * p.maxY / 1000);
  }
  Command c = p.At();
  c.kind = Kind::Press;
  c.x = x;
  c.y = y;
  c.click = true;
  p.Add(c);
  c.kind = Kind::Release;
  // The release comes 30 ms after the press, but p.time stays put. A command on the next line
  // without a wait in between therefore happens before the release, although it is added after it.
  // Both halves carry the click mark, by which the run logs one "click" and no "release".
  c.time = p.time + 30;
  p.Add(c);
  return true;
}

bool PressOrMove(Parser& p, const Words& w, Kind kind) {
  Command c = p.At();
  if (!ReadPoint(w, p.maxX, p.maxY, false, c.x, c.y, p.message)) return false;
  c.kind = kind;
  p.Add(c);
  return true;
}

// shot NAME.png and record NAME.gif: a plain file name in the output folder.
bool NamedFile(Parser& p, const Words& w, Kind kind) {
  const bool shot = kind == Kind::Shot;
  const std::string what = shot ? "der Name des Bildschirmfotos " : "der Name der Aufnahme ";
  if (w[1].size() > MaxNameBytes) {
    p.message = shot ? Trf("der Name des Bildschirmfotos %1 ist länger als %2 Bytes",
                           {Quote(w[1]), std::to_string(MaxNameBytes)})
                     : Trf("der Name der Aufnahme %1 ist länger als %2 Bytes",
                           {Quote(w[1]), std::to_string(MaxNameBytes)});
    return false;
  }
  if (!FileNameOk(w[1], shot ? ".png" : ".gif")) {
    p.message = shot ? Trf("der Name des Bildschirmfotos %1 muss ein einfacher Dateiname auf .png "
                           "sein (ohne '/', '\\' und '..')",
                           {Quote(w[1])})
                     : Trf("der Name der Aufnahme %1 muss ein einfacher Dateiname auf .gif sein "
                           "(ohne '/', '\\' und '..')",
                           {Quote(w[1])});
    return false;
  }
  // A recording is never given up for another one: a second record waits for a stop.
  if (!shot && p.recordLine != 0) {
    p.message = Trf("record %1: die Aufnahme aus Zeile %2 läuft noch; erst stop beendet sie",
                    {Quote(w[1]), std::to_string(p.recordLine)});
    return false;
  }
  // Lines are counted from 1, so 0 is free to mean that no recording runs. A script may end
  // without a stop; that is no error here.
  if (!shot) p.recordLine = p.line;
  Command c = p.At();
  c.kind = kind;
  p.Add(c, w[1]);
  return true;
}

// diagramm NAME.svg: the figure of the run as it stands, into the output folder.
bool Diagram(Parser& p, const Words& w) {
  if (w[1].size() > MaxNameBytes) {
    p.message = Trf("der Name des Diagramms %1 ist länger als %2 Bytes",
                    {Quote(w[1]), std::to_string(MaxNameBytes)});
    return false;
  }
  if (!FileNameOk(w[1], ".svg")) {
    p.message = Trf("der Name des Diagramms %1 muss ein einfacher Dateiname auf .svg sein (ohne "
                    "'/', '\\' und '..')",
                    {Quote(w[1])});
    return false;
  }
  Command c = p.At();
  c.kind = Kind::Diagram;
  p.Add(c, w[1]);
  return true;
}

struct CommandSpec {
  const char* name;
  size_t arguments;
  // Called only once the argument count fits, so handlers read w[1] and w[2] without checking the
  // size.
  bool (*parse)(Parser&, const Words&);
};

constexpr CommandSpec kCommands[] = {
    {"wait", 1, Wait},
    {"key", 1, Key},
    {"click", 2, [](Parser& p, const Words& w) { return Click(p, w, false); }},
    {"vclick", 2, [](Parser& p, const Words& w) { return Click(p, w, true); }},
    {"press", 2, [](Parser& p, const Words& w) { return PressOrMove(p, w, Kind::Press); }},
    {"move", 2, [](Parser& p, const Words& w) { return PressOrMove(p, w, Kind::Move); }},
    {"release", 0,
     [](Parser& p, const Words&) {
       Command c = p.At();
       c.kind = Kind::Release;
       p.Add(c);
       return true;
     }},
    {"shot", 1, [](Parser& p, const Words& w) { return NamedFile(p, w, Kind::Shot); }},
    {"record", 1, [](Parser& p, const Words& w) { return NamedFile(p, w, Kind::Record); }},
    {"diagramm", 1, Diagram},
    {"stop", 0,
     [](Parser& p, const Words&) {
       // A stop without a record is accepted as well; at run time it then finds nothing to end.
       p.recordLine = 0;
       Command c = p.At();
       c.kind = Kind::Stop;
       p.Add(c);
       return true;
     }},
};

std::string Arguments(size_t n) {
  if (n == 0) return Trf("keine Argumente", {});
  return n == 1 ? Trf("1 Argument", {}) : Trf("%1 Argumente", {std::to_string(n)});
}

bool ParseLine(Parser& p, const Words& w) {
  for (const CommandSpec& spec : kCommands) {
    if (w[0] != spec.name) continue;
    // w is never empty here, since ParseScript skips blank lines, so the subtraction cannot wrap.
    // A trailing remark counts as arguments: "wait 5 # pause" has three and is refused.
    if (w.size() - 1 != spec.arguments) {
      p.message = Trf("%1 braucht %2, nicht %3",
                      {Quote(w[0]), Arguments(spec.arguments), std::to_string(w.size() - 1)});
      return false;
    }
    return spec.parse(p, w);
  }
  p.message = Trf("unbekannter Befehl %1", {Quote(w[0])});
  return false;
}

// The next line of text from pos on, without its end (LF, CRLF or CR).
std::string_view NextLine(std::string_view text, size_t& pos) {
  size_t start = pos;
  while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
  std::string_view line = text.substr(start, pos - start);
  if (pos < text.size()) {
    // CRLF is taken as one line end; otherwise each such line would count twice and error messages
    // would name the wrong line.
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    ++pos;
  }
  return line;
}

}  // namespace

// Works on a local script and hands it over only at the very end, so on failure the caller's
// script is untouched and only error is filled in.
bool ParseScript(const std::string& text, Script& script, ScriptError& error, int16_t maxX,
                 int16_t maxY) {
  Script parsed;
  Parser p{parsed, maxX, maxY, 0, 0, 0, {}};
  std::string_view rest(text);
  // Skips a UTF-8 byte order mark, which would otherwise stick to the first word and make it an
  // unknown command.
  size_t pos = rest.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  // About one command a line: grow the list once, not by doubling.
  parsed.commands.reserve(static_cast<size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1);
  while (pos < rest.size()) {
    std::string_view line = NextLine(rest, pos);
    ++p.line;
    Words w = SplitWords(line);
    // Blank lines and comments are skipped after the line was counted. Only a # at the start of
    // the first word makes a comment, so "key #" still types that character.
    if (w.empty() || w[0][0] == '#') continue;
    if (!ParseLine(p, w)) {
      error.line = static_cast<int>(p.line);
      error.message = p.message;
      return false;
    }
  }
  // A click's release may fall after commands written later; keep script
  // order among equal times.
  std::stable_sort(parsed.commands.begin(), parsed.commands.end(),
                   [](const Command& a, const Command& b) { return a.time < b.time; });
  parsed.commands.shrink_to_fit();
  parsed.names.shrink_to_fit();
  parsed.end = p.time;
  // The last wait may end before the last command: after "wait 100" and a click, p.time is 100 but
  // the release is due at 130, so the end becomes 130. back() is the latest command only because
  // the list is sorted by now.
  if (!parsed.commands.empty()) parsed.end = std::max(parsed.end, parsed.commands.back().time);
  script = std::move(parsed);
  return true;
}

}  // namespace headless
