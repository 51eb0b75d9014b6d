/*
 * Turns a German message into the program's language and fills in its numbered values; Trf
 * translates first, so a translation may put %2 before %1.
 */
#include "platform/text/text.h"

namespace text {

namespace {
Translator translator = nullptr;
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
      // One digit is read: %2 gives n = 1, the second value, and %12 is %1 followed by a plain 2.
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < values.size()) out += values.begin()[n];
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace text
