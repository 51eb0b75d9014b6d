// Sprache: the language the program speaks. German is the program's own
// text; English comes from the catalogue po/en.po, compiled in at build time.
// Call sites pass the German text unchanged and get it back in German:
//
//   Grafik::Textaus(430, 90, ..., Sprache::Tr("Hilfe"));
//   Bezeichnung = Sprache::Trf("DEE %1", {std::to_string(i)});
//   static const char* zeilen[] = {Sprache::TrNoop("..."), ...};  // Tr(zeilen[i]) later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/text.h"

namespace Sprache {

enum class Kennung : uint8_t { De, En };

// "de" / "en"; anything else is no language.
std::optional<Kennung> KennungAus(std::string_view name);
const char* Name(Kennung kennung);

void Setze(Kennung kennung);
Kennung Aktuell();

// The text in the current language. A German text without an English entry
// stays German and is noted (Fehlende).
std::string Tr(const char* deutsch);
// The same German text may need two translations; the context tells them apart.
std::string Tr(const char* kontext, const char* deutsch);

// The German original of a text Tr or Trf gave in the current language (the
// one translated last, should two German texts share it), so that where the
// text is placed its German original's place tells how; nullptr for any other
// text and for one the catalogue keeps left-aligned.
const char* Herkunft(std::string_view uebersetzt);

// The catalogue's English for a German text, whatever the current language;
// the German where there is none.
std::string Englisch(const char* deutsch);

// Replaces %1 .. %9 in the translated text by the values; any other % stays.
// Trf("Datei %1", {"3"}) is "Datei 3" in German and "File 3" in English.
std::string Trf(const char* deutsch, std::initializer_list<std::string_view> werte);
std::string Einsetzen(std::string_view muster, std::initializer_list<std::string_view> werte);

// Marks a literal for the catalogue where it sits in a table and goes
// through Tr later (with a context: Tr(kontext, text)); the one of the
// platform's text layer, which every layer can reach.
using text::TrNoop;

// (context, German) pairs; context "" for none.
using Schluessel = std::pair<std::string, std::string>;

// Every text passed through Tr while on, for a test that runs the program.
void Aufzeichnen(bool an);
const std::set<Schluessel>& Aufgezeichnet();
// The texts Tr could not find, in any language, since the last Zuruecksetzen.
const std::set<Schluessel>& Fehlende();
// Language German, recording off, both sets empty.
void Zuruecksetzen();

}  // namespace Sprache
