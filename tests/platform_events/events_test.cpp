#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/events.h"
#include "platform/events/strip_pixels.h"
#include "platform/headless/headless.h"

namespace {

// Fresh services over the null backend for every test.
class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    events::SetBackend(nullptr);
    events::SetMouseInstalled(true);
    events::ResetState();
  }
  // One test switches the mouse off, so it is switched on again here for whatever runs next in the
  // same process.
  void TearDown() override {
    events::SetMouseInstalled(true);
    events::ResetState();
  }
};

TEST_F(Events, ExtendedKeysComeAsZeroThenScanCode) {
  events::PushKey('a');
  // An extended key takes two places in the queue, so these three pushes leave four bytes waiting.
  events::PushExtendedKey(events::ScanF3);
  events::PushKey(events::KeyEsc);
  EXPECT_TRUE(events::KeyPressed());
  EXPECT_EQ(events::KeysWaiting(), 4u);  // KeyPressed consumed nothing
  const std::vector<uint8_t> soll = {'a', 0, 61, 27};
  std::vector<uint8_t> ist;
  while (events::KeyPressed()) ist.push_back(events::ReadKey());
  EXPECT_EQ(ist, soll);
}

TEST_F(Events, ReadKeyWithNothingToComeEndsTheRun) {
  // over the null backend no key can ever arrive
  EXPECT_THROW(events::ReadKey(), events::ProgramClosed);
  // a scripted run ends the same way once its script is used up
  headless::Session s("wait 5\nkey Up\n");
  // The scripted Up key arrives as 0 and its scan code; the third read finds the script used up.
  EXPECT_EQ(events::ReadKey(), 0);
  EXPECT_EQ(events::ReadKey(), events::ScanUp);
  EXPECT_THROW(events::ReadKey(), events::ProgramClosed);
}

TEST_F(Events, HidesNestAndShowWhileVisibleChangesNothing) {
  EXPECT_FALSE(events::MouseEvents());
  events::ShowMouse();  // not tracking yet: nothing happens
  EXPECT_FALSE(events::PointerShown());
  events::InitEvents();
  EXPECT_TRUE(events::MouseEvents());
  EXPECT_TRUE(events::PointerShown());
  events::ShowMouse();  // already visible: no credit for a later hide
  // Hides are counted, shows beyond the visible state are not. Two hides from here need two shows:
  // after the first show one hide is open, after the second the pointer is back.
  events::HideMouse();
  EXPECT_FALSE(events::PointerShown());
  events::HideMouse();
  events::ShowMouse();
  EXPECT_FALSE(events::PointerShown());  // one hide still open
  events::ShowMouse();
  EXPECT_TRUE(events::PointerShown());
  events::DoneEvents();
  EXPECT_FALSE(events::MouseEvents());
  EXPECT_FALSE(events::PointerShown());
}

TEST_F(Events, WithoutMouseNothingIsTracked) {
  events::SetMouseInstalled(false);
  events::InitEvents();
  events::ShowMouse();
  EXPECT_FALSE(events::MouseEvents());
  EXPECT_FALSE(events::PointerShown());
  // Without a mouse the pushed state is dropped, so button 1 does not show up in the next query.
  events::SetMouse(100, 100, 1);
  EXPECT_EQ(events::MouseButtons(), 0);
}

TEST_F(Events, BackendSeesThePointerState) {
  headless::Session s("wait 100\n");
  events::InitEvents();
  EXPECT_TRUE(s.backend().PointerVisible());
  events::HideMouse();
  EXPECT_FALSE(s.backend().PointerVisible());
  // A reset after a hide must not bring the pointer back on the screen.
  events::ResetState();
  EXPECT_FALSE(s.backend().PointerVisible());
}

