// The headless script: a text of commands (key, click, wait, shot, ...) read
// into a compact list of events at their virtual times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

// Scripts larger than this are refused.
constexpr size_t MaxScriptBytes = 16u * 1024u * 1024u;
// Longest shot, recording or diagram name.
constexpr size_t MaxNameBytes = 255;

enum class Kind : uint8_t { Key, ExtendedKey, Press, Release, Move, Shot, Record, Stop, Diagram };

// One scripted event at its virtual time. Kept small: a long script of key
// lines holds millions of them.
struct Command {
  uint64_t time = 0;     // virtual ms from the start
  uint32_t line = 0;     // script line, for messages
  uint32_t nameAt = 0;   // the name's place in Script::names
  int16_t x = 0;         // pixels for Press / Move
  int16_t y = 0;
  uint8_t nameLength = 0;
  Kind kind = Kind::Key;
  uint8_t code = 0;      // character, or scan code for ExtendedKey
  bool click = false;    // Press/Release of a click: logged once as "click X Y"
};

struct Script {
  std::vector<Command> commands;  // in time order, script order within a time
  std::string names;              // the key names as written and the shot names
  uint64_t end = 0;               // when the last wait has passed
  // The key name as written (for the log) or the shot's file name.
  std::string_view Name(const Command& c) const {
    return std::string_view(names).substr(c.nameAt, c.nameLength);
  }
};

struct ScriptError {
  int line = 0;
  std::string message;  // in the translator's language (German), without the line
};

// Parses the script text (UTF-8, an optional byte-order mark, LF, CRLF or CR
// line ends). On an error returns false and fills error. vclick coordinates
// are converted with the given screen maxima.
bool ParseScript(const std::string& text, Script& script, ScriptError& error,
                 int16_t maxX = 639, int16_t maxY = 479);

}  // namespace headless
