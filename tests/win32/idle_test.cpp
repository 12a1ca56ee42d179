// Time without input, from the system's last-input time: idle once the
// threshold has passed, back at the next input made as a user's (SendInput),
// re-armed with another threshold, stopped; every report from the loop.

#include <windows.h>

#include <chrono>
#include <functional>

#include "desktop_fixture.h"
#include "support/idle_reports.h"

namespace win32test {
namespace {

using std::chrono::milliseconds;

class IdleTest : public DesktopTest {
 protected:
  // A pointer move by one pixel and back, as the mouse makes it.
  void nudge() {
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
      input.type = INPUT_MOUSE;
      input.mi.dwFlags = MOUSEEVENTF_MOVE;
    }
    inputs[0].mi.dx = 1;
    inputs[1].mi.dx = -1;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    m_reports.inputMade();
  }

  bool arm(uintc thresholdMs) { return m_desktop.watchIdle(thresholdMs, m_reports.handler()); }

  kpl::test::IdleReports m_reports{
      [](const std::function<bool()>& condition, milliseconds limit) { return pumpUntil(condition, limit); }};
};

TEST_F(IdleTest, TheLastInputTimeFollowsInput) {
  const auto idleMs = [] {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    return GetLastInputInfo(&info) ? GetTickCount() - info.dwTime : 0;
  };
  EXPECT_TRUE(pumpUntil([&] { return idleMs() > 500; })) << "without input the time without it grows";
  nudge();
  EXPECT_LT(idleMs(), 200u) << "a pointer move is input";
}

TEST_F(IdleTest, IdleAfterTheThresholdAndBackAtTheNextInput) {
  nudge();
  ASSERT_TRUE(arm(1000));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(m_reports.nextIsIdle(1000));
    EXPECT_TRUE(m_reports.staysQuiet(milliseconds(1500))) << "idle is told once";
    nudge();
    EXPECT_TRUE(m_reports.nextIsBack(2500));
  }
}

TEST_F(IdleTest, ReArmedWithAnotherThreshold) {
  nudge();
  ASSERT_TRUE(arm(1000));
  ASSERT_TRUE(m_reports.nextIsIdle(1000));
  // Idle for one second, not yet for three: back, and idle again at three.
  ASSERT_TRUE(arm(3000));
  EXPECT_TRUE(m_reports.nextIsBack(1000));
  EXPECT_TRUE(m_reports.nextIsIdle(3000));
  // Armed again while idle: told again, since a report on its way was dropped.
  ASSERT_TRUE(arm(2000));
  EXPECT_TRUE(m_reports.nextIsIdle(2000));
}

TEST_F(IdleTest, AlreadyIdleIsToldFromTheLoopAndStoppedTellsNothing) {
  nudge();
  const ULONGLONG nudged = GetTickCount64();
  ASSERT_TRUE(pumpUntil([&] { return GetTickCount64() - nudged > 1500; }));
  ASSERT_TRUE(arm(1000));
  EXPECT_TRUE(m_reports.none()) << "never from inside the call";
  EXPECT_TRUE(m_reports.nextIsIdle(1000));
  ASSERT_TRUE(m_desktop.watchIdle(1000, ui::IdleHandler()));
  nudge();
  EXPECT_TRUE(m_reports.staysQuiet(milliseconds(1500)));
}

}  // namespace
}  // namespace win32test
