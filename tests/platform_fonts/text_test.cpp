// UTF-8 decoding, character counts and the codes a typed character gives.
#include <gtest/gtest.h>

#include <string>

#include "platform/fonts/fonts.h"

namespace {

TEST(Utf8, DecodesAndStepsOverBrokenBytes) {
  struct Fall {
    std::string text;
    std::u32string soll;  // U+FFFF for each broken byte
  };
  const Fall faelle[] = {
      {"aZ~", U"aZ~"},
      {"\xC3\xA4\xC3\x9F", U"äß"},
      {"\xE2\x82\xAC", U"€"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC3", U"\uFFFF"},           // cut at the end
      {"\xC3x", U"\uFFFFx"},         // a lead byte without its continuation
      {"\x80y", U"\uFFFFy"},         // a stray continuation byte
      {"\xE2\x82", U"\uFFFF\uFFFF"}, // cut: each byte on its own
  };
  for (const Fall& f : faelle) {
    std::u32string ist;
    size_t pos = 0;
    while (pos < f.text.size()) {
      bool ok = true;
      char32_t cp = fonts::NextCodePoint(f.text, pos, ok);
      ist.push_back(ok ? cp : U'\uFFFF');
    }
    EXPECT_EQ(ist, f.soll) << f.text;
  }
  EXPECT_EQ(fonts::ToCp437("Grü\xC3"), std::string("Gr\x81?"));
  // dashes and German quotes in their plain forms
  EXPECT_EQ(fonts::ToCp437("Pause – weiter „F3“"), "Pause - weiter \"F3\"");
}

TEST(Utf8, CountsAndCutsAtCharacters) {
  const std::string t = "aäb€c";  // 5 characters, 9 bytes
  EXPECT_EQ(fonts::CharCount(t), 5u);
  EXPECT_EQ(fonts::CharCount(""), 0u);
  EXPECT_EQ(fonts::CharOffset(t, 0), 0u);
  EXPECT_EQ(fonts::CharOffset(t, 2), 3u);
  EXPECT_EQ(fonts::CharOffset(t, 4), 7u);
  EXPECT_EQ(fonts::CharOffset(t, 5), t.size());
  EXPECT_EQ(fonts::CharOffset(t, 99), t.size());
}

TEST(KeyCode, TypedCharactersGiveTheirCodePage437Index) {
  struct Fall {
    char32_t cp;
    uint8_t code;
  };
  const Fall faelle[] = {{U'a', 'a'}, {U' ', ' '}, {U'~', '~'}, {U'ä', 132}, {U'Ü', 154},
                         {U'ß', 225}, {U'§', 21},  {U'°', 248}, {U'é', 130},
                         // nothing for control characters and what the page lacks
                         {U'\t', 0}, {U'\n', 0}, {0x7F, 0}, {U'€', 0}, {0x1F600, 0}, {U'–', 0}};
  for (const Fall& f : faelle) EXPECT_EQ(fonts::KeyCode(f.cp), f.code) << static_cast<uint32_t>(f.cp);
}

}  // namespace
