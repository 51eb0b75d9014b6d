// The null backend: what the services do before any window or script is set.
#include <gtest/gtest.h>

#include "platform/events/backend.h"
#include "platform/events/events.h"

namespace {

class NullBackendTest : public ::testing::Test {
 protected:
  void TearDown() override {
    events::SetBackend(nullptr);
    events::ResetState();
  }
};

// Every read finds nothing, time does not pass and a blocking read ends the
// run instead of hanging, whether the services fell back to their own null
// backend or were handed one.
TEST_F(NullBackendTest, FindsNothingAndNeverHangs) {
  events::NullBackend eigenes;
  for (events::Backend* b : {static_cast<events::Backend*>(nullptr),
                             static_cast<events::Backend*>(&eigenes)}) {
    events::SetBackend(b);
    events::ResetState();
    ASSERT_NE(dynamic_cast<events::NullBackend*>(events::GetBackend()), nullptr);
    events::InitEvents();
    EXPECT_FALSE(events::KeyPressed());
    EXPECT_EQ(events::MouseButtons(), 0);
    events::Delay(60000);  // returns: there is no time to pass
    events::Sound(440);
    events::NoSound();
    EXPECT_THROW(events::ReadKey(), events::ProgramClosed);
    // A key pushed in is read as usual.
    events::PushKey('x');
    EXPECT_EQ(events::ReadKey(), 'x');
  }
}

// The time of day is 0, so a seeded run over it is the same every time.
TEST_F(NullBackendTest, TimeOfDayIsMidnight) {
  events::SetBackend(nullptr);
  events::RandSeed(0);
  const uint16_t erste = events::Random(1000);
  events::Randomize();
  EXPECT_EQ(events::Random(1000), erste);
}

}  // namespace