TEST_F(Events, MouseWhereGivesEightPixelCells) {
  events::InitEvents();
  struct Fall {
    int16_t px, py, cx, cy;
  };
  // Cells count from 0 and the remainder is dropped: 639 / 8 gives 79 and 479 / 8 gives 59, the
  // last cell of a 640 by 480 screen.
  const Fall faelle[] = {{0, 0, 0, 0}, {7, 7, 0, 0}, {8, 0, 1, 0}, {320, 240, 40, 30},
                         {639, 479, 79, 59}};
  for (const Fall& f : faelle) {
    events::SetMouse(f.px, f.py, 2);
    int16_t x = -1, y = -1;
    events::MouseWhere(x, y);
    EXPECT_EQ(x, f.cx) << f.px;
    EXPECT_EQ(y, f.cy) << f.py;
    EXPECT_EQ(events::MouseButtons(), 2);
  }
}

TEST_F(Events, DelayZeroReturnsAtOnce) {
  headless::Session s("wait 100\n");
  events::Delay(0);
  EXPECT_EQ(s.backend().Now(), 0u);
  // The session's clock moves by exactly the delay asked for, which lets the test compare times
  // for equality.
  events::Delay(30);
  EXPECT_EQ(s.backend().Now(), 30u);
}

TEST_F(Events, RandomStaysInRangeAndRepeatsWithItsSeed) {
  EXPECT_EQ(events::Random(0), 0);
  EXPECT_EQ(events::Random(1), 0);
  for (uint16_t n : {2, 3, 7, 100, 1000, 65535}) {
    // Draws are tallied for ranges below 1000; from 1000 on the vector stays empty and the range
    // check alone applies, since 5000 draws are too few to expect each value.
    std::vector<int> gesehen(n < 1000 ? n : 0, 0);
    for (int i = 0; i < 5000; ++i) {
      uint16_t r = events::Random(n);
      ASSERT_LT(r, n);
      if (!gesehen.empty()) ++gesehen[r];
    }
    // small ranges: every value turns up, none hogs the draws
    for (int c : gesehen) {
      EXPECT_GT(c, 0) << n;
      // The bound is twice the even share plus 20: for n = 7 that is 714 * 2 + 20 = 1448, for n =
      // 100 it is 120.
      EXPECT_LT(c, 5000 / static_cast<int>(gesehen.size()) * 2 + 20) << n;
    }
  }
  // Reseeds before drawing, so a sequence depends on its seed and not on the draws made earlier.
  // Twenty draws from a wide range make a chance match between two seeds practically impossible.
  auto folge = [](uint32_t seed) {
    events::RandSeed(seed);
    std::vector<uint16_t> v;
    for (int i = 0; i < 20; ++i) v.push_back(events::Random(60000));
    return v;
  };
  EXPECT_EQ(folge(7), folge(7));
  EXPECT_NE(folge(7), folge(8));
  EXPECT_NE(folge(0), folge(1));
}

// Blocks of lines from the top in their order, cut to the width; the same
// lines again are no change, a count alone is; a notice goes by itself.
TEST_F(Events, StripShowsItsBlocksInOrderCutToTheWidth) {
  using events::StripBlock;
  using events::StripLineText;
  uint64_t gen = events::StripGeneration();
  const StripLineText erklaerung[2] = {{"Paket 3 erreicht Knoten B", 14, 1, 0},
                                       {std::string(70, 'x') + "äöüäöüäöüä", 99, 0, 0}};
  const StripLineText frage{"Welche Station sendet als nächste?", 11, 0, 0};
  events::SetStripBlock(StripBlock::Question, &frage, 1);
  events::SetStripBlock(StripBlock::Explanation, erklaerung, 2);
  ASSERT_EQ(events::StripLineCount(), 3u);
  EXPECT_EQ(events::StripLine(0), "Paket 3 erreicht Knoten B");
  EXPECT_EQ(events::StripColour(0), 14);
  EXPECT_EQ(events::StripLine(1), std::string(70, 'x') + "äöüäöüäö");  // 78, cut at a character
  EXPECT_EQ(events::StripColour(1), 99 & 15);
  EXPECT_EQ(events::StripLine(2), frage.text);
  EXPECT_EQ(events::StripLine(3), "");
  EXPECT_EQ(events::StripGeneration(), gen + 2);
  // the same lines again are no change; the strip outlives a reset of the input
  events::SetStripBlock(StripBlock::Explanation, erklaerung, 2);
  events::ResetState();
  EXPECT_EQ(events::StripGeneration(), gen + 2);
  events::SetStripMore(StripBlock::Explanation, 1, 3);
  EXPECT_EQ(events::StripLineAt(1).more, 3u);
  EXPECT_EQ(events::StripGeneration(), gen + 3);
  // a room for two lines keeps the lowest ranks and counts the rest
  const std::vector<StripLineText> zwei = events::StripLinesFor(2);
  ASSERT_EQ(zwei.size(), 2u);
  EXPECT_EQ(zwei[0].text, events::StripLine(1));
  EXPECT_EQ(zwei[1].text, frage.text);
  EXPECT_EQ(zwei[1].more, 1u);
  events::ClearStripBlock(StripBlock::Explanation);
  events::ClearStripBlock(StripBlock::Question);
  EXPECT_EQ(events::StripLineCount(), 0u);
}

