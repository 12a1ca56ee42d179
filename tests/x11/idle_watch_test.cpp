// Time without input, from the X server's idle counter: idle once the
// threshold has passed with no input, back at the next input (xdotool's
// pointer moves and keys come through XTEST, as a user's would reach the
// server), re-armed with another threshold, stopped.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "support/idle_reports.h"

namespace x11test {
namespace {

using std::chrono::milliseconds;

class IdleWatchTest : public DesktopTest {
 protected:
  // Input as a user's: the idle counter starts from 0 again.
  void nudge(const std::vector<std::string>& input = {"mousemove_relative", "--", "1", "1"}) {
    xdotool(input);
    m_reports.inputMade();
  }

  bool arm(uintc thresholdMs) { return desktop().watchIdle(thresholdMs, m_reports.handler()); }

  kpl::test::IdleReports m_reports{[this](const std::function<bool()>& condition, milliseconds limit) {
    return pumpUntil(condition, limit);
  }};
};

TEST_F(IdleWatchTest, IdleAfterTheThresholdAndBackAtTheNextInput) {
  const struct {
    const char* name;
    std::vector<std::string> input;
  } inputs[] = {
      {"pointer", {"mousemove_relative", "--", "5", "5"}},
      {"key", {"key", "shift"}},
      {"click", {"click", "1"}},
  };
  nudge();
  ASSERT_TRUE(arm(1000)) << "Xvfb has the IDLETIME counter";
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.name);
    ASSERT_TRUE(m_reports.nextIsIdle(1000));
    EXPECT_TRUE(m_reports.staysQuiet(milliseconds(300))) << "idle is told once";
    nudge(input.input);
    EXPECT_TRUE(m_reports.nextIsBack(1000));
  }
}

TEST_F(IdleWatchTest, InputBeforeTheThresholdTellsNothing) {
  nudge();
  ASSERT_TRUE(arm(2000));
  for (int i = 0; i < 4; ++i) {
    pumpUntil([] { return false; }, milliseconds(500));
    nudge();
  }
  EXPECT_TRUE(m_reports.none()) << "input every half second is never idle for two";
  EXPECT_TRUE(m_reports.nextIsIdle(2000));
}

TEST_F(IdleWatchTest, ReArmedWithAnotherThreshold) {
  nudge();
  ASSERT_TRUE(arm(1000));
  ASSERT_TRUE(m_reports.nextIsIdle(1000));
  // Idle for one second, not yet for three: back, and idle again at three.
  ASSERT_TRUE(arm(3000));
  EXPECT_TRUE(m_reports.nextIsBack(1000));
  EXPECT_TRUE(m_reports.nextIsIdle(3000)) << "the new threshold counts from the last input";
  nudge();
  EXPECT_TRUE(m_reports.nextIsBack(3000));
  // Lowered, the shorter time is enough.
  ASSERT_TRUE(arm(1500));
  EXPECT_TRUE(m_reports.nextIsIdle(1500));
  // Armed again while idle: told again, since a report on its way was dropped.
  ASSERT_TRUE(arm(1000));
  EXPECT_TRUE(m_reports.nextIsIdle(1000));
}

TEST_F(IdleWatchTest, AlreadyIdleIsToldFromTheEventLoop) {
  nudge();
  const auto nudged = std::chrono::steady_clock::now();
  ASSERT_TRUE(pumpUntil([&] { return std::chrono::steady_clock::now() - nudged > milliseconds(1500); }));
  ASSERT_TRUE(arm(1000));
  EXPECT_TRUE(m_reports.none()) << "never from inside the call";
  EXPECT_TRUE(m_reports.nextIsIdle(1000));
}

TEST_F(IdleWatchTest, StoppedTellsNothing) {
  nudge();
  ASSERT_TRUE(arm(1000));
  ASSERT_TRUE(desktop().watchIdle(1000, ui::IdleHandler()));
  EXPECT_TRUE(m_reports.staysQuiet(milliseconds(2000)));
  nudge();
  EXPECT_TRUE(m_reports.staysQuiet(milliseconds(300)));
  // And it can start again.
  ASSERT_TRUE(arm(1000));
  EXPECT_TRUE(m_reports.nextIsIdle(1000));
}

}  // namespace
}  // namespace x11test
