/*
 * Checks that script commands reach a program at their exact virtual times. A Session parses the
 * script text and installs its backend; calls such as events::Delay, ReadKey and MouseButtons then
 * move the clock and deliver the commands that fall due, and ProgramClosed is thrown once the
 * script is used up. No real time is involved, so clock values and log lines are compared exactly.
 * Tests that read a log do so after the block holding the session has closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory per test.
class Verzeichnis {
 public:
  std::string str() const { return pfad_.string(); }
  std::string datei(const std::string& name) const { return (pfad_ / name).string(); }

 private:
  fs::path pfad_ = testsupport::FreshDirForTest("headless_clock");
};

// A single Delay(500) crosses the events at 200 and 300 ms. Both keys are queued and logged with
// their own times, while the clock goes on to 500; the script lasts until 1000, so the run does
// not end on the way.
TEST(HeadlessClock, SleepStopsAtEachEventOnTheWay) {
  Verzeichnis dir;
  std::string log = dir.datei("run.log");
  {
    headless::Session s("wait 200\nkey a\nwait 100\nkey b\nwait 700\n", dir.str(), 1, log);
    events::Delay(500);
    EXPECT_EQ(s.backend().Now(), 500u);
    EXPECT_EQ(events::KeysWaiting(), 2u);
    EXPECT_EQ(events::ReadKey(), 'a');
    EXPECT_EQ(events::ReadKey(), 'b');
  }
  EXPECT_EQ(testsupport::ReadFile(log), "200 key a\n300 key b\n");
}

// The poll costs 1 ms, so a loop that just asks for keys still gets to the next event. ReadKey
// then jumps from 1 to 50, where F3 is due. An extended key arrives as two reads, 0 and then the
// scan code, and the second finds its byte waiting and takes no time.
TEST(HeadlessClock, InputReadsLetOneMillisecondPass) {
  headless::Session s("wait 50\nkey F3\nwait 10\n");
  EXPECT_FALSE(events::KeyPressed());
  EXPECT_EQ(s.backend().Now(), 1u);
  EXPECT_EQ(events::ReadKey(), 0);
  EXPECT_EQ(s.backend().Now(), 50u);
  EXPECT_EQ(events::ReadKey(), events::ScanF3);
  // a delay of 0 takes no time
  events::Delay(0);
  EXPECT_EQ(s.backend().Now(), 50u);
}

// The press at 10 ms brings its own release at 10 + 30 = 40, which also becomes the end of the
// script. The loop has no exit but ProgramClosed and notes just the changes of the button.
// MouseWhere answers in cells of 8 pixels: 320 / 8 = 40 and 240 / 8 = 30.
TEST(HeadlessClock, ClickHoldsTheButtonThirtyMilliseconds) {
  headless::Session s("wait 10\nclick 320 240\n");
  events::InitEvents();
  std::vector<std::pair<uint64_t, int>> wechsel;
  int vorher = 0;
  try {
    for (;;) {
      int b = events::MouseButtons();
      if (b != vorher) wechsel.emplace_back(s.backend().Now(), b);
      vorher = b;
    }
  } catch (const events::ProgramClosed&) {
  }
  const std::vector<std::pair<uint64_t, int>> soll = {{10, 1}, {40, 0}};
  EXPECT_EQ(wechsel, soll);
  int16_t x = 0, y = 0;
  events::MouseWhere(x, y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  // the run ended when the release was due, not before
  EXPECT_EQ(s.backend().Now(), 40u);
}

TEST(HeadlessClock, FinerMouseControl) {
  // The last wait leaves room for the milliseconds the reads themselves take; without it the
  // script could be used up before the final checks. The expected cells are rounded down: 60 / 8
  // gives 7.
  headless::Session s("press 100 50\nwait 10\nmove 200 60\nwait 10\nrelease\nwait 10\n");
  events::InitEvents();
  EXPECT_EQ(events::MouseButtons(), 1);
  events::Delay(10);
  int16_t x = 0, y = 0;
  events::MouseWhere(x, y);
  EXPECT_EQ(x, 25);
  EXPECT_EQ(y, 7);
  EXPECT_EQ(events::MouseButtons(), 1);
  events::Delay(10);
  EXPECT_EQ(events::MouseButtons(), 0);
  events::MouseWhere(x, y);
  EXPECT_EQ(x, 25);  // release keeps the position
}

struct EndFall {
  const char* skript;
  uint32_t schritt;   // the program's wait
  uint64_t zuletzt;   // clock when ProgramClosed came
  size_t tasten;      // keys delivered by then
};

// The clock stops at the end of the script even when the program's wait would carry it further. In
// the fourth case 21 waits of 7 ms reach 147; the next would reach 154 but is cut at 150, with the
// key from 100 ms delivered.
TEST(HeadlessClock, RunEndsWhenTheScriptIsUsedUp) {
  const std::vector<EndFall> faelle = {
      {"", 1, 0, 0},                      // no commands: the first wait ends it
      {"wait 100\n", 1, 100, 0},          // a poll reaching the end exactly returns once more
      {"wait 100\n", 1000, 100, 0},       // a long sleep across the end
      {"wait 100\nkey a\nwait 50\n", 7, 150, 1},
      {"key a\nkey b\n", 5, 0, 2},        // keys at 0 are there before the first wait
      {"click 5 5\n", 1, 30, 0},          // the release is part of the script
  };
  for (const EndFall& f : faelle) {
    SCOPED_TRACE(f.skript);
    headless::Session s(f.skript);
    int runden = 0;
    EXPECT_THROW(
        for (;;) {
          events::Delay(static_cast<uint16_t>(f.schritt));
          // Turns a script that fails to end into a test failure instead of a hang.
          ASSERT_LT(++runden, 100000);
        },
        events::ProgramClosed);
    EXPECT_EQ(s.backend().Now(), f.zuletzt);
    EXPECT_EQ(events::KeysWaiting(), f.tasten);
    EXPECT_TRUE(s.backend().ScriptDone());
  }
}

// The key is due at the very moment the script ends. It must still be handed over, and the end
// shows at the next input read.
TEST(HeadlessClock, LastKeyIsSeenBeforeTheEnd) {
  headless::Session s("wait 100\nkey Esc\n");
  EXPECT_EQ(events::ReadKey(), events::KeyEsc);
  EXPECT_EQ(s.backend().Now(), 100u);
  EXPECT_THROW(events::KeyPressed(), events::ProgramClosed);
}

// Everything up to the second shot is due at 20 ms, so the log proves that commands with equal
// times keep the order in which they were written. Graphics are opened first because a shot saves
// the BGI frame.
TEST(HeadlessClock, ShotComesBeforeTheKeyWrittenAfterIt) {
  Verzeichnis dir;
  std::string log = dir.datei("run.log");
  int16_t d = bgi::Detect, m = 0;
  bgi::InitGraph(d, m, "");
  {
    headless::Session s("wait 20\nkey x\nshot a.png\nkey y\nclick 1 2\nshot b.png\nwait 100\n",
                        dir.str(), 1, log);
    events::InitEvents();
    EXPECT_THROW(for (;;) events::Delay(1000), events::ProgramClosed);
    EXPECT_TRUE(s.backend().ShotsOk());
  }
  bgi::CloseGraph();
  EXPECT_EQ(testsupport::ReadFile(log),
            "20 key x\n20 shot a.png\n20 key y\n20 click 1 2\n20 shot b.png\n");
  EXPECT_TRUE(fs::exists(dir.datei("a.png")));
  EXPECT_TRUE(fs::exists(dir.datei("b.png")));
  EXPECT_FALSE(fs::exists(dir.datei("a.png.tmp")));
}

// A click is logged once, and its release at 1530 gets no line, while press and release written
// out get one each. The program's own waits add up to 3000 ms, within the script's 3610, so the
// last entry is logged before the run could end.
TEST(HeadlessClock, LogHasOneLinePerPlatformEvent) {
  Verzeichnis dir;
  std::string log = dir.datei("run.log");
  {
    headless::Session s(
        "wait 1200\nkey Esc\nwait 300\nclick 320 240\nwait 100\npress 3 4\nwait 5\nmove 6 7\n"
        "wait 5\nrelease\nkey F10\nkey +\nwait 2000\n",
        dir.str(), 1, log);
    events::Delay(2000);
    events::Sound(200);
    events::Delay(200);
    events::NoSound();
    events::Delay(800);
    events::LogEvent("read rechtdat/Datei1");
  }
  EXPECT_EQ(testsupport::ReadFile(log),
            "1200 key Esc\n1500 click 320 240\n1600 press 3 4\n1605 move 6 7\n1610 release\n"
            "1610 key F10\n1610 key +\n2000 Sound 200\n2200 NoSound\n3000 read rechtdat/Datei1\n");
}

// The failed shot does not stop the run; it shows in ShotsOk. Delay(1) stays below the script's
// end at 5 ms, so ProgramClosed cannot come before the check.
TEST(HeadlessClock, ShotIntoMissingDirectoryIsReported) {
  Verzeichnis dir;
  int16_t d = bgi::Detect, m = 0;
  bgi::InitGraph(d, m, "");
  {
    headless::Session s("shot x.png\nwait 5\n", dir.datei("nicht/da"));
    events::Delay(1);
    EXPECT_FALSE(s.backend().ShotsOk());
  }
  bgi::CloseGraph();
}

// The third session argument decides the starting time of day: 42 twice gives the same time and
// the same random numbers, 43 another time.
TEST(HeadlessClock, TimeOfDayAndPointerFollowTheSession) {
  uint32_t t1, t2, t3;
  std::vector<uint16_t> a, b;
  {
    headless::Session s("wait 10\n", ".", 42);
    t1 = s.backend().TimeOfDayMs();
    events::Randomize();
    for (int i = 0; i < 8; ++i) a.push_back(events::Random(1000));
    events::InitEvents();
    EXPECT_TRUE(s.backend().PointerVisible());
    events::HideMouse();
    EXPECT_FALSE(s.backend().PointerVisible());
    events::Sound(440);
    EXPECT_EQ(s.backend().Tone(), 440);
  }
  {
    headless::Session s("wait 10\n", ".", 42);
    t2 = s.backend().TimeOfDayMs();
    events::Randomize();
    for (int i = 0; i < 8; ++i) b.push_back(events::Random(1000));
    EXPECT_FALSE(s.backend().PointerVisible());  // fresh state
  }
  {
    headless::Session s("wait 10\n", ".", 43);
    t3 = s.backend().TimeOfDayMs();
    // The time of day moves with the virtual clock.
    events::Delay(7);
    // The time wraps at midnight, 86400000 ms being one day: a start at 86399998 would read 5
    // after 7 ms.
    EXPECT_EQ(s.backend().TimeOfDayMs(), (t3 + 7) % 86400000u);
  }
  EXPECT_EQ(t1, t2);
  EXPECT_NE(t1, t3);
  EXPECT_LT(t1, 86400000u);
  EXPECT_EQ(a, b);
}

// The backend belongs to the session, so its pointer must not stay installed once the session is
// destroyed.
TEST(HeadlessSession, RestoresTheNullBackend) {
  events::Backend* vorher = events::GetBackend();
  {
    headless::Session s("wait 1\n");
    EXPECT_EQ(events::GetBackend(), &s.backend());
  }
  EXPECT_EQ(events::GetBackend(), vorher);
}

}  // namespace
