// Noticing another program's full-screen window in front.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "desktop_fixture.h"

namespace x11test {
namespace {

// Collects the watch's reports in m_reports, while m_seen counts those already checked. Reports
// arrive when the posted tasks run, so a test receives them only while it pumps; plain waitUntil()
// calls leave them pending.
class FullScreenTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    desktop().watchFullScreen([this](bool inFront) { m_reports.push_back(inFront); });
  }

  // Waits for the next report and checks it; no other report may come first.
  bool nextReportIs(bool expected) {
    // Compares one report and moves on by one, even when it is the wrong one. With m_seen at 1 and
    // reports true, false, it checks the false and sets m_seen to 2; a surplus report stays and is
    // compared by the next call.
    const std::size_t seen = m_seen;
    if (!pumpUntil([&] { return m_reports.size() > seen; })) return false;
    m_seen = seen + 1;
    return m_reports[seen] == expected;
  }

  // Gives the services time to react and checks that they said nothing new.
  bool staysQuiet() {
    // The condition is never met, so this pumps for the whole 300 ms. The count then has to equal
    // m_seen, so an earlier report that was not checked fails it too.
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    return m_reports.size() == m_seen;
  }

  // A borderless window (of another program unless told) covering the primary
  // screen but for `narrowerBy` pixels, shown in front.
  Window showScreenSizedWindow(const char* title, long pid = static_cast<long>(getppid()),
                               int narrowerBy = 0) {
    // The default pid is that of the parent process: a real one that differs from this process, so
    // the window passes for another program's.
    const ui::Rect screen = desktop().primaryScreenRect();
    DesktopProbe::WindowSpec spec;
    spec.netWmName = title;
    // Without a frame the window's own area can span the whole screen.
    spec.undecorated = true;
    spec.x = screen.left;
    spec.y = screen.top;
    spec.width = screen.width() - narrowerBy;
    spec.height = screen.height();
    spec.pid = pid;
    const Window window = m_probe.createWindow(spec);
    m_probe.activate(window);
    // Waits without pumping the services, so a report about this window is still to come when the
    // caller gets it. None means that the window did not become active in time.
    return waitUntil([&] { return m_probe.activeWindow() == window; }) ? window : None;
  }

  std::vector<bool> m_reports;
  std::size_t m_seen = 0;
};

// Takes one full-screen window through the ways of gaining and losing the front: activation, focus
// moving away, a change of state and the end of the program. Each step expects one report with the
// opposite value of the last, and the quiet check at the end catches a surplus one.
TEST_F(FullScreenTest, FollowsAFullScreenProgramComingAndGoing) {
  ChildProcess normal({"xterm", "-T", "Normal", "-geometry", "40x10+30+30"});
  const Window plain = m_probe.waitForClient("Normal", normal.pid());
  ASSERT_NE(plain, None);
  m_probe.activate(plain);
  // The normal window must be in front before the quiet check, or the silence would prove nothing
  // about it.
  ASSERT_TRUE(waitUntil([&] { return m_probe.activeWindow() == plain; }));
  EXPECT_TRUE(staysQuiet()) << "a normal window in front is not full-screen";

  ChildProcess full({"xterm", "-fullscreen", "-T", "Movie"});
  const Window movie = m_probe.waitForClient("Movie", full.pid());
  ASSERT_NE(movie, None);
  m_probe.activate(movie);
  EXPECT_TRUE(nextReportIs(true)) << "xterm -fullscreen came to the front";

  m_probe.activate(plain);
  EXPECT_TRUE(nextReportIs(false)) << "focus moved to the normal window";
  m_probe.activate(movie);
  EXPECT_TRUE(nextReportIs(true)) << "focus back on the full-screen window";

  // No other window is activated here, so this covers leaving and entering full-screen through the
  // state alone.
  m_probe.changeNetWmState(movie, 0, "_NET_WM_STATE_FULLSCREEN");
  EXPECT_TRUE(nextReportIs(false)) << "it left full-screen";
  m_probe.changeNetWmState(movie, 1, "_NET_WM_STATE_FULLSCREEN");
  EXPECT_TRUE(nextReportIs(true)) << "it went full-screen again";

  full.stop();
  EXPECT_TRUE(nextReportIs(false)) << "the full-screen program quit";
  EXPECT_TRUE(staysQuiet());
}

// The test sets no full-screen state on this window, so its size and position have to be enough.
TEST_F(FullScreenTest, CountsABorderlessWindowCoveringTheScreen) {
  const Window game = showScreenSizedWindow("Borderless game");
  ASSERT_NE(game, None);
  EXPECT_TRUE(nextReportIs(true));
  m_probe.destroyWindow(game);
  EXPECT_TRUE(nextReportIs(false));
}

// Runs the two halves of pumpOnce() separately, to show in which of them a report is delivered.
TEST_F(FullScreenTest, ReportsArePostedAndThoseOfAStoppedWatchAreDropped) {
  const Window game = showScreenSizedWindow("Borderless game");
  ASSERT_NE(game, None);
  // The services' event handling alone, long enough for the judgement.
  const auto handleEventsOnly = [&] {
    // The condition stays false on purpose, so events are handled for the full 500 ms while posted
    // tasks remain queued.
    waitUntil(
        [&] {
          desktop().processEvents();
          return false;
        },
        std::chrono::milliseconds(500));
  };
  handleEventsOnly();
  EXPECT_TRUE(m_reports.empty()) << "never from inside the services' event handling";
  desktop().runPosted();
  EXPECT_EQ(m_reports, std::vector<bool>({true})) << "but as a posted task";

  // The loss of the window leads to a false report that is posted but not yet run. Stopping the
  // watch comes before runPosted(), which must then deliver nothing, so the list still holds the
  // single true.
  m_probe.destroyWindow(game);
  handleEventsOnly();
  desktop().watchFullScreen(nullptr);
  desktop().runPosted();
  EXPECT_EQ(m_reports, std::vector<bool>({true})) << "the report on its way when the watch stopped";
}

