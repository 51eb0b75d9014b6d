/*
 * Splits C++ source text into tokens and picks from them the string literals and the texts passed
 * to Tr, Trf and TrNoop. LiesBaum feeds the .cpp and .h files of a tree to Lies, which tokenizes
 * the whole text once with Zerlege and then matches short patterns by looking a few tokens ahead.
 * Comments and preprocessor lines yield no tokens, so nothing in them is collected.
 */
#include "quelltext.h"

#include <cctype>

#include "support/support.h"

namespace quelltext {

namespace {

struct Token {
  // Text holds a decoded literal; Zeichen is one punctuation character, or a lone ' standing for a
  // whole character literal. Numbers come out as Name.
  enum Art { Name, Text, Zeichen } art;
  std::string text;
  int zeile;
};

std::string Entschluesseln(const std::string& roh) {
  std::string s;
  for (size_t i = 0; i < roh.size(); ++i) {
    if (roh[i] != '\\' || i + 1 == roh.size()) {
      s += roh[i];
      continue;
    }
    char c = roh[++i];
    switch (c) {
      case 'n': s += '\n'; break;
      case 't': s += '\t'; break;
      case '0': s += '\0'; break;
      default: s += c; break;  // \" \\ \'
    }
  }
  return s;
}

std::vector<Token> Zerlege(const std::string& t) {
  std::vector<Token> tokens;
  int zeile = 1;
  size_t i = 0;
  // Expects i on the opening quote and leaves it behind the closing one. The character after a
  // backslash is skipped, so \" does not end the literal; the result is still undecoded.
  auto ende_literal = [&](char q) {
    size_t a = ++i;
    while (i < t.size() && t[i] != q) {
      if (t[i] == '\\') ++i;
      if (t[i] == '\n') ++zeile;
      ++i;
    }
    return t.substr(a, i++ - a);
  };
  while (i < t.size()) {
    char c = t[i];
    if (c == '\n') {
      ++zeile;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (t.compare(i, 2, "//") == 0) {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (t.compare(i, 2, "/*") == 0) {
      size_t e = t.find("*/", i + 2);
      e = e == std::string::npos ? t.size() : e + 2;
      for (size_t k = i; k < e; ++k) zeile += t[k] == '\n';
      i = e;
    } else if (c == '#' && (tokens.empty() || tokens.back().zeile < zeile)) {
      // A preprocessor line (#include <...> holds no text of ours).
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '"') {
      // The line is taken first because ende_literal moves zeile on when the literal holds a line
      // break.
      int z = zeile;
      std::string s = Entschluesseln(ende_literal('"'));
      if (!tokens.empty() && tokens.back().art == Token::Text)
        tokens.back().text += s;  // adjacent literals are one
      else
        tokens.push_back({Token::Text, s, z});
    } else if (c == '\'') {
      // The content is dropped, so a '"' in the source cannot open a string.
      ende_literal('\'');
      tokens.push_back({Token::Zeichen, "'", zeile});
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      size_t a = i;
      while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '_')) ++i;
      tokens.push_back({Token::Name, t.substr(a, i - a), zeile});
    } else {
      tokens.push_back({Token::Zeichen, std::string(1, c), zeile});
      ++i;
    }
  }
  return tokens;
}

}  // namespace

Ergebnis Lies(const std::string& text, const std::string& datei) {
  Ergebnis e;
  std::vector<Token> t = Zerlege(text);
  // False past the end, so the patterns below may look ahead without checking bounds.
  auto ist = [&](size_t k, Token::Art art, const char* s = nullptr) {
    return k < t.size() && t[k].art == art && (!s || t[k].text == s);
  };
  for (size_t k = 0; k < t.size(); ++k) {
    if (t[k].art == Token::Text) e.literale.push_back(t[k].text);
    // An event kind, Art{"kind", "format"} or Art Name{...}: the format is
    // translated when the sentence is made.
    if (ist(k, Token::Name, "Art")) {
      // m is where the brace must stand: k + 1 for Art{, k + 2 for Art Name{. The format is then
      // at m + 3.
      size_t m = ist(k + 1, Token::Name) ? k + 2 : k + 1;
      if (ist(m, Token::Zeichen, "{") && ist(m + 1, Token::Text) &&
          ist(m + 2, Token::Zeichen, ",") && ist(m + 3, Token::Text))
        e.aufrufe.push_back({datei, t[m + 3].zeile, "", t[m + 3].text});
      continue;
    }
    if (!ist(k, Token::Name) || !ist(k + 1, Token::Zeichen, "(") || !ist(k + 2, Token::Text))
      continue;
    const std::string& n = t[k].text;
    if (n != "Tr" && n != "Trf" && n != "TrNoop") continue;
    // A context with a text known only when it runs: nothing to check here.
    if (n != "Trf" && ist(k + 3, Token::Zeichen, ",") && !ist(k + 4, Token::Text)) continue;
    Aufruf a{datei, t[k].zeile, "", t[k + 2].text};
    // With Tr("ctx", "Pause") the first literal turns out to be the context and moves over. Trf
    // keeps its first literal as the text, since values follow it.
    if ((n == "Tr" || n == "TrNoop") && ist(k + 3, Token::Zeichen, ",") && ist(k + 4, Token::Text)) {
      a.kontext = a.deutsch;
      a.deutsch = t[k + 4].text;
    }
    e.aufrufe.push_back(a);
  }
  return e;
}

Ergebnis LiesBaum(const std::filesystem::path& dir) {
  Ergebnis alle;
  // The iteration order is unspecified, so the order of the results between files is too.
  for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
    const auto ext = f.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = testsupport::ReadFile(f.path());
    Ergebnis e = Lies(text, std::filesystem::relative(f.path(), dir).generic_string());
    alle.literale.insert(alle.literale.end(), e.literale.begin(), e.literale.end());
    alle.aufrufe.insert(alle.aufrufe.end(), e.aufrufe.begin(), e.aufrufe.end());
  }
  return alle;
}

}  // namespace quelltext
