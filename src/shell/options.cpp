/*
 * Turns the argument list into an Options in two passes. ParseArgs first hands each argument to
 * ParseOne, which looks it up in the table kOptions, checks its value and stores it; only then
 * does CheckCombination judge the options against each other, so their order on the command line
 * makes no difference. The first failure ends the parse with one message in error, and what was
 * stored before it stays in opt. The second pass tells "given" from "not given" mostly by
 * comparing fields with their defaults, so the defaults in Options and the limits in the table
 * must fit together.
 */
#include "shell/options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "menus/menue.h"
#include "platform/text/text.h"
#include "shell/visualisations.h"

namespace shell {

namespace {

using text::Quote;

// long long: on 32-bit targets (the browser build) long stops at 2^31 - 1.
bool Number(const std::string& s, long long min, long long max, long long& value) {
  // The length limit comes before the conversion: ten digits are at most 9999999999, which long
  // long holds, and the largest limit in the table, 4294967295, has ten digits itself. Leading
  // zeros count towards the length.
  if (s.empty() || s.size() > 10) return false;
  // strtoll would accept leading blanks, a sign and trailing text; digits only rules out "+5", "
  // 5" and "5x".
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise look like a new one.
  errno = 0;
  value = std::strtoll(s.c_str(), nullptr, 10);
  // value is already written when the range check fails; callers must use it only after true.
  return errno == 0 && value >= min && value <= max;
}

// Decides whether ParseOne consumes the next argument and whether Number checks it.
enum class Takes { Nothing, Text, Number };

// One row of the table. The store functions are lambdas without captures, so they convert to plain
// function pointers and reach their target only through the Options passed in.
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
  const std::string von = std::to_string(o.min), bis = std::to_string(o.max);
  // The limits 2 and 11 stand in the text itself, with their percentages, so a change to the
  // --tempo row must be made here too. The other messages take their limits from the row.
  if (name == "--tempo")
    return Sprache::Trf(
        "--tempo erwartet eine Geschwindigkeitsstufe von 2 (10 %) bis 11 (100 %), nicht %1",
        {Quote(value)});
  if (name == "--start")
    return Sprache::Trf("--start erwartet einen Hauptmenüpunkt von %1 bis %2, nicht %3",
                        {von, bis, Quote(value)});
  return Sprache::Trf("%1 erwartet eine ganze Zahl von %2 bis %3, nicht %4",
                      {name, von, bis, Quote(value)});
}

// A new option needs a row here, and also a place in CheckSeries if it must or must not go with
// --messreihe. A repeated option overwrites the earlier value: "--scale 2 --scale 3" leaves 3.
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
       // The cast loses nothing, as the row's upper limit is the largest uint32_t.
       o.seed = static_cast<uint32_t>(n);
       // 0 is a valid seed, so the value alone cannot show whether the option was given.
       o.seedGiven = true;
     }},
    {"--start", nullptr, Takes::Number, FirstItem(), LastItem(),
     [](Options& o, const std::string&, long long n) { o.start = static_cast<int>(n); }},
    {"--scale", nullptr, Takes::Number, 1, 8,
     [](Options& o, const std::string&, long long n) { o.scale = static_cast<int>(n); }},
    {"--fullscreen", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.fullscreen = true; }},
    {"--smooth", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.smooth = true; }},
    {"--help", "-h", Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.help = true; }},
    {"--version", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.version = true; }},
    {"--list", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.list = true; }},
    {"--record", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.record = t; }},
    {"--tempo", nullptr, Takes::Number, 2, 11,
     [](Options& o, const std::string&, long long n) { o.tempo = static_cast<int>(n); }},
    {"--diagramm", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.diagramm = t; }},
    {"--auswahl", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.auswahl = t; }},
    {"--bildgroesse", nullptr, Takes::Number, 1, 4,
     [](Options& o, const std::string&, long long n) { o.bildgroesse = static_cast<int>(n); }},
    {"--vorhersage", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.vorhersage = true; }},
    {"--bildstreifen", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.bildstreifen = true; }},
    {"--bilddiagramm", nullptr, Takes::Nothing, 0, 0,
     [](Options& o, const std::string&, long long) { o.bilddiagramm = true; }},
    {"--messreihe", nullptr, Takes::Number, FirstItem(), LastItem(),
     [](Options& o, const std::string&, long long n) { o.messreihe = static_cast<int>(n); }},
    {"--variiere", nullptr, Takes::Number, 1, 6,
     [](Options& o, const std::string&, long long n) { o.variiere = static_cast<int>(n); }},
    {"--laeufe", nullptr, Takes::Number, 1, 10000,
     [](Options& o, const std::string&, long long n) { o.laeufe = static_cast<int>(n); }},
    {"--schritte", nullptr, Takes::Number, 1, 1000000,
     [](Options& o, const std::string&, long long n) { o.schritte = n; }},
    {"--csv", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.csv = t; }},
    {"--plot", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.plot = t; }},
    {"--jobs", nullptr, Takes::Number, 1, 256,
     [](Options& o, const std::string&, long long n) { o.jobs = static_cast<int>(n); }},
    // --farben beamer and --sprache de|en: checked in ParseOne, as their values are words.
    {"--farben", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.farben = t; }},
    {"--sprache", nullptr, Takes::Text, 0, 0,
     [](Options& o, const std::string& t, long long) { o.sprache = Sprache::KennungAus(t); }},
};