// Each case differs in one point from the borderless window that does count: the pid, or the
// width, such as 1919 on a screen 1920 wide. A late report from destroying the first window would
// show up in the quiet check of the second.
TEST_F(FullScreenTest, IgnoresOurOwnAndSmallerWindows) {
  struct Case {
    const char* what;
    long pid;
    int narrowerBy;
  };
  const Case cases[] = {
      {"a full-screen window of this process", static_cast<long>(getpid()), 0},
      {"a borderless window one pixel narrower than the screen", static_cast<long>(getppid()), 1},
  };
  for (const Case& c : cases) {
    const Window w = showScreenSizedWindow(c.what, c.pid, c.narrowerBy);
    ASSERT_NE(w, None) << c.what;
    EXPECT_TRUE(staysQuiet()) << c.what;
    m_probe.destroyWindow(w);
  }
}

TEST_F(FullScreenTest, ReportsAProgramAlreadyFullScreenWhenTheWatchStarts) {
  // Ends the watch begun in SetUp(), so that the program goes full-screen unobserved. The new
  // watch then has to report a state it finds, without a change to trigger it.
  desktop().watchFullScreen(nullptr);
  ChildProcess full({"xterm", "-fullscreen", "-T", "Already"});
  const Window already = m_probe.waitForClient("Already", full.pid());
  ASSERT_NE(already, None);
  m_probe.activate(already);
  ASSERT_TRUE(waitUntil([&] { return m_probe.activeWindow() == already; }));
  ASSERT_TRUE(staysQuiet()) << "not watching";
  desktop().watchFullScreen([this](bool inFront) { m_reports.push_back(inFront); });
  // Checked before any pumping, so only a direct call from watchFullScreen() could have filled the
  // list.
  EXPECT_TRUE(m_reports.empty()) << "never from inside the call that starts the watch";
  EXPECT_TRUE(nextReportIs(true));
}

TEST_F(FullScreenTest, StopsReportingWhenTheWatchStops) {
  desktop().watchFullScreen(nullptr);
  ChildProcess full({"xterm", "-fullscreen", "-T", "Unwatched"});
  ASSERT_NE(m_probe.waitForClient("Unwatched", full.pid()), None);
  EXPECT_TRUE(staysQuiet());
}

// The services on a connection the test opened, so that it can look at that connection's event masks.
class DesktopOn : public ui::x11::X11Desktop {
 public:
  explicit DesktopOn(Display* display) : X11Desktop(display) {}
};

// your_event_mask holds what the asking connection has selected, not what other clients have. The
// services' own connection must therefore be passed; the probe's would show the probe's mask.
long eventMask(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return attributes.your_event_mask;
}

// XSelectInput replaces a connection's whole mask for a window, so the watch has to merge its bits
// with those already there. The test selects some events first, on the root and on a client
// window, and follows the masks while the watch starts, moves to another window and stops.
TEST(FullScreenMaskTest, OtherSelectionsOnTheSameWindowsSurviveTheWatch) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X display: run under with-desktop.sh";
  const Window root = DefaultRootWindow(display);
  // Another part of the services listening on the root.
  XSelectInput(display, root, SubstructureNotifyMask);
  DesktopOn desktop(display);
  DesktopProbe probe;
  desktop.watchFullScreen([](bool) {});
  EXPECT_EQ(eventMask(display, root), SubstructureNotifyMask | PropertyChangeMask)
      << "added to, not replaced";

  DesktopProbe::WindowSpec spec;
  spec.netWmName = "Watched";
  spec.pid = getppid();
  const Window watched = probe.createWindow(spec);
  spec.netWmName = "Next";
  const Window next = probe.createWindow(spec);
  // Shares no bit with StructureNotifyMask, so that bit alone tells whether the watch is tracking
  // the window.
  constexpr long c_othersMask = ExposureMask | PropertyChangeMask;
  XSelectInput(display, watched, c_othersMask);
  // Handles the services' events between looks at the mask, since they change their selection only
  // in response to them. Posted tasks are not needed here.
  const auto tracks = [&](Window window, bool tracked) {
    return waitUntil([&] {
      desktop.processEvents();
      return ((eventMask(display, window) & StructureNotifyMask) != 0) == tracked;
    });
  };
  probe.activate(watched);
  ASSERT_TRUE(tracks(watched, true)) << "the watch follows the active window";
  EXPECT_EQ(eventMask(display, watched), c_othersMask | StructureNotifyMask);
  probe.activate(next);
  ASSERT_TRUE(tracks(watched, false)) << "and lets go of it when another comes to the front";
  EXPECT_EQ(eventMask(display, watched), c_othersMask) << "the bits it found there stay";

  desktop.watchFullScreen(nullptr);
  EXPECT_EQ(eventMask(display, root), SubstructureNotifyMask | PropertyChangeMask)
      << "the window titles still need the root's property changes";
  // The window checked is the one active when the watch stopped, and so the last it could have
  // been tracking.
  EXPECT_EQ(eventMask(display, next) & StructureNotifyMask, 0) << "nothing is tracked once the watch stops";
}

}  // namespace
}  // namespace x11test
