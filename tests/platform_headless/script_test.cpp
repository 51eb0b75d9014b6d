#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/events.h"
#include "platform/headless/headless.h"

namespace {

using headless::Art;

struct Erwartet {
  uint64_t zeit;
  Art art;
  int code;  // key code, or -1 for mouse and shot commands
  int x, y;
};

struct GuterFall {
  const char* text;
  std::vector<Erwartet> befehle;
  uint64_t ende;
};

TEST(ParseScript, EveryCommand) {
  const std::vector<GuterFall> faelle = {
      {"", {}, 0},
      {"# only a comment\n\n   \n  # indented comment\n", {}, 0},
      {"wait 100\nwait 50\n", {}, 150},
      {"key a\nkey +\nkey -\nkey 5\n",
       {{0, Art::Key, 'a', 0, 0}, {0, Art::Key, '+', 0, 0}, {0, Art::Key, '-', 0, 0},
        {0, Art::Key, '5', 0, 0}},
       0},
      {"key Return\nkey Esc\nkey Tab\nkey Space\nkey Backspace\n",
       {{0, Art::Key, 13, 0, 0}, {0, Art::Key, 27, 0, 0}, {0, Art::Key, 9, 0, 0},
        {0, Art::Key, 32, 0, 0}, {0, Art::Key, 8, 0, 0}},
       0},
      {"key F1\nkey F3\nkey F10\nkey Up\nkey Down\nkey Left\nkey Right\n",
       {{0, Art::ExtendedKey, 59, 0, 0}, {0, Art::ExtendedKey, 61, 0, 0},
        {0, Art::ExtendedKey, 68, 0, 0}, {0, Art::ExtendedKey, 72, 0, 0},
        {0, Art::ExtendedKey, 80, 0, 0}, {0, Art::ExtendedKey, 75, 0, 0},
        {0, Art::ExtendedKey, 77, 0, 0}},
       0},
      {"key Home\nkey End\nkey PgUp\nkey PgDn\nkey Ins\nkey Del\n",
       {{0, Art::ExtendedKey, 71, 0, 0}, {0, Art::ExtendedKey, 79, 0, 0},
        {0, Art::ExtendedKey, 73, 0, 0}, {0, Art::ExtendedKey, 81, 0, 0},
        {0, Art::ExtendedKey, 82, 0, 0}, {0, Art::ExtendedKey, 83, 0, 0}},
       0},
      {"key ü\n", {{0, Art::Key, 129, 0, 0}}, 0},
      // the click's release comes after a key written later but due earlier
      {"wait 10\nclick 320 240\nwait 20\nkey a\n",
       {{10, Art::Press, -1, 320, 240}, {30, Art::Key, 'a', 0, 0}, {40, Art::Release, -1, 0, 0}},
       40},
      {"vclick 500 1000\n", {{0, Art::Press, -1, 319, 479}, {30, Art::Release, -1, 0, 0}}, 30},
      {"vclick 1000 0\n", {{0, Art::Press, -1, 639, 0}, {30, Art::Release, -1, 0, 0}}, 30},
      {"press 0 0\nwait 5\nmove 639 479\nwait 5\nrelease\n",
       {{0, Art::Press, -1, 0, 0}, {5, Art::Move, -1, 639, 479}, {10, Art::Release, -1, 0, 0}},
       10},
      {"  wait 7  \r\n\tshot intro.png\r\n", {{7, Art::Shot, -1, 0, 0}}, 7},
  };
  for (const GuterFall& f : faelle) {
    SCOPED_TRACE(f.text);
    headless::Skript s;
    headless::SkriptFehler e;
    ASSERT_TRUE(headless::ParseScript(f.text, s, e)) << e.zeile << ": " << e.meldung;
    EXPECT_EQ(s.ende, f.ende);
    ASSERT_EQ(s.befehle.size(), f.befehle.size());
    for (size_t i = 0; i < f.befehle.size(); ++i) {
      const Erwartet& w = f.befehle[i];
      const headless::Befehl& b = s.befehle[i];
      EXPECT_EQ(b.zeit, w.zeit) << i;
      EXPECT_EQ(b.art, w.art) << i;
      if (w.code >= 0) {
        EXPECT_EQ(b.code, w.code) << i;
      }
      if (w.art == Art::Press || w.art == Art::Move) {
        EXPECT_EQ(b.x, w.x) << i;
        EXPECT_EQ(b.y, w.y) << i;
      }
    }
  }
}

TEST(ParseScript, ShotKeepsItsName) {
  headless::Skript s;
  headless::SkriptFehler e;
  ASSERT_TRUE(headless::ParseScript("shot menu-1_a.png\n", s, e));
  ASSERT_EQ(s.befehle.size(), 1u);
  EXPECT_EQ(s.befehle[0].name, "menu-1_a.png");
}

TEST(ParseScript, VclickUsesTheGivenScreen) {
  headless::Skript s;
  headless::SkriptFehler e;
  ASSERT_TRUE(headless::ParseScript("vclick 500 500\n", s, e, 639, 349));
  EXPECT_EQ(s.befehle[0].x, 319);
  EXPECT_EQ(s.befehle[0].y, 174);
  // pixel clicks are checked against that screen too
  EXPECT_FALSE(headless::ParseScript("click 10 400\n", s, e, 639, 349));
}

struct FehlerFall {
  const char* text;
  int zeile;
  const char* teil;  // part of the message
};

TEST(ParseScript, ErrorsNameTheirLine) {
  const std::vector<FehlerFall> faelle = {
      {"jump 3\n", 1, "unknown command 'jump'"},
      {"wait 10\n\n# c\nWAIT 5\n", 4, "unknown command"},
      {"wait\n", 1, "'wait' takes 1 argument, got 0"},
      {"wait 1 2\n", 1, "takes 1 argument"},
      {"wait abc\n", 1, "'abc' is not a non-negative whole number"},
      {"wait -5\n", 1, "'-5'"},
      {"wait 1.5\n", 1, "'1.5'"},
      {"wait 99999999999999999999999\n", 1, "too large"},
      {"key\n", 1, "takes 1 argument"},
      {"key a b\n", 1, "takes 1 argument"},
      {"wait 1\nkey Foo\n", 2, "unknown key 'Foo'"},
      {"key F11\n", 1, "unknown key"},
      {"click 10\n", 1, "'click' takes 2 arguments, got 1"},
      {"click 640 0\n", 1, "outside the screen"},
      {"click 0 480\n", 1, "outside the screen"},
      {"click -1 0\n", 1, "'-1'"},
      {"vclick 1001 0\n", 1, "outside the virtual space"},
      {"press 1 2 3\n", 1, "takes 2 arguments"},
      {"move 700 1\n", 1, "outside the screen"},
      {"release now\n", 1, "'release' takes no arguments, got 1"},
      {"shot\n", 1, "takes 1 argument"},
      {"shot bild.jpg\n", 1, "plain file name ending in .png"},
      {"shot .png\n", 1, "plain file name"},
      {"shot ../x.png\n", 1, "plain file name"},
      {"shot sub/x.png\n", 1, "plain file name"},
      {"shot a\\x.png\n", 1, "plain file name"},
      {"shot /tmp/x.png\n", 1, "plain file name"},
  };
  for (const FehlerFall& f : faelle) {
    SCOPED_TRACE(f.text);
    headless::Skript s;
    headless::SkriptFehler e;
    EXPECT_FALSE(headless::ParseScript(f.text, s, e));
    EXPECT_EQ(e.zeile, f.zeile);
    EXPECT_NE(e.meldung.find(f.teil), std::string::npos) << e.meldung;
  }
}

TEST(ParseScript, SessionRejectsBadScript) {
  try {
    headless::Sitzung s("wait 1\nkey Nope\n");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("script:2: unknown key 'Nope'"), std::string::npos)
        << e.what();
  }
}

}  // namespace