TEST_F(Events, StripNoticeAndTimerGoWhenTheirTimeComes) {
  headless::Session s("wait 5000\n");
  events::ShowStripNotice("Tempo 70 %", 14, 1500);
  static int geweckt = 0;
  geweckt = 0;
  events::SetStripTimer(events::StripClock() + 500, [] { ++geweckt; });
  EXPECT_EQ(events::StripLine(0), "Tempo 70 %");
  events::Delay(400);
  events::Delay(0);
  EXPECT_EQ(geweckt, 0);
  events::Delay(200);
  events::Delay(0);
  EXPECT_EQ(geweckt, 1);
  EXPECT_EQ(events::StripLine(0), "Tempo 70 %");
  events::Delay(1000);
  events::Delay(0);
  EXPECT_EQ(events::StripLineCount(), 0u);
  EXPECT_EQ(geweckt, 1);
}

// Step keys held or pressed many times: at most one stays queued.
TEST_F(Events, KeepLeadingKeysDropsTheRepeatsBeyondThoseKept) {
  auto schritt = [](bool ext, uint8_t c) { return (ext && c == events::ScanRight) || c == '.'; };
  for (int i = 0; i < 5; ++i) events::PushExtendedKey(events::ScanRight);
  events::PushKey('.');
  events::PushExtendedKey(events::ScanF3);
  events::PushExtendedKey(events::ScanRight);
  events::KeepLeadingKeys(schritt, 1);
  std::vector<uint8_t> rest;
  while (events::KeysWaiting() > 0) rest.push_back(events::ReadKey());
  EXPECT_EQ(rest, (std::vector<uint8_t>{0, events::ScanRight, 0, events::ScanF3, 0,
                                        events::ScanRight}));
}

TEST_F(Events, TitleJoinsThePartsThatAreSetInTheirOrder) {
  using events::TitlePart;
  EXPECT_EQ(events::TitleText(), "netzlabor");
  uint64_t gen = events::TitleGeneration();
  // Step is set before Visualisation but must come after it in the title: the order belongs to the
  // parts, not to the calls.
  events::SetTitlePart(TitlePart::Step, "Schritt 140 (Pause)");
  events::SetTitlePart(TitlePart::Visualisation, "Paketvermittlung");
  EXPECT_EQ(events::TitleText(), "netzlabor – Paketvermittlung – Schritt 140 (Pause)");
  events::SetTitlePart(TitlePart::Visualisation, "Paketvermittlung");  // no change
  EXPECT_EQ(events::TitleGeneration(), gen + 2);
  events::ResetState();  // the title is not input
  events::SetTitlePart(TitlePart::Step, "");
  EXPECT_EQ(events::TitleText(), "netzlabor – Paketvermittlung");
  events::SetTitlePart(TitlePart::Visualisation, "");
  EXPECT_EQ(events::TitleText(), "netzlabor");
}

