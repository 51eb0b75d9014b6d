// Messages of the platform layer in the program's language: the program
// hands in its translation once; without one the German text stands.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace text {

using Translator = std::string (*)(const char* german);
void SetTranslator(Translator translate);  // nullptr: German as written

std::string Tr(const char* german);
// Marks a literal for the catalogue where it sits in a table and goes
// through Tr later; returns it unchanged.
constexpr const char* TrNoop(const char* german) { return german; }
// The same with a context, for a text that needs two translations.
constexpr const char* TrNoop(const char* /*context*/, const char* german) { return german; }
// The translation of a German pattern with %1 .. %9 filled in.
std::string Trf(const char* german, std::initializer_list<std::string_view> values);

// %1 .. %9 of pattern replaced by the values; a placeholder without a value
// is left out, a '%' without a digit stays.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// A value the user gave (an option, a path, a name), for a message that
// stays one line: in single quotes, at most 40 characters, cut between two
// characters with "..." after the quote; control bytes (newlines too),
// DEL and broken UTF-8 written as \xNN. Every message quotes through this.
std::string Quote(std::string_view value);

// Why a file-system call failed (an errno value), in the words of the
// other messages: "nicht vorhanden", "keine Berechtigung", ...
std::string Reason(int error);

}  // namespace text
