/*
 * Checks how script text becomes a list of commands ordered by absolute time. A wait yields no
 * command but moves the time of the lines after it, and a click becomes a press and a release 30
 * ms later. Tables pair each text with its commands and end time, or with the line and part of the
 * message of its error. The last test shows that a Session turns such an error into an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/events.h"
#include "platform/headless/headless.h"

namespace {

using headless::Kind;

// One expected command. The coordinates count for Press and Move alone; in the other rows the
// zeros are fillers that are not compared.
struct Erwartet {
  uint64_t zeit;
  Kind kind;
  int code;  // key code, or -1 for mouse and shot commands
  int x, y;
};

struct GuterFall {
  const char* text;
  std::vector<Erwartet> befehle;
  // When the script is used up. This can be later than the sum of the waits, since a click's
  // release counts too: 10 + 20 ms of waits, but an end at 40.
  uint64_t ende;
};

// The vclick rows map 0 to 1000 onto 0 to the last pixel and round down: 500 * 639 / 1000 gives
// 319, and 1000 * 479 / 1000 gives 479. Keys that type a character carry its code page 437 byte,
// so ü is 129; function and cursor keys carry a scan code under ExtendedKey.
TEST(ParseScript, EveryCommand) {
  const std::vector<GuterFall> faelle = {
      {"", {}, 0},
      {"# only a comment\n\n   \n  # indented comment\n", {}, 0},
      {"wait 100\nwait 50\n", {}, 150},
      {"key a\nkey +\nkey -\nkey 5\n",
       {{0, Kind::Key, 'a', 0, 0}, {0, Kind::Key, '+', 0, 0}, {0, Kind::Key, '-', 0, 0},
        {0, Kind::Key, '5', 0, 0}},
       0},
      {"key Return\nkey Esc\nkey Tab\nkey Space\nkey Backspace\n",
       {{0, Kind::Key, 13, 0, 0}, {0, Kind::Key, 27, 0, 0}, {0, Kind::Key, 9, 0, 0},
        {0, Kind::Key, 32, 0, 0}, {0, Kind::Key, 8, 0, 0}},
       0},
      {"key F1\nkey F3\nkey F10\nkey Up\nkey Down\nkey Left\nkey Right\n",
       {{0, Kind::ExtendedKey, 59, 0, 0}, {0, Kind::ExtendedKey, 61, 0, 0},
        {0, Kind::ExtendedKey, 68, 0, 0}, {0, Kind::ExtendedKey, 72, 0, 0},
        {0, Kind::ExtendedKey, 80, 0, 0}, {0, Kind::ExtendedKey, 75, 0, 0},
        {0, Kind::ExtendedKey, 77, 0, 0}},
       0},
      {"key Home\nkey End\nkey PgUp\nkey PgDn\nkey Ins\nkey Del\n",
       {{0, Kind::ExtendedKey, 71, 0, 0}, {0, Kind::ExtendedKey, 79, 0, 0},
        {0, Kind::ExtendedKey, 73, 0, 0}, {0, Kind::ExtendedKey, 81, 0, 0},
        {0, Kind::ExtendedKey, 82, 0, 0}, {0, Kind::ExtendedKey, 83, 0, 0}},
       0},
      {"key ü\n", {{0, Kind::Key, 129, 0, 0}}, 0},
      // the click's release comes after a key written later but due earlier
      {"wait 10\nclick 320 240\nwait 20\nkey a\n",
       {{10, Kind::Press, -1, 320, 240}, {30, Kind::Key, 'a', 0, 0}, {40, Kind::Release, -1, 0, 0}},
       40},
      {"vclick 500 1000\n", {{0, Kind::Press, -1, 319, 479}, {30, Kind::Release, -1, 0, 0}}, 30},
      {"vclick 1000 0\n", {{0, Kind::Press, -1, 639, 0}, {30, Kind::Release, -1, 0, 0}}, 30},
      {"press 0 0\nwait 5\nmove 639 479\nwait 5\nrelease\n",
       {{0, Kind::Press, -1, 0, 0}, {5, Kind::Move, -1, 639, 479}, {10, Kind::Release, -1, 0, 0}},
       10},
      {"  wait 7  \r\n\tshot intro.png\r\n", {{7, Kind::Shot, -1, 0, 0}}, 7},
      // a byte-order mark, and CR-only, CRLF and LF line ends mixed
      {"\xEF\xBB\xBFwait 3\rkey a\r\nwait 2\nkey b", {{3, Kind::Key, 'a', 0, 0}, {5, Kind::Key, 'b', 0, 0}},
       5},
  };
  for (const GuterFall& f : faelle) {
    SCOPED_TRACE(f.text);
    headless::Script s;
    headless::ScriptError e;
    ASSERT_TRUE(headless::ParseScript(f.text, s, e)) << e.line << ": " << e.message;
    EXPECT_EQ(s.end, f.ende);
    // This must stop the test on a mismatch, because the loop below indexes both lists by the same
    // i.
    ASSERT_EQ(s.commands.size(), f.befehle.size());
    for (size_t i = 0; i < f.befehle.size(); ++i) {
      const Erwartet& w = f.befehle[i];
      const headless::Command& b = s.commands[i];
      EXPECT_EQ(b.time, w.zeit) << i;
      EXPECT_EQ(b.kind, w.kind) << i;
      if (w.code >= 0) {
        EXPECT_EQ(b.code, w.code) << i;
      }
      if (w.kind == Kind::Press || w.kind == Kind::Move) {
        EXPECT_EQ(b.x, w.x) << i;
        EXPECT_EQ(b.y, w.y) << i;
      }
    }
  }
}

TEST(ParseScript, ShotKeepsItsName) {
  headless::Script s;
  headless::ScriptError e;
  ASSERT_TRUE(headless::ParseScript("shot menu-1_a.png\n", s, e));
  ASSERT_EQ(s.commands.size(), 1u);
  // The file name is looked up through the script, so a command needs its Script to be read in
  // full.
  EXPECT_EQ(s.Name(s.commands[0]), "menu-1_a.png");
}

TEST(ParseScript, VclickUsesTheGivenScreen) {
  headless::Script s;
  headless::ScriptError e;
  // The two extra arguments are the largest coordinates, not the size: 500 * 349 / 1000 gives 174
  // on a screen of 350 lines.
  ASSERT_TRUE(headless::ParseScript("vclick 500 500\n", s, e, 639, 349));
  EXPECT_EQ(s.commands[0].x, 319);
  EXPECT_EQ(s.commands[0].y, 174);
  // pixel clicks are checked against that screen too
  EXPECT_FALSE(headless::ParseScript("click 10 400\n", s, e, 639, 349));
}

struct FehlerFall {
  const char* text;
  int zeile;
  // Matched anywhere in the message, so a row can leave out the wording it does not care about.
  const char* teil;  // part of the message
};

TEST(ParseScript, ErrorsNameTheirLine) {
  const std::vector<FehlerFall> faelle = {
      {"jump 3\n", 1, "unbekannter Befehl 'jump'"},
      {"wait 10\n\n# c\nWAIT 5\n", 4, "unbekannter Befehl"},
      {"wait\n", 1, "'wait' braucht 1 Argument, nicht 0"},
      {"wait 1 2\n", 1, "braucht 1 Argument"},
      {"wait abc\n", 1, "'abc' ist keine ganze Zahl ab 0"},
      {"wait -5\n", 1, "'-5'"},
      {"wait 1.5\n", 1, "'1.5'"},
      {"wait 99999999999999999999999\n", 1, "zu groß"},
      {"key\n", 1, "braucht 1 Argument"},
      {"key a b\n", 1, "braucht 1 Argument"},
      {"wait 1\nkey Foo\n", 2, "unbekannte Taste 'Foo'"},
      {"key F11\n", 1, "unbekannte Taste"},
      {"click 10\n", 1, "'click' braucht 2 Argumente, nicht 1"},
      {"click 640 0\n", 1, "außerhalb des Bildschirms"},
      {"click 0 480\n", 1, "außerhalb des Bildschirms"},
      {"click -1 0\n", 1, "'-1'"},
      {"vclick 1001 0\n", 1, "außerhalb des virtuellen Raums"},
      {"press 1 2 3\n", 1, "braucht 2 Argumente"},
      {"move 700 1\n", 1, "außerhalb des Bildschirms"},
      {"release now\n", 1, "'release' braucht keine Argumente, nicht 1"},
      {"shot\n", 1, "braucht 1 Argument"},
      {"shot bild.jpg\n", 1, "einfacher Dateiname auf .png"},
      {"shot .png\n", 1, "einfacher Dateiname"},
      {"shot ../x.png\n", 1, "einfacher Dateiname"},
      {"shot sub/x.png\n", 1, "einfacher Dateiname"},
      {"shot a\\x.png\n", 1, "einfacher Dateiname"},
      {"shot /tmp/x.png\n", 1, "einfacher Dateiname"},
  };
  for (const FehlerFall& f : faelle) {
    SCOPED_TRACE(f.text);
    headless::Script s;
    headless::ScriptError e;
    EXPECT_FALSE(headless::ParseScript(f.text, s, e));
    EXPECT_EQ(e.line, f.zeile);
    EXPECT_NE(e.message.find(f.teil), std::string::npos) << e.message;
  }
}

TEST(ParseScript, SessionRejectsBadScript) {
  try {
    headless::Session s("wait 1\nkey Nope\n");
    // Reached only if the constructor accepted the script; without it a missing exception would
    // pass unnoticed.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The exception text joins the line number and the parser's message, so the caller can point
    // to the spot without a ScriptError.
    EXPECT_NE(std::string(e.what()).find("Skript:2: unbekannte Taste 'Nope'"), std::string::npos)
        << e.what();
  }
}

}  // namespace