TEST_F(Events, KeyNamesBothWays) {
  size_t n = 0;
  const events::NamedKey* keys = events::NamedKeys(n);
  ASSERT_GT(n, 0u);
  for (size_t i = 0; i < n; ++i) {
    // Comparing addresses demands that the lookup returns the table's own entry. Two entries with
    // the same name, or with the same code and kind, would fail this loop.
    EXPECT_EQ(events::KeyByName(keys[i].name), &keys[i]);
    EXPECT_STREQ(events::KeyName(keys[i].extended, keys[i].code), keys[i].name);
  }
  // Lookup by name ignores case, while KeyName gives the spelling of the table.
  const events::NamedKey* f3 = events::KeyByName("f3");
  ASSERT_NE(f3, nullptr);
  EXPECT_TRUE(f3->extended);
  EXPECT_EQ(f3->code, events::ScanF3);
  EXPECT_EQ(events::KeyByName("ESC")->code, events::KeyEsc);
  EXPECT_FALSE(events::KeyByName("Esc")->extended);
  EXPECT_EQ(events::KeyByName("F13"), nullptr);
  EXPECT_EQ(events::KeyByName(""), nullptr);
  // 27 is a character, no scan code we name
  EXPECT_EQ(events::KeyName(true, events::KeyEsc), nullptr);
  EXPECT_STREQ(events::KeyName(false, events::KeyEsc), "Esc");
}

TEST_F(Events, IdleStreakNeedsFourEmptyPollsWithNothingDrawnAndNoPause) {
  events::IdleStreak s;
  EXPECT_FALSE(s.Poll(7));
  EXPECT_FALSE(s.Poll(7));
  EXPECT_FALSE(s.Poll(7));
  EXPECT_TRUE(s.Poll(7));
  EXPECT_TRUE(s.Poll(7));
  EXPECT_FALSE(s.Poll(8));  // something was drawn: a new run
  // These polls bring the new run to four, so without the Slept call the next one would report
  // idle.
  for (int i = 0; i < 3; ++i) s.Poll(8);
  s.Slept();
  EXPECT_FALSE(s.Poll(8));  // a pause between: an animation step
}

}  // namespace

// ---- The input tape ----

namespace {

// The reads a bar poll and a run make, as one line.
std::string Lesungen(int n) {
  // With 'a' waiting and the mouse at 100,60 with button 1, a round gives "1k97 12,7 " and the
  // random number; the next, with the queue empty, starts "1-12,7 ". PeekKey guards ReadKey, which
  // would throw on an empty queue.
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += std::to_string(events::MouseButtons()) + (events::KeyPressed() ? "k" : "-");
    uint8_t c = 0;
    if (events::PeekKey(c)) s += std::to_string(events::ReadKey()) + " ";
    int16_t x = 0, y = 0;
    events::MouseWhere(x, y);
    s += std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(events::Random(1000)) +
         ";";
  }
  return s;
}

}  // namespace

TEST_F(Events, TapeReplaysEveryReadAndItsGeneratorWithoutTouchingTheInput) {
  events::InitEvents();
  events::RandSeed(7);
  events::TapeStart();
  events::PushKey('a');
  events::SetMouse(100, 60, 1);
  std::string zuerst = Lesungen(2);
  events::PushKey('b');
  events::SetMouse(8, 16, 0);
  // Input changed between the two recorded stretches, so the replay of five rounds must follow
  // that change at the same read.
  zuerst += Lesungen(3);
  events::PushKey('z');  // comes during the replay: stays for later
  events::TapeReplay();
  EXPECT_TRUE(events::Replaying());
  // By now 'z' waits and the mouse stands at 8,16; equal text therefore shows that keys, mouse and
  // random numbers come from the tape.
  EXPECT_EQ(Lesungen(5), zuerst);
  // used up: the next read is live, and recorded again
  EXPECT_EQ(events::KeysWaiting(), 1u);
  EXPECT_TRUE(events::KeyPressed());
  // Running out does not stop the tape: the first read past its end is answered live and switches
  // back to recording.
  EXPECT_EQ(events::Tape(), events::TapeMode::Record);
  EXPECT_EQ(events::ReadKey(), 'z');
}

