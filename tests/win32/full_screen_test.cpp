// The shell's news of full-screen programs, sent to the services' appbar as
// the shell sends it: only changes are reported, from the loop, and only while
// watching.

#include <windows.h>
// Needs the types of windows.h.
#include <shellapi.h>

#include <vector>

#include "desktop_fixture.h"

namespace win32test {
namespace {

using platform::win32::Win32Desktop;

class FullScreenTest : public DesktopTest {
 protected:
  void watch() {
    m_desktop.watchFullScreen([this](bool inFront) { m_reports.push_back(inFront); });
  }
  // As the shell does: sent, so the services must answer before the handler runs.
  void sendNews(WPARAM notification, bool argument) {
    SendMessageW(m_desktop.window(), Win32Desktop::c_msgAppBarNews, notification, argument ? TRUE : FALSE);
  }
  // Whether the shell holds the services' window as an appbar: registering it again fails then.
  bool isRegisteredAppBar() {
    APPBARDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = m_desktop.window();
    data.uCallbackMessage = Win32Desktop::c_msgAppBarNews;
    if (!SHAppBarMessage(ABM_NEW, &data)) return true;
    SHAppBarMessage(ABM_REMOVE, &data);
    return false;
  }

  std::vector<bool> m_reports;
};

TEST_F(FullScreenTest, ReportsOnlyChanges) {
  struct Case {
    const char* what;
    std::vector<bool> news;
    std::vector<bool> reports;
  };
  const Case cases[] = {
      {"one comes", {true}, {true}},
      {"comes and goes", {true, false}, {true, false}},
      {"told twice", {true, true, false, false}, {true, false}},
      {"gone while none was there", {false}, {}},
      {"back again", {true, false, false, true}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_reports.clear();
    watch();
    for (bool inFront : c.news) {
      const std::size_t before = m_reports.size();
      sendNews(ABN_FULLSCREENAPP, inFront);
      EXPECT_EQ(m_reports.size(), before) << "reported inside the shell's call";
      pumpPending();
    }
    EXPECT_EQ(m_reports, c.reports);
    m_desktop.watchFullScreen(nullptr);
  }
}

TEST_F(FullScreenTest, OtherNewsOfTheShellIsNoReport) {
  watch();
  sendNews(ABN_POSCHANGED, true);
  sendNews(ABN_STATECHANGE, true);
  pumpPending();
  EXPECT_TRUE(m_reports.empty());
}

TEST_F(FullScreenTest, NothingIsReportedOnceStopped) {
  watch();
  // One on its way when the watch stops, and one after.
  sendNews(ABN_FULLSCREENAPP, true);
  m_desktop.watchFullScreen(nullptr);
  sendNews(ABN_FULLSCREENAPP, false);
  pumpPending();
  pumpPending();
  EXPECT_TRUE(m_reports.empty());
}

TEST_F(FullScreenTest, TheAppBarIsRegisteredOnlyWhileWatching) {
  if (FindWindowW(L"Shell_TrayWnd", nullptr) == nullptr) GTEST_SKIP() << "no shell keeps appbars here";
  EXPECT_FALSE(isRegisteredAppBar());
  watch();
  EXPECT_TRUE(isRegisteredAppBar());
  m_desktop.watchFullScreen(nullptr);
  EXPECT_FALSE(isRegisteredAppBar());
}

}  // namespace
}  // namespace win32test
