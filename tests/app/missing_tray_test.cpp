// A desktop without a tray host: the notice once, five ticks after the start, with the status
// window shown instead of the icon; the window goes back behind the icon when a tray starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "missing_tray.h"
#include "support/log_capture.h"

namespace {

using apptest::c_window;
using apptest::MainWindowTest;

// The value of XDG_CURRENT_DESKTOP, null when the variable is not set, and whether the notice
// should name the GNOME extension.
struct DesktopRow {
  const char* currentDesktop;
  bool namesTheExtension;
};

class MissingTrayNotice : public testing::TestWithParam<DesktopRow> {};

TEST_P(MissingTrayNotice, NamesWhatIsMissingAndOnGnomeTheExtension) {
  const std::string notice = missingTrayNotice(GetParam().currentDesktop);
  EXPECT_NE(notice.find("neither an XEmbed tray nor a StatusNotifierItem watcher"), std::string::npos)
      << notice;
  EXPECT_EQ(notice.find("AppIndicator extension") != std::string::npos, GetParam().namesTheExtension)
      << notice;
}

// The variable is a list separated by colons, and one entry has to be exactly GNOME.
// "ubuntu:GNOME" therefore counts, while "GNOME-Classic" does not, which a plain substring search
// would get wrong.
INSTANTIATE_TEST_SUITE_P(Desktops, MissingTrayNotice,
                         testing::Values(DesktopRow{nullptr, false}, DesktopRow{"", false},
                                         DesktopRow{"GNOME", true}, DesktopRow{"ubuntu:GNOME", true},
                                         DesktopRow{"GNOME-Flashback:GNOME", true},
                                         DesktopRow{"GNOME-Classic", false}, DesktopRow{"KDE", false},
                                         DesktopRow{"XFCE", false}));

// Picks the notifications out of the application's records, in order, so that tests can check both
// their text and their number.
std::vector<std::string> notifications(const ui::fake::FakeBackend& fake) {
  std::vector<std::string> found;
  for (const std::string& op : fake.ops("app")) {
    if (op.rfind("notify(", 0) == 0) found.push_back(op);
  }
  return found;
}

// Stops one tick short of the check first, to show that neither notice nor window comes early; the
// next single tick brings both.
TEST_F(MainWindowTest, WithoutATrayHostTheNoticeComesOnceAndTheWindowStaysWithinReach) {
  m_fake.setTrayHostPresent(false);
  start();
  tick(CkplToolDlg::c_trayCheckTicks - 1);
  EXPECT_TRUE(notifications(m_fake).empty()) << m_fake.dump();
  EXPECT_FALSE(window().visible);

  // Built from the same environment variable the program sees, so the expected text fits whatever
  // desktop the test runs on.
  const std::string notice = missingTrayNotice(std::getenv("XDG_CURRENT_DESKTOP"));
  {
    // The capture covers a single tick, so the comparison also proves that this tick logs nothing
    // but the warning.
    const kpl_test::LogCapture log;
    tick();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"warning: " + notice});
  }
  EXPECT_EQ(notifications(m_fake), std::vector<std::string>{"notify(\"Quillrest\",\"" + notice + "\")"})
      << m_fake.dump();
  EXPECT_TRUE(window().visible);
  EXPECT_TRUE(window().taskbarButton);

  tick(30);
  EXPECT_EQ(notifications(m_fake).size(), 1u) << "said once only";
  EXPECT_TRUE(window().visible);

  // Nothing the user does to the window takes the program out of reach while there is no tray.
  m_fake.chooseSystemCommand(dlg(), ui::c_scMinimize);
  // Each action is followed by runPending(), since a hide that was merely queued would otherwise
  // go unnoticed. The window stays minimised with its taskbar button, which is then the user's
  // only way back to it.
  m_fake.pressClose(dlg());
  m_fake.runPending();
  m_fake.pressEscape(dlg());
  m_fake.runPending();
  EXPECT_TRUE(window().visible);
  EXPECT_TRUE(window().minimized);
  EXPECT_TRUE(window().taskbarButton);

  m_fake.restartTrayHost();
  EXPECT_TRUE(tray().added);
  EXPECT_FALSE(window().visible) << "back behind the icon of the new tray";
  EXPECT_FALSE(window().taskbarButton);
  m_fake.pressClose(dlg());
  m_fake.runPending();
  EXPECT_FALSE(window().visible) << "closed as ever once the tray is there";
}

// Runs five ticks past the check, so a late notice would show up too. The click then makes the
// window visible by the user's choice, the case a restarting tray host has to leave alone.
TEST_F(MainWindowTest, WithATrayHostNothingIsSaidAndAWindowShownByTheUserStaysShown) {
  start();
  tick(CkplToolDlg::c_trayCheckTicks + 5);
  EXPECT_TRUE(notifications(m_fake).empty()) << m_fake.dump();
  EXPECT_FALSE(window().visible);

  ASSERT_TRUE(m_fake.trayEvent(apptest::c_icon, ui::TrayEvent::LeftButtonDown));
  m_fake.restartTrayHost();
  EXPECT_TRUE(window().visible) << "a tray host's restart hides only a window shown for want of a tray";
}

}  // namespace