TEST_F(Events, TapeParkedGoesOnWithTheRecordOrLiveFromThere) {
  events::InitEvents();
  events::TapeStart();
  for (uint8_t c : {'a', 'b', 'c'}) events::PushKey(c);
  for (int i = 0; i < 3; ++i) events::ReadKey();
  events::TapeReplay();
  EXPECT_EQ(events::ReadKey(), 'a');
  // Parking stops the replay after 'a' and keeps the place, so TapeReplayOn continues with 'b'.
  events::TapePark();
  EXPECT_FALSE(events::Replaying());
  events::TapeReplayOn();
  EXPECT_EQ(events::ReadKey(), 'b');  // what came the first time
  events::TapePark();
  events::TapeLive();  // drops 'c' from the tape
  // The tape now ends after 'b', and this key is recorded behind it, which makes the next replay
  // a, b, x.
  events::PushKey('x');
  EXPECT_EQ(events::ReadKey(), 'x');
  events::TapeReplay();
  EXPECT_EQ(events::ReadKey(), 'a');
  EXPECT_EQ(events::ReadKey(), 'b');
  EXPECT_EQ(events::ReadKey(), 'x');
  // The mode changes with the first read that finds no record, not with the last recorded one.
  EXPECT_EQ(events::Tape(), events::TapeMode::Replay);
  EXPECT_FALSE(events::KeyPressed());  // beyond the tape: live, nothing waits
  EXPECT_EQ(events::Tape(), events::TapeMode::Record);
}

TEST_F(Events, TapeKeepsNoReadsOfAPauseAndHeldInputFindsNothing) {
  events::InitEvents();
  events::TapeStart();
  events::PushKey('a');
  {
    // While this object lives, reads take from the queue but leave no record, so 'a' is gone from
    // the input and absent from the tape.
    events::TapeHold pause;
    EXPECT_EQ(events::ReadKey(), 'a');
  }
  events::PushKey('b');
  events::HoldInput(true);
  // Held input reports nothing although 'b' is waiting, and that answer is recorded: the tape
  // holds false, then true.
  EXPECT_FALSE(events::KeyPressed());
  events::HoldInput(false);
  EXPECT_TRUE(events::KeyPressed());
  events::TapeReplay();
  EXPECT_FALSE(events::KeyPressed());  // the held read, not the pause's
  EXPECT_TRUE(events::KeyPressed());
  EXPECT_EQ(events::KeysWaiting(), 1u);
}

namespace {

// A clock that jumps about: forward a little, far, and back over midnight.
class Uhr : public events::NullBackend {
 public:
  uint32_t jetzt = 1000;
  size_t i = 0;
  uint32_t TimeOfDayMs() override {
    static constexpr int64_t schritte[] = {0, 1, 1, 0, 7, 5000, 100000, -86000000, 3, 0};
    jetzt = static_cast<uint32_t>(jetzt + schritte[i++ % std::size(schritte)]);
    return jetzt;
  }
};

// The reads of a run that seeds its generator at every step.
std::string Schritte(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    events::Randomize();
    s += std::to_string(events::Random(60000)) + (events::KeyPressed() ? "k" : "-") +
         std::to_string(events::MouseButtons()) + ";";
  }
  return s;
}

}  // namespace

TEST_F(Events, APointOnTheTapeReplaysWhatCameAfterIt) {
  Uhr uhr;
  events::SetBackend(&uhr);
  events::InitEvents();
  events::TapeStart();
  Schritte(37);
  // a point inside a run of equal results, and one between two reads
  events::KeyPressed();
  const events::RunPoint mitten = events::TakeRunPoint();
  const std::string danach = Schritte(50);
  events::TapeReplay();
  Schritte(37);
  events::KeyPressed();
  events::RestoreRunPoint(mitten);
  EXPECT_EQ(Schritte(50), danach);
  EXPECT_TRUE(events::Replaying());
  events::SetBackend(nullptr);
}
