// A small reader of C++ sources for the catalogue checks: the string
// literals (adjacent literals joined, escapes decoded) and the texts passed
// to Sprache::Tr, Trf and TrNoop as literals.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quelltext {

struct Aufruf {
  std::string datei;
  int zeile = 0;
  std::string kontext;  // "" for none
  std::string deutsch;
};

struct Ergebnis {
  std::vector<std::string> literale;
  std::vector<Aufruf> aufrufe;
};

Ergebnis Lies(const std::string& text, const std::string& datei = "");

// Every .cpp and .h below dir.
Ergebnis LiesBaum(const std::filesystem::path& dir);

}  // namespace quelltext
