// Window timers on the real message loop: a second's timer ticks sixty times
// in a minute (measured by the system's tick count), timers of one window are
// independent, and a timer started from another's tick keeps step with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "resources/main_window_resources.h"
#include "resources/rest_window_resources.h"
#include "win32_test_support.h"

namespace {

using win32test::runLoopUntil;

class TickCounter : public ui::Dialog {
 public:
  explicit TickCounter(const ui::DialogTemplate& templ) : Dialog(templ) {}
  std::map<int, std::vector<ULONGLONG>> ticks;  // timer id -> tick counts of its ticks
  std::function<void(int)> onTick;

 protected:
  void onTimer(int id) override {
    ticks[id].push_back(GetTickCount64());
    if (onTick) onTick(id);
  }
};

TEST(Win32Timers, ASecondsTimerTicksSixtyTimesInAMinute) {
  TickCounter dlg(resources::mainWindowTemplate());
  ASSERT_TRUE(dlg.create());
  const ULONGLONG start = GetTickCount64();
  ASSERT_TRUE(dlg.setTimer(0, 1000));
  ASSERT_TRUE(runLoopUntil([&] { return dlg.ticks[0].size() == 60; }, 65000));
  const std::vector<ULONGLONG>& ticks = dlg.ticks[0];
  // The sixtieth tick is due a minute after the start; the lateness of one tick does not carry over.
  const auto total = static_cast<long long>(ticks.back() - start);
  EXPECT_NEAR(total, 60000, 50);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_NEAR(static_cast<long long>(ticks[i] - ticks[i - 1]), 1000, 50) << "tick " << i;
  }
}

TEST(Win32Timers, TimersOfOneWindowRunAndStopApart) {
  TickCounter dlg(resources::mainWindowTemplate());
  ASSERT_TRUE(dlg.create());
  dlg.setTimer(1, 100);
  dlg.setTimer(2, 250);
  ASSERT_TRUE(runLoopUntil([&] { return dlg.ticks[2].size() == 2; }));
  dlg.killTimer(1);
  const std::size_t fast = dlg.ticks[1].size();
  EXPECT_GE(fast, 4u);
  EXPECT_LE(fast, 6u);
  ASSERT_TRUE(runLoopUntil([&] { return dlg.ticks[2].size() == 4; }));
  EXPECT_EQ(dlg.ticks[1].size(), fast) << "a killed timer ticks no more";
  dlg.destroy();
  EXPECT_FALSE(dlg.setTimer(3, 100)) << "no window, no timer";
}

TEST(Win32Timers, ATimerStartedFromAnotherWindowsTickKeepsStepWithIt) {
  TickCounter main(resources::mainWindowTemplate());
  TickCounter lock(resources::lockScreenTemplate());
  ASSERT_TRUE(main.create());
  main.onTick = [&](int) {
    // Started 200 ms into the main window's period: a plain SetTimer would tick 200 ms after it.
    if (main.ticks[0].size() == 1) {
      Sleep(200);
      lock.create();
      lock.setTimer(0, 1000);
    }
  };
  main.setTimer(0, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return lock.ticks[0].size() == 2; }, 5000));
  ASSERT_GE(main.ticks[0].size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto apart =
        static_cast<long long>(lock.ticks[0][i]) - static_cast<long long>(main.ticks[0][i + 1]);
    // Both in one wake-up (a plain timer would tick 200 ms later); which of
    // two due timers the system hands out first is its own affair.
    EXPECT_LE(std::abs(apart), 50) << "tick " << i;
  }
}

}  // namespace
