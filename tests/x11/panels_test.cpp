// Hiding the desktop's panels and putting them back as they were.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/extensions/scrnsaver.h>
#include <sys/stat.h>

#include <algorithm>

#include "desktop_fixture.h"
#include "panel_state_file.h"

namespace x11test {
namespace {

// Hides and shows dock windows through the desktop services and watches the result through the
// separate probe connection. The window manager reacts in its own time, so changes to windows and
// work area are awaited with waitUntil(), while the state file is checked at once. The dock is
// either a real trayer process or a window made by the probe; findDock() returns None once the
// window manager no longer lists it. One test has a separate program do the hiding and kills it,
// to see the next start repair the desktop from the state file.
class PanelsTest : public DesktopTest {
 protected:
  // Waits for two things, the dock in the client list and a work area shorter than the screen,
  // since the strut may take effect after the window is listed. On a timeout it returns what the
  // last look found, so callers check for None.
  Window startTrayer() {
    m_trayer = std::make_unique<ChildProcess>(std::vector<std::string>{
        "trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
        "--SetDockType", "true", "--SetPartialStrut", "true", "--transparent", "false"});
    Window panel = None;
    waitUntil(
        [&] {
          panel = findDock();
          // The size is tested first because index 3, the height in x, y, width, height, exists
          // only when the property could be read.
          return panel != None && m_probe.workArea().size() == 4 && m_probe.workArea()[3] < fullHeight();
        },
        std::chrono::seconds(30));  // trayer is slow to start on a loaded machine
    return panel;
  }

  Window findDock() const {
    const std::vector<Window> all = docks();
    return all.empty() ? None : all.front();
  }

  std::vector<Window> docks() const {
    std::vector<Window> result;
    const Atom type = m_probe.atom("_NET_WM_WINDOW_TYPE");
    const Atom dock = m_probe.atom("_NET_WM_WINDOW_TYPE_DOCK");
    for (Window w : m_probe.clients()) {
      Atom actual = None;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(m_probe.display(), w, type, 0, 16, False, AnyPropertyType, &actual, &format, &n,
                             &after, &data) == Success &&
          data) {
        // Xlib hands out format 32 items as unsigned long, even where that is 64 bits wide, so the
        // data must not be read as 32-bit integers.
        const unsigned long* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < n; ++i) {
          if (atoms[i] == dock) result.push_back(w);
        }
        XFree(data);
      }
    }
    return result;
  }

  long fullHeight() const { return DisplayHeight(m_probe.display(), DefaultScreen(m_probe.display())); }

  std::unique_ptr<ChildProcess> m_trayer;
};

TEST_F(PanelsTest, WithoutAPanelThereIsNothingToHide) {
  ASSERT_EQ(findDock(), None);
  EXPECT_FALSE(desktop().hidePanels());
  desktop().showPanels();  // harmless
}

TEST_F(PanelsTest, HidesThePanelFreesItsSpaceAndRestoresItWhereItWas) {
  const Window panel = startTrayer();
  ASSERT_NE(panel, None) << "trayer did not appear as a dock";
  const std::pair<int, int> position = m_probe.rootPosition(panel);
  const std::vector<long> reducedArea = m_probe.workArea();
  // Noted before the hide, because window managers drop _NET_WM_STATE when a window is withdrawn;
  // the services have to bring it back themselves.
  const bool skipTaskbar = m_probe.hasNetWmState(panel, "_NET_WM_STATE_SKIP_TASKBAR");

  ASSERT_TRUE(desktop().hidePanels());
  EXPECT_TRUE(waitUntil([&] { return !m_probe.isViewable(panel); }));
  EXPECT_TRUE(waitUntil([&] { return findDock() == None; })) << "still managed";
  EXPECT_TRUE(waitUntil([&] { return m_probe.workArea()[3] == fullHeight(); })) << "strut not freed";
  EXPECT_TRUE(desktop().hidePanels()) << "a second hide still reports the hidden panel";

  desktop().showPanels();
  EXPECT_TRUE(waitUntil([&] { return findDock() == panel && m_probe.isViewable(panel); }));
  EXPECT_TRUE(waitUntil([&] { return m_probe.rootPosition(panel) == position; }))
      << "back at " << m_probe.rootPosition(panel).first << "," << m_probe.rootPosition(panel).second
      << " instead of " << position.first << "," << position.second;
  EXPECT_TRUE(waitUntil([&] { return m_probe.workArea() == reducedArea; }));
  EXPECT_EQ(m_probe.hasNetWmState(panel, "_NET_WM_STATE_SKIP_TASKBAR"), skipTaskbar);

  desktop().showPanels();  // nothing left to show
  EXPECT_EQ(findDock(), panel);
}

