// The desktop's monitors as RandR describes them, read afresh on every call.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include "desktop_fixture.h"

namespace x11test {
namespace {

class ScreensTest : public DesktopTest {
 protected:
  void TearDown() override { m_probe.setMonitors({}); }
};

TEST_F(ScreensTest, SeesEachMonitorPrimaryFirstAndEveryChangeOnTheNextCall) {
  const ui::Rect whole{0, 0, 1280, 800};
  const ui::Rect left{0, 0, 800, 600};
  const ui::Rect right{800, 100, 1280, 460};
  const ui::Rect below{0, 600, 400, 800};
  const struct {
    const char* what;
    std::vector<ui::Rect> monitors;
  } steps[] = {
      {"the server's own monitor", {}},
      {"two monitors", {left, right}},
      {"a third one added", {left, right, below}},
      {"the middle one taken away", {left, below}},
      {"the primary one to the right", {right, left}},
      {"back to one", {}},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(m_probe.setMonitors(step.monitors)) << step.what;
    const std::vector<ui::Rect> expected =
        step.monitors.empty() ? std::vector<ui::Rect>{whole} : step.monitors;
    EXPECT_EQ(desktop().screenRects(), expected) << step.what;
    EXPECT_EQ(desktop().primaryScreenRect(), expected.front()) << step.what;
  }
}

}  // namespace
}  // namespace x11test
