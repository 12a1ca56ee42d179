// Display power through the screen saver extension, which virtual servers have.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/extensions/scrnsaver.h>

#include "desktop_fixture.h"

namespace x11test {
namespace {

using Method = ui::x11::X11DisplayPower::Method;

class DisplayPowerTest : public DesktopTest {
 protected:
  int saverState() const {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(m_probe.display(), m_probe.root(), info);
    const int state = info->state;
    XFree(info);
    return state;
  }
};

TEST_F(DisplayPowerTest, UsesTheScreenSaverWhereThereIsNoDpms) {
  // Xvfb offers no DPMS, so the fallback must have been chosen.
  EXPECT_EQ(desktop().displayPowerMethod(), Method::screenSaver);
}

TEST_F(DisplayPowerTest, SwitchesTheDisplayOffAndOn) {
  ASSERT_EQ(saverState(), ScreenSaverOff);
  desktop().setDisplayPower(false);
  EXPECT_TRUE(waitUntil([&] { return saverState() == ScreenSaverOn; }));
  desktop().setDisplayPower(false);  // twice is harmless
  EXPECT_EQ(saverState(), ScreenSaverOn);
  desktop().setDisplayPower(true);
  EXPECT_TRUE(waitUntil([&] { return saverState() == ScreenSaverOff; }));
}

TEST_F(DisplayPowerTest, DoesNothingWithoutAMethod) {
  desktop().useDisplayPowerMethod(Method::none);
  desktop().setDisplayPower(false);
  EXPECT_FALSE(waitUntil([&] { return saverState() == ScreenSaverOn; }, std::chrono::milliseconds(300)));
}

}  // namespace
}  // namespace x11test
