// The commands from outside against the main window on the fake back end:
// each reaches the cycle through the window's queue, and the channel hears of
// every rest's start and end.

#include <string>
#include <vector>

#include "control.h"
#include "main_window_fixture.h"
#include "program_control.h"

namespace {

using apptest::MainWindowTest;

// Sends commands through programControl() to a window started with 120 s of work and 10 s of rest,
// moving time on with tick(). A command merely lands in the window's queue, so the tests call
// m_fake.runPending() before they look for its effect. status() needs no such step and answers at
// once. RecordingListener turns rest events into strings in order of arrival, so one vector
// comparison checks both their kind and their order.
class RecordingListener final : public control::Listener {
 public:
  void restStarted(uintc restSeconds) override { events.push_back("started " + std::to_string(restSeconds)); }
  void restEnded(control::RestEnd how) override {
    events.push_back(std::string("ended ") + control::restEndName(how));
  }
  std::vector<std::string> events;
};

class ControlTest : public MainWindowTest {
 protected:
  // The listener belongs to the fixture, so the pointer stays good while TearDown() runs
  // ExitInstance() and clear().
  void startListening() {
    start();
    theApp().m_controlListener = &m_listener;
  }
  control::Target& target() { return programControl(); }
  RecordingListener m_listener;
};

struct StatusRow {
  std::string name;
  int ticks;
  control::State state;
  uintc worked;
  uintc toRest;
  uintc restLeft;
};

class ControlStatus : public ControlTest, public ::testing::WithParamInterface<StatusRow> {};

TEST_P(ControlStatus, FollowsTheCycle) {
  startListening();  // 120 s of work, 10 s of rest
  tick(GetParam().ticks);
  const control::Status status = target().status();
  EXPECT_EQ(status.state, GetParam().state);
  EXPECT_EQ(status.workedSeconds, GetParam().worked);
  EXPECT_EQ(status.secondsToRest, GetParam().toRest);
  EXPECT_EQ(status.restSecondsLeft, GetParam().restLeft);
}

using S = control::State;
// One tick is one second. 106 ticks leave 120 - 106 = 14 s of work, already in the reminder; 123
// ticks are 3 s into the rest, with 10 - 3 = 7 left. The rest is over at 130, so tick 131 is the
// first second of the next work time. During a rest both work figures are 0.
INSTANTIATE_TEST_SUITE_P(States, ControlStatus,
                         ::testing::Values(StatusRow{"AtTheStart", 0, S::c_working, 0, 120, 0},
                                           StatusRow{"Working", 30, S::c_working, 30, 90, 0},
                                           StatusRow{"Reminder", 106, S::c_reminder, 106, 14, 0},
                                           StatusRow{"RestBegins", 120, S::c_rest, 0, 0, 10},
                                           StatusRow{"Resting", 123, S::c_rest, 0, 0, 7},
                                           StatusRow{"BackToWork", 131, S::c_working, 1, 119, 0}),
                         apptest::RowName());

TEST_F(ControlTest, DelayGoesThroughTheQueueAndEndsTheReminder) {
  startListening();
  tick(106);
  ASSERT_TRUE(dlg().cycle().isReminderShown());
  target().delay(90);
  EXPECT_EQ(dlg().cycle().workLength().size(), 120u) << "in the window's own turn, not the caller's";
  m_fake.runPending();
  EXPECT_EQ(dlg().cycle().workLength().size(), 210u);
  EXPECT_FALSE(dlg().cycle().isReminderShown());
  // 210 - 106 = 104 s to go, which is outside the reminder again.
  EXPECT_EQ(target().status().secondsToRest, 104u);
  EXPECT_EQ(target().status().state, S::c_working);
}

TEST_F(ControlTest, DelayPeriodAddsOneWorkTime) {
  startListening();
  tick(10);
  target().delayPeriod();
  m_fake.runPending();
  EXPECT_EQ(dlg().cycle().workLength().size(), 240u);
  EXPECT_EQ(target().status().secondsToRest, 230u);
}

TEST_F(ControlTest, RestNowOpensTheLockScreenAndTheChannelHearsItsStartAndEnd) {
  startListening();
  tick(5);
  target().restNow();
  EXPECT_EQ(dlg().lockScreen(), nullptr);
  m_fake.runPending();
  ASSERT_NE(dlg().lockScreen(), nullptr);
  EXPECT_EQ(target().status().state, S::c_rest);
  EXPECT_EQ(m_listener.events, std::vector<std::string>{"started 10"});
  tick(10);
  EXPECT_EQ(dlg().lockScreen(), nullptr);
  EXPECT_EQ(m_listener.events, (std::vector<std::string>{"started 10", "ended taken"}));
}

TEST_F(ControlTest, ARestEndedThroughTheQuestionEndsEarly) {
  startListening();
  tick(120);
  ASSERT_NE(dlg().lockScreen(), nullptr);
  tick(3);
  // Waits in the same queue as the end-rest message below; a second "started 10" in the list would
  // show that it had opened another rest.
  target().restNow();  // nothing more during a rest
  ASSERT_TRUE(dlg().postMessage(CkplToolDlg::c_msgEndRest));
  m_fake.runPending();
  EXPECT_EQ(m_listener.events, (std::vector<std::string>{"started 10", "ended ended-early"}));
  EXPECT_EQ(target().status().state, S::c_working);
}

TEST_F(ControlTest, ShowStatusWindowShowsItInFront) {
  startListening();
  ASSERT_FALSE(window().visible);
  target().showStatusWindow();
  m_fake.runPending();
  EXPECT_TRUE(window().visible);
  EXPECT_TRUE(window().taskbarButton);
  const int shown = indexOf(apptest::c_window, "taskbarButton(app)");
  const int front = indexOf(apptest::c_window, "foreground");
  // indexOf() gives the first match or -1. A missing foreground record fails here too, since front
  // would be -1 while shown is at least 0.
  EXPECT_TRUE(shown >= 0 && shown < front) << m_fake.dump();
  EXPECT_TRUE(tray().added) << "the icon stays";
}

TEST_F(ControlTest, QuitEndsTheProgramTheWayExitDoes) {
  writeSettings(apptest::Settings());
  bool asked = false;
  // start() isn't used here, so the recording sound and the listener are put in from the idle
  // callback, while run() is going. The flag limits that to the first call.
  m_fake.setIdle([&] {
    if (asked) return false;
    asked = true;
    useRecordingSound();
    theApp().m_controlListener = &m_listener;
    // Queued in this order, the rest opens first and quit() then finds an open rest to end, hence
    // "ended-early".
    target().restNow();
    target().quit();
    return true;
  });
  EXPECT_EQ(theApp().run(), 0) << m_fake.dump();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(theApp().m_exitRequested);
  EXPECT_EQ(theApp().m_mainWindow, nullptr);
  EXPECT_FALSE(tray().added);
  EXPECT_EQ(m_listener.events, (std::vector<std::string>{"started 10", "ended ended-early"}))
      << "the rest opened, then put back before the program went";
}

// Nothing was started, so there is no window to queue to: status() falls back to working with 0 s
// to go, and the queue stays empty.
TEST_F(ControlTest, WithoutAMainWindowTheCommandsDoNothing) {
  ASSERT_EQ(theApp().m_mainWindow, nullptr);
  target().delay(60);
  target().delayPeriod();
  target().restNow();
  target().quit();
  target().showStatusWindow();
  const control::Status status = target().status();
  EXPECT_EQ(status.state, S::c_working);
  EXPECT_EQ(status.secondsToRest, 0u);
  EXPECT_EQ(m_fake.pendingCount(), 0u);
}

}  // namespace
