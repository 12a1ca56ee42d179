// Suspends noticed from the time the system has spent suspended: whole seconds
// between two looks, steps of the clocks taken in their stride; and the
// system's own reading, which stands still while the machine is awake.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "os/suspended_time.h"
#include "suspend_watch.h"

namespace {

TEST(SuspendWatch, TellsTheWholeSecondsSuspendedBetweenLooks) {
  const struct {
    std::uint64_t readingMs;
    uintc seconds;
  } looks[] = {
      {5000, 0},      // awake since the start
      {5016, 0},      // a step of the clocks
      {5000, 0},      // ... and back: never a wrap to a huge suspend
      {485000, 480},  // eight minutes asleep
      {485999, 0},    // a part of a second ...
      {486000, 1},    // ... counts once it is a whole one
      {3600000 + 486000, 3600},
  };
  std::uint64_t reading = 5000;
  SuspendWatch watch([&reading] { return reading; });
  for (const auto& look : looks) {
    reading = look.readingMs;
    EXPECT_EQ(watch.take().size(), look.seconds) << "reading " << look.readingMs;
  }
}

TEST(SuspendedTime, StandsStillWhileTheMachineIsAwake) {
  const std::uint64_t before = systemSuspendedMilliseconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::uint64_t after = systemSuspendedMilliseconds();
  // Both clocks ran through the sleep: at most their steps apart.
  EXPECT_LT(after > before ? after - before : before - after, 100u);
}

}  // namespace
