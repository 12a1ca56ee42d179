// The screens as the system lists its monitors.

#include "desktop_fixture.h"

namespace win32test {
namespace {

using ScreensTest = DesktopTest;

TEST_F(ScreensTest, ThePrimaryMonitorComesFirstAndEveryMonitorIsListed) {
  const std::vector<ui::Rect> screens = m_desktop.screenRects();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
  // The primary monitor is the one at the origin of the virtual screen.
  MONITORINFO primary{};
  primary.cbSize = sizeof primary;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary));
  const ui::Rect expected{primary.rcMonitor.left, primary.rcMonitor.top, primary.rcMonitor.right,
                          primary.rcMonitor.bottom};
  EXPECT_EQ(screens.front(), expected);
  EXPECT_EQ(m_desktop.primaryScreenRect(), expected);
  EXPECT_EQ(expected.width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(expected.height(), GetSystemMetrics(SM_CYSCREEN));
  for (const ui::Rect& screen : screens) EXPECT_FALSE(screen.isEmpty());
}

}  // namespace
}  // namespace win32test
