// Display power: the monitor power command is posted to every top-level
// window, so the call returns at once, also while a window does not answer.

#include <vector>

#include "desktop_fixture.h"

namespace win32test {
namespace {

using DisplayPowerTest = DesktopTest;

TEST_F(DisplayPowerTest, PostsTheMonitorPowerCommandToEveryWindow) {
  std::vector<LPARAM> commands;
  const MessageSpy record = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_MONITORPOWER) return false;
    commands.push_back(lParam);
    // Not passed on: the test's display stays as it is.
    return true;
  };
  const TestWindow listener({u"Quillrest Probe Display", {}, false, record});
  // A sent broadcast would wait on it.
  WindowThread hung({u"Quillrest Probe Hung", {}, true, [](HWND, UINT message, WPARAM wParam, LPARAM) {
                       return message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MONITORPOWER;
                     }});
  hung.hang();

  struct Case {
    bool on;
    LPARAM command;
  };
  const Case cases[] = {{false, 2}, {true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on ? "on" : "off");
    commands.clear();
    m_desktop.setDisplayPower(c.on);
    EXPECT_TRUE(hung.isHanging()) << "waited on the hung window";
    EXPECT_TRUE(commands.empty()) << "sent, not posted";
    EXPECT_TRUE(pumpUntil([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<LPARAM>{c.command});
  }
  hung.release();
}

}  // namespace
}  // namespace win32test
