/*
 * Turns German message patterns into finished texts. Tr goes through the one translator held for
 * the whole process, and Trf translates the pattern before it fills in the values, so the values
 * themselves are not translated. Quote makes a given value printable, and Reason words errno
 * values through Tr and Trf.
 */
#include "platform/text/text.h"

#include <cerrno>
#include <cstdio>

#include "platform/fonts/fonts.h"

namespace text {

namespace {
Translator translator = nullptr;

// Length of the UTF-8 sequence starting at s[i], 0 when it is broken, longer
// than it needs to be or no character.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  std::size_t end = i;
  bool ok = false;
  const char32_t cp = fonts::NextCodePoint(s, end, ok);
  const std::size_t n = end - i;
  // The smallest code point that needs n bytes; one below it was encoded longer than necessary,
  // such as 0x2F in two bytes, and counts as broken. A single byte lands in the last case, but n >
  // 1 refuses it anyway.
  const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  return ok && n > 1 && cp >= least && cp <= 0x10FFFF && !surrogate ? n : 0;
}

}  // namespace

void SetTranslator(Translator translate) { translator = translate; }

std::string Tr(const char* german) { return translator != nullptr ? translator(german) : german; }

std::string Trf(const char* german, std::initializer_list<std::string_view> values) {
  return FillIn(Tr(german), values);
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      // The pattern is read once, so a "%1" inside a value is copied, not expanded. "%2" gives n =
      // 1; with only one value nothing is added, yet the digit is still skipped.
      if (n < values.size()) out += values.begin()[n];
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

std::string Quote(std::string_view value) {
  constexpr std::size_t kMaxCharacters = 40;
  std::string out = "'";
  std::size_t characters = 0, i = 0;
  // Counts characters, not bytes: a valid sequence such as "ä" counts once, and so does a byte
  // written as \xNN, so the result can exceed 40 bytes.
  for (; i < value.size() && characters < kMaxCharacters; ++characters) {
    const unsigned char ch = static_cast<unsigned char>(value[i]);
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
      ++i;
    } else if (const std::size_t n = ch >= 0x80 ? Utf8Length(value, i) : 0; n > 0) {
      out.append(value.substr(i, n));
      i += n;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", ch);
      out += hex;
      ++i;
    }
  }
  out += "'";
  // i is short of the end only when the limit stopped the loop; a value of exactly 40 characters
  // gets no dots.
  if (i < value.size()) out += "...";
  return out;
}

std::string Reason(int error) {
  switch (error) {
    case ENOENT:
      return Tr("nicht vorhanden");
    case EACCES:
    case EPERM:
      return Tr("keine Berechtigung");
    case ELOOP:
      return Tr("zu viele symbolische Verweise");
    case ENAMETOOLONG:
      return Tr("Name zu lang");
    case ENOTDIR:
      return Tr("ein Teil des Pfads ist kein Verzeichnis");
    case EISDIR:
      return Tr("ist ein Verzeichnis");
    case ENOSPC:
    case EDQUOT:
      return Tr("Datenträger voll");
    case EFBIG:
      return Tr("Datei zu groß");
    case EROFS:
      return Tr("nur lesbares Dateisystem");
    case EPIPE:
      return Tr("die Gegenseite hat die Leitung geschlossen");
    case EIO:
      return Tr("Ein-/Ausgabefehler");
    default:
      return Trf("Fehler %1", {std::to_string(error)});
  }
}

}  // namespace text