// --diagramm FILE.svg: a name on .svg; where it may go is the outputs' rule.
bool CheckDiagram(const Options& opt, std::string& error) {
  const std::string& d = opt.diagramm;
  if (d.empty()) return true;
  // The length test must come first: for a shorter name size() - 4 would wrap round and compare
  // would throw. It also refuses the bare name ".svg", which has four characters. The comparison
  // is case-sensitive, so "a.SVG" is refused.
  if (d.size() <= 4 || d.compare(d.size() - 4, 4, ".svg") != 0) {
    error = Sprache::Trf("--diagramm erwartet einen Dateinamen auf .svg, nicht %1", {Quote(d)});
    return false;
  }
  return true;
}

// --record and --auswahl: what the other options allow.
bool CheckPresets(const Options& opt, std::string& error) {
  if (!opt.record.empty()) {
    const std::string& r = opt.record;
    if (!opt.headless) {
      error = Sprache::Tr(
          "--record gilt nur zusammen mit --headless (im Fenster nimmt Umschalt+F12 auf)");
      return false;
    }
    // The same test as in CheckDiagram: at least one character before the ending, in lower case.
    if (r.size() <= 4 || r.compare(r.size() - 4, 4, ".gif") != 0) {
      error = Sprache::Trf("--record erwartet einen Dateinamen auf .gif, nicht %1", {Quote(r)});
      return false;
    }
  }
  if (!CheckDiagram(opt, error)) return false;
  if (opt.auswahl.empty()) return true;
  // --auswahl sets the menu of the item started, or the one measured.
  const Visualisation* v = FindVisualisation(opt.messreihe != 0 ? opt.messreihe : opt.start);
  // A menu number of 0 stands for an item without a selection menu, so there is nothing the values
  // could be checked against.
  if (v == nullptr || v->menu == 0) {
    error = Sprache::Tr("--auswahl gilt nur zusammen mit --start N für einen Punkt mit Auswahlmenü");
    return false;
  }
  // Read only to check the text: the parsed values are dropped and opt.auswahl stays a string. The
  // reason in fehler becomes part of the message.
  std::vector<int16_t> punkte;
  std::string fehler;
  if (!Menue::Lies_Auswahl(v->menu, opt.auswahl, punkte, fehler)) {
    error = Sprache::Trf("--auswahl für %1: %2", {Sprache::Tr(v->name), fehler});
    return false;
  }
  return true;
}

// Matches whole arguments only, so "--seed=5" is unknown while "--seed 5" is found. The result
// points into the static table and stays valid.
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
    error = Sprache::Trf("unbekannte Option %1 (--help zeigt alle Optionen)", {Quote(arg)});
    return false;
  }
  // A flag leaves i alone, so the next argument is read as an option of its own.
  if (o->takes == Takes::Nothing) {
    o->store(opt, "", 0);
    return true;
  }
  // An empty value counts as missing. This keeps the rule in Options that an empty string means
  // "not given".
  if (i + 1 >= args.size() || args[i + 1].empty()) {
    error = Sprache::Trf("Option %1 braucht einen Wert", {arg});
    return false;
  }
  // i now stands on the value, and the loop in ParseArgs steps past it: with "--seed 7 --smooth"
  // it goes from 0 to 1 here and to 2 there. The value is not tested for looking like an option,
  // so "--log --smooth" names a file "--smooth".
  const std::string& value = args[++i];
  long long n = 0;
  // For a text option Number is not called and n stays 0, which its store function ignores.
  if (o->takes == Takes::Number && !Number(value, o->min, o->max, n)) {
    error = RangeError(*o, value);
    return false;
  }
  if (arg == "--farben" && value != "beamer" && value != "standard") {
    error = Sprache::Trf("--farben erwartet beamer oder standard, nicht %1", {Quote(value)});
    return false;
  }
  if (arg == "--sprache" && !Sprache::KennungAus(value)) {
    error = Sprache::Trf("--sprache erwartet de oder en, nicht %1", {Quote(value)});
    return false;
  }
  // Reached only after all checks on the value, so a refused value never gets into opt.
  o->store(opt, value, n);
  return true;
}

