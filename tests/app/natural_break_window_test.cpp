// Natural breaks in the program: the main window watches the time without
// input at the rest time while the opt-in is on (re-armed as the settings
// change, never watched while it is off), and the desktop's reports reach the
// cycle through the window's queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "support/log_capture.h"

namespace apptest {
namespace {

class NaturalBreakWindowTest : public MainWindowTest {
 protected:
  // The desktop's watch requests, in order.
  std::vector<std::string> watchRequests() const {
    std::vector<std::string> requests;
    for (const ui::fake::Record& record : m_fake.records()) {
      if (record.window == "desktop" && record.op.rfind("watchIdle", 0) == 0) requests.push_back(record.op);
    }
    return requests;
  }

  void report(bool idle, std::uint64_t idleMs) {
    ASSERT_TRUE(m_desktop.reportIdle(ui::IdleReport{idle, idleMs}));
    EXPECT_NE(dlg().cycle().isUserAway(), idle) << "a report waits in the window's queue";
    m_fake.runPending();
    EXPECT_EQ(dlg().cycle().isUserAway(), idle);
  }
};

TEST_F(NaturalBreakWindowTest, OffNothingIsWatched) {
  start();
  tick(30);
  EXPECT_EQ(watchRequests(), std::vector<std::string>{});
  EXPECT_EQ(m_desktop.idleThresholdMs(), 0u);
}

TEST_F(NaturalBreakWindowTest, AwayForTheRestTimeStartsTheWorkOver) {
  start(Settings{120, 10, false});
  tick(30);
  theApp().m_naturalBreaks = true;
  tick();
  EXPECT_EQ(m_desktop.idleThresholdMs(), 10000u) << "armed at the rest time";
  report(true, 10000);
  EXPECT_TRUE(dlg().cycle().isUserAway());
  EXPECT_EQ(dlg().cycle().workElapsed().size(), 0u);
  tick(5);
  EXPECT_EQ(dlg().cycle().workElapsed().size(), 0u) << "away: no work counted";
  report(false, 15000);
  tick(3);
  EXPECT_EQ(dlg().cycle().workElapsed().size(), 3u);
}

TEST_F(NaturalBreakWindowTest, ReArmedAsTheSettingsChange) {
  start(Settings{120, 10, false});
  theApp().m_naturalBreaks = true;
  tick();
  theApp().m_relaxTime.setSize(20);
  dlg().cycle().ApplySettings();
  tick(3);
  theApp().m_naturalBreaks = false;
  tick(3);
  EXPECT_EQ(watchRequests(),
            (std::vector<std::string>{"watchIdle(10000)", "watchIdle(20000)", "watchIdle(stop)"}));
}

TEST_F(NaturalBreakWindowTest, ADesktopWithoutIdleTimeSaysSoOnce) {
  m_desktop.setIdleAvailable(false);
  start();
  const kpl_test::LogCapture log;
  theApp().m_naturalBreaks = true;
  tick(5);
  const std::vector<std::string>& lines = log.lines();
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(),
                 "info: no time without input from this desktop: natural breaks come from suspends alone"),
      1);
  EXPECT_FALSE(m_desktop.reportIdle(ui::IdleReport{true, 10000}));
}

}  // namespace
}  // namespace apptest
