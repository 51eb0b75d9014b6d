// The choices kept between starts, in one small settings file
// $XDG_CONFIG_HOME/netzlabor/einstellungen (default ~/.config/netzlabor/),
// one line each: "sprache=de" or "sprache=en", and "farben=standard" or
// "farben=beamer". Headless runs never use it.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "sprache/sprache.h"

namespace Sprache {

constexpr const char* kEinstellungsdatei = "einstellungen";

// The folder of the settings file; empty when neither XDG_CONFIG_HOME (an
// absolute path) nor HOME is set.
std::string Einstellungsverzeichnis();

struct Einstellungen {
  std::optional<Kennung> sprache;
  std::optional<std::string> farben;  // "standard" or "beamer"
  std::optional<bool> vorhersage;     // "vorhersage=an" or "vorhersage=aus"
};

// The kept choices. A missing file is no choice; a damaged file (unknown
// line or value, too long, unreadable) is ignored with one line on meldung.
Einstellungen LiesEinstellungen(const std::string& verzeichnis, std::ostream& meldung);
// The kept language.
std::optional<Kennung> LiesEinstellung(const std::string& verzeichnis, std::ostream& meldung);

// Keeps the choice, replacing the file atomically (temporary file in the same
// folder, then rename); the folder is created when missing. On failure
// returns false with one line in fehler.
// The other choices stay as they were kept.
bool SchreibeEinstellung(const std::string& verzeichnis, Kennung kennung, std::string& fehler);
bool SchreibeFarben(const std::string& verzeichnis, const std::string& farben, std::string& fehler);
bool SchreibeVorhersage(const std::string& verzeichnis, bool an, std::string& fehler);

// The language a start uses: the command line's choice (kept for the next
// starts of the window), else the kept one, else German. A headless run takes
// only the command line and neither reads nor writes the file, so scripts
// stay reproducible. Problems with the file go to meldung, one line each.
Kennung Startsprache(std::optional<Kennung> befehlszeile, bool headless,
                     const std::string& verzeichnis, std::ostream& meldung);
// The same for the colours ("standard" when nothing is chosen); a damaged
// file was reported by Startsprache already.
std::string Startfarben(std::optional<std::string> befehlszeile, bool headless,
                        const std::string& verzeichnis, std::ostream& meldung);
// The same for the prediction mode: on with --vorhersage (kept), else as kept.
bool Startvorhersage(bool befehlszeile, bool headless, const std::string& verzeichnis,
                     std::ostream& meldung);

}  // namespace Sprache