// --messreihe runs no program: only its own options and the settings apply.
bool CheckSeries(const Options& opt, std::string& error) {
  // 0 can mean "not given" for these numbers because their rows start at 1.
  const bool eigene = opt.variiere != 0 || opt.laeufe != 0 || opt.schritte != 0 ||
                      !opt.csv.empty() || !opt.plot.empty() || opt.jobs != 0;
  if (opt.messreihe == 0) {
    if (!eigene) return true;
    error = Sprache::Tr(
        "--variiere, --laeufe, --schritte, --csv, --plot und --jobs gelten nur zusammen mit "
        "--messreihe");
    return false;
  }
  // Compared with the defaults, so "--out ." or "--bildgroesse 1" counts as not given. --seed has
  // its own flag instead. A changed default in Options must be changed here as well.
  const bool fremde = opt.headless || !opt.script.empty() || opt.start != 0 ||
                      !opt.record.empty() || !opt.diagramm.empty() || !opt.events.empty() ||
                      !opt.log.empty() || opt.seedGiven || opt.tempo != 0 || opt.scale != 0 ||
                      opt.fullscreen || opt.smooth || opt.out != "." || opt.bildgroesse != 1 ||
                      opt.bildstreifen || opt.bilddiagramm || !opt.farben.empty();
  if (fremde) {
    error = Sprache::Tr(
        "--messreihe nimmt nur --variiere, --laeufe, --schritte, --csv, --plot, --jobs, "
        "--auswahl, --data-dir und --sprache");
    return false;
  }
  if (opt.csv.empty() && opt.plot.empty()) {
    error = Sprache::Tr("--messreihe braucht --csv DATEI oder --plot DATEI.svg");
    return false;
  }
  const Visualisation* v = FindVisualisation(opt.messreihe);
  // An unknown item is treated like one without settings: no columns, so any --variiere is refused
  // below.
  const size_t spalten = v != nullptr ? Menue::Auswahl_Spalten(v->menu).size() : 0;
  // Columns count from 1. The table allows 1 to 6 for every item, and this narrows it to the item
  // at hand: with three columns, 3 passes and 4 is refused.
  if (opt.variiere > 0 && static_cast<size_t>(opt.variiere) > spalten) {
    error = spalten == 0
                ? Sprache::Trf("--variiere: Punkt %1 hat keine Einstellung; er läuft nur mit Seeds",
                               {std::to_string(opt.messreihe)})
                : Sprache::Trf("--variiere erwartet für Punkt %1 eine Einstellung von 1 bis %2, "
                               "nicht %3",
                               {std::to_string(opt.messreihe), std::to_string(spalten),
                                std::to_string(opt.variiere)});
    return false;
  }
  return true;
}

bool CheckCombination(const Options& opt, std::string& error) {
  // These three win over any conflict between options. A bad value or an unknown option is still
  // an error, as ParseOne has run before.
  if (opt.help || opt.version || opt.list) return true;
  if (!CheckSeries(opt, error)) return false;
  // A series has no script, and CheckSeries has already refused --headless, --record and
  // --diagramm; of the presets only --auswahl is left to check.
  if (opt.messreihe != 0) return CheckPresets(opt, error);
  // Together with the next test: --headless and --script come both or not at all.
  if (opt.headless && opt.script.empty()) {
    error = Sprache::Tr("--headless braucht ein Skript: --script DATEI");
    return false;
  }
  if (!opt.headless && !opt.script.empty()) {
    error = Sprache::Tr("--script gilt nur zusammen mit --headless");
    return false;
  }
  return CheckPresets(opt, error);
}

}  // namespace

// opt is filled in place and not reset first, so the caller should pass a fresh Options.
bool ParseArgs(const std::vector<std::string>& args, Options& opt, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i)
    if (!ParseOne(args, i, opt, error)) return false;
  return CheckCombination(opt, error);
}

}  // namespace shell
