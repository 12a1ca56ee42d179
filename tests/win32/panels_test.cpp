// Hiding the taskbars, with stand-ins of the shell's taskbar windows that run
// on a thread of their own, as the shell's do in its process.

#include <vector>

#include "child_program.h"
#include "desktop_fixture.h"

namespace win32test {
namespace {

// A taskbar window of the system itself (Wine's explorer has one), with its
// visibility before the test: it must be the same afterwards.
struct SystemTaskbar {
  HWND window;
  bool visible;
};

std::vector<SystemTaskbar> systemTaskbars() {
  std::vector<SystemTaskbar> taskbars;
  for (const wchar_t* className : {L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"}) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, className, nullptr)) != nullptr) {
      taskbars.push_back({window, IsWindowVisible(window) != FALSE});
    }
  }
  return taskbars;
}

bool isShown(HWND window) { return IsWindowVisible(window) != FALSE; }

class PanelsTest : public DesktopTest {
 protected:
  void TearDown() override {
    for (const SystemTaskbar& taskbar : m_system) {
      EXPECT_TRUE(pumpUntil([&] { return isShown(taskbar.window) == taskbar.visible; }))
          << "a taskbar of the system left as it was not";
    }
  }
  const std::vector<SystemTaskbar> m_system = systemTaskbars();
};

TEST_F(PanelsTest, HidesTheShownTaskbarsAndShowsBackExactlyThose) {
  const WindowThread main({u"", u"Shell_TrayWnd", true, {}});
  const WindowThread second({u"", u"Shell_SecondaryTrayWnd", true, {}});
  const WindowThread hiddenAlready({u"", u"Shell_SecondaryTrayWnd", false, {}});
  const WindowThread other({u"", u"Quillrest_NotATaskbar", true, {}});

  EXPECT_TRUE(m_desktop.hidePanels());
  EXPECT_TRUE(pumpUntil([&] { return !isShown(main.handle()) && !isShown(second.handle()); }));
  EXPECT_TRUE(isShown(other.handle()));

  m_desktop.showPanels();
  EXPECT_TRUE(pumpUntil([&] { return isShown(main.handle()) && isShown(second.handle()); }));
  // Shown back without taking the keyboard from the user's window.
  EXPECT_NE(GetForegroundWindow(), main.handle());
  EXPECT_FALSE(isShown(hiddenAlready.handle()));
  EXPECT_TRUE(isShown(other.handle()));
}

TEST_F(PanelsTest, HidingTwiceHidesNothingMore) {
  const WindowThread main({u"", u"Shell_TrayWnd", true, {}});
  ASSERT_TRUE(m_desktop.hidePanels());
  ASSERT_TRUE(pumpUntil([&] { return !isShown(main.handle()); }));
  // Shown meanwhile by someone else, then hidden by a second call: that is its own now.
  const WindowThread later({u"", u"Shell_SecondaryTrayWnd", true, {}});
  EXPECT_TRUE(m_desktop.hidePanels());
  EXPECT_TRUE(m_desktop.hidePanels());
  EXPECT_TRUE(pumpUntil([&] { return !isShown(later.handle()); }));

  m_desktop.showPanels();
  EXPECT_TRUE(pumpUntil([&] { return isShown(main.handle()) && isShown(later.handle()); }));
  // Nothing left to show: a second call changes nothing.
  ShowWindow(main.handle(), SW_HIDE);
  m_desktop.showPanels();
  pumpPending();
  EXPECT_FALSE(isShown(main.handle()));
}

TEST_F(PanelsTest, ADesktopWithoutTaskbarsHasNoneToHide) {
  if (!m_system.empty()) GTEST_SKIP() << "this desktop has a taskbar of its own";
  {
    const WindowThread gone({u"", u"Shell_TrayWnd", true, {}});
    ASSERT_TRUE(m_desktop.hidePanels());
  }
  m_desktop.showPanels();
  EXPECT_FALSE(m_desktop.hidePanels());
}

TEST_F(PanelsTest, TheServicesGoingPutTheTaskbarsBack) {
  const WindowThread main({u"", u"Shell_TrayWnd", true, {}});
  {
    platform::win32::Win32Desktop desktop;
    ASSERT_TRUE(desktop.hidePanels());
    ASSERT_TRUE(pumpUntil([&] { return !isShown(main.handle()); }));
  }
  EXPECT_TRUE(pumpUntil([&] { return isShown(main.handle()); }));
}

TEST_F(PanelsTest, TaskbarsThatAKilledInstanceHidComeBackAtTheNextStart) {
  const WindowThread main({u"", u"Shell_TrayWnd", true, {}});
  // Hidden by someone else, who stays: not this program's to show.
  const WindowThread hiddenByTheUser({u"", u"Shell_SecondaryTrayWnd", false, {}});
  ChildProgram hider(L"test_win32_panel_hider.exe", L"", true);
  ASSERT_TRUE(hider.started());
  ASSERT_EQ(hider.readLine(), "hidden");
  ASSERT_TRUE(pumpUntil([&] { return !isShown(main.handle()); }));

  // While the instance that hid it lives, a second start leaves it hidden.
  {
    const platform::win32::Win32Desktop second;
    pumpPending();
    EXPECT_FALSE(isShown(main.handle()));
  }
  hider.kill();
  const platform::win32::Win32Desktop next;
  EXPECT_TRUE(pumpUntil([&] { return isShown(main.handle()); }));
  EXPECT_FALSE(isShown(hiddenByTheUser.handle()));
}

}  // namespace
}  // namespace win32test
