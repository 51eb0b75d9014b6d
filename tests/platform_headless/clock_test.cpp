#include <gtest/gtest.h>

#include "platform/events/events.h"
#include "platform/headless/headless.h"

namespace {

TEST(HeadlessClock, SleepDeliversCrossedEventsAtTheirTime) {
  headless::Sitzung s("wait 200\nkey a\nwait 800\n");
  events::Delay(500);
  EXPECT_EQ(s.backend().Now(), 500u);
  EXPECT_EQ(events::KeysWaiting(), 1u);
  EXPECT_EQ(events::ReadKey(), 'a');
}

TEST(HeadlessClock, EndOfScriptThrows) {
  headless::Sitzung s("wait 100\nkey Esc\n");
  EXPECT_EQ(events::ReadKey(), 27);
  EXPECT_THROW(events::Delay(1), events::ProgramClosed);
}

}  // namespace