TEST_F(PanelsTest, RestoresTheSavedPositionWhereTheWindowManagerWouldPlaceItElsewhere) {
  DesktopProbe::WindowSpec spec;
  spec.netWmName = "Side panel";
  spec.dock = true;
  // Without position hints the window manager may pick a new place when the window is mapped
  // again, so a return to 300,500 must come from the saved position.
  spec.positionHints = false;
  spec.x = 300;
  spec.y = 500;
  spec.width = 40;
  spec.height = 120;
  const Window panel = m_probe.createWindow(spec);
  // The window manager lists and places the new window in its own time.
  ASSERT_TRUE(waitUntil([&] { return findDock() == panel; }))
      << "not managed as a dock; viewable: " << m_probe.isViewable(panel);
  // The hide saves the current position, so the window has to have settled first.
  ASSERT_TRUE(waitUntil([&] { return m_probe.rootPosition(panel) == std::make_pair(300, 500); }));
  ASSERT_TRUE(desktop().hidePanels());
  ASSERT_TRUE(waitUntil([&] { return findDock() == None; }));
  desktop().showPanels();
  EXPECT_TRUE(waitUntil([&] { return findDock() == panel && m_probe.isViewable(panel); }));
  EXPECT_TRUE(waitUntil([&] { return m_probe.rootPosition(panel) == std::make_pair(300, 500); }))
      << "at " << m_probe.rootPosition(panel).first << "," << m_probe.rootPosition(panel).second;
  m_probe.destroyWindow(panel);
}

TEST_F(PanelsTest, PanelsStillHiddenComeBackWhenTheServicesEnd) {
  const Window panel = startTrayer();
  ASSERT_NE(panel, None);
  ASSERT_TRUE(desktop().hidePanels());
  // Without this wait, the check after the reset could pass on a panel that had not yet gone.
  ASSERT_TRUE(waitUntil([&] { return findDock() == None; }));
  m_desktop.reset();
  EXPECT_TRUE(waitUntil([&] { return findDock() == panel && m_probe.isViewable(panel); }));
}

TEST_F(PanelsTest, APanelThatQuitWhileHiddenIsForgotten) {
  ASSERT_NE(startTrayer(), None);
  ASSERT_TRUE(desktop().hidePanels());
  m_trayer->stop();
  desktop().showPanels();  // must not fail on the vanished window
  EXPECT_EQ(findDock(), None);
  // A panel that is still remembered makes a second hide return true, so false here means the
  // vanished one has been dropped.
  EXPECT_FALSE(desktop().hidePanels());
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Takes a copy to sort. The order of the atoms in _NET_WM_STATE has no meaning, so the lists are
// compared sorted.
std::vector<std::string> sorted(std::vector<std::string> items) {
  std::sort(items.begin(), items.end());
  return items;
}

TEST_F(PanelsTest, PanelsThatAKilledInstanceLeftHiddenComeBackAtTheNextStart) {
  const Window panel = startTrayer();
  ASSERT_NE(panel, None);
  // The state recorded below must be complete, or the later comparison would be made against a
  // half-initialised panel.
  ASSERT_TRUE(waitUntil([&] { return m_probe.hasNetWmState(panel, "_NET_WM_STATE_SKIP_TASKBAR"); }));
  const std::pair<int, int> position = m_probe.rootPosition(panel);
  const std::vector<std::string> state = sorted(m_probe.netWmState(panel));
  const std::string stateFile = ui::x11::panelStateFilePath(DisplayString(m_probe.display()));
  ASSERT_FALSE(stateFile.empty()) << "with-desktop.sh sets XDG_RUNTIME_DIR";
  // Takes the screen saver being active as the sign that the display was switched off. The
  // structure is allocated by the extension library and released with XFree.
  auto displayOff = [&] {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(m_probe.display(), m_probe.root(), info);
    const bool off = info->state == ScreenSaverOn;
    XFree(info);
    return off;
  };

  ChildProcess hider({QUILLREST_PANEL_HIDER});
  // The hider works in steps. Killing it before all three results are visible would leave a
  // partial state and test something else.
  ASSERT_TRUE(waitUntil([&] { return findDock() == None && fileExists(stateFile) && displayOff(); }));
  // A start while the hider lives leaves its panels to it.
  m_desktop = ui::x11::X11Desktop::open();
  EXPECT_TRUE(fileExists(stateFile));
  EXPECT_EQ(findDock(), None);

  // SIGKILL cannot be caught, so no destructor in the hider gets to show the panels.
  hider.stop(SIGKILL);
  EXPECT_EQ(findDock(), None) << "nobody has put it back yet";
  m_desktop = ui::x11::X11Desktop::open();
  // Checked without waiting: open() itself has to deal with the dead owner's file before it
  // returns. The window manager's part below takes longer.
  EXPECT_FALSE(fileExists(stateFile));
  EXPECT_TRUE(waitUntil([&] { return findDock() == panel && m_probe.isViewable(panel); }));
  EXPECT_TRUE(waitUntil([&] { return m_probe.rootPosition(panel) == position; }))
      << "at " << m_probe.rootPosition(panel).first << "," << m_probe.rootPosition(panel).second;
  EXPECT_TRUE(waitUntil([&] { return sorted(m_probe.netWmState(panel)) == state; }));
  EXPECT_TRUE(waitUntil([&] { return !displayOff(); })) << "the display is switched on again";
}

TEST_F(PanelsTest, TheStateFileLastsAsLongAsThePanelsAreHidden) {
  const Window panel = startTrayer();
  ASSERT_NE(panel, None);
  const std::string stateFile = ui::x11::panelStateFilePath(DisplayString(m_probe.display()));
  ASSERT_TRUE(desktop().hidePanels());
  // No wait here either, so that a kill straight after the hide would already find the panels on
  // record.
  EXPECT_TRUE(fileExists(stateFile));
  desktop().showPanels();
  EXPECT_FALSE(fileExists(stateFile));
}

}  // namespace
}  // namespace x11test
