#include "shell/options.h"

#include <cerrno>
#include <cstdlib>

#include "shell/visualisations.h"

namespace shell {

namespace {

// long long: on 32-bit targets (the browser build) long stops at 2^31 - 1.
bool Number(const std::string& s, long long min, long long max, long long& value) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  value = std::strtoll(s.c_str(), nullptr, 10);
  return errno == 0 && value >= min && value <= max;
}

enum class Takes { Nothing, Text, Number };

struct OptionSpec {
  const char* name;
  const char* alias;  // nullptr for none
  Takes takes;
  long long min, max;  // for numbers
  // Stores the value (text or number); for a flag, sets it.
  void (*store)(Options&, const std::string& text, long long number);
};

// What a number option says when its value is wrong.
std::string RangeError(const OptionSpec& o, const std::string& value) {
  std::string name = o.name;
  if (name == "--start")
    return "--start erwartet einen Hauptmenüpunkt von " + std::to_string(o.min) + " bis " +
           std::to_string(o.max) + ", nicht '" + value + "'";
  return name + " erwartet eine ganze Zahl von " + std::to_string(o.min) + " bis " +
         std::to_string(o.max) + ", nicht '" + value + "'";
}

const OptionSpec kOptions[] = {
    {"--headless", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.headless = true; }},
    {"--script", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.script = t; }},
    {"--out", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.out = t; }},
    {"--log", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.log = t; }},
    {"--events", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.events = t; }},
    {"--data-dir", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.dataDir = t; }},
    {"--seed", nullptr, Takes::Number, 0, 4294967295LL,
     [](Options& o, const std::string&, long long n) {
       o.seed = static_cast<uint32_t>(n);
       o.seedGiven = true;
     }},
    {"--start", nullptr, Takes::Number, FirstItem(), LastItem(),
     [](Options& o, const std::string&, long long n) { o.start = static_cast<int>(n); }},
    {"--scale", nullptr, Takes::Number, 1, 8,
     [](Options& o, const std::string&, long long n) { o.scale = static_cast<int>(n); }},
    {"--fullscreen", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.fullscreen = true; }},
    {"--help", "-h", Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.help = true; }},
    {"--version", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.version = true; }},
    {"--list", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.list = true; }},
};

const OptionSpec* Find(const std::string& arg) {
  for (const OptionSpec& o : kOptions)
    if (arg == o.name || (o.alias != nullptr && arg == o.alias)) return &o;
  return nullptr;
}

// One option and its value at args[i]; i moves past the value.
bool ParseOne(const std::vector<std::string>& args, size_t& i, Options& opt, std::string& error) {
  const std::string& arg = args[i];
  const OptionSpec* o = Find(arg);
  if (o == nullptr) {
    error = "unbekannte Option '" + arg + "' (--help zeigt alle Optionen)";
    return false;
  }
  if (o->takes == Takes::Nothing) {
    o->store(opt, "", 0);
    return true;
  }
  if (i + 1 >= args.size() || args[i + 1].empty()) {
    error = "Option " + arg + " braucht einen Wert";
    return false;
  }
  const std::string& value = args[++i];
  long long n = 0;
  if (o->takes == Takes::Number && !Number(value, o->min, o->max, n)) {
    error = RangeError(*o, value);
    return false;
  }
  o->store(opt, value, n);
  return true;
}

bool CheckCombination(const Options& opt, std::string& error) {
  if (opt.help || opt.version || opt.list) return true;
  if (opt.headless && opt.script.empty()) {
    error = "--headless braucht ein Skript: --script DATEI";
    return false;
  }
  if (!opt.headless && !opt.script.empty()) {
    error = "--script gilt nur zusammen mit --headless";
    return false;
  }
  return true;
}

}  // namespace

bool ParseArgs(const std::vector<std::string>& args, Options& opt, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i)
    if (!ParseOne(args, i, opt, error)) return false;
  return CheckCombination(opt, error);
}

}  // namespace shell
