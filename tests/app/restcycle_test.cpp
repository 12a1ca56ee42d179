// The work/rest cycle against a host that records every call with the tick it
// happened in. Scenarios are tables: settings, events between ticks, and the
// host calls expected at given ticks (status refreshes are checked apart).

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "kpl/string_kpl.h"
#include "kpl/time_kpl.h"
#include "restcycle.h"
#include "support/log_capture.h"

namespace {

using apptest::c_clockStart;
using apptest::Call;
using apptest::ClockFixture;
using apptest::g_now;
using apptest::RecordingHost;

// Steps a RestCycle through simulated seconds and compares what it asks of its host, and the state
// it reports, with literal values. Both the table suite and the CycleState fixture advance the
// shared clock g_now by one second before each Tick(), so clock and tick count stay in step. The
// RecordingHost supplies the settings and collects the calls, outcomes and worked seconds. Changed
// work or rest lengths reach a running cycle through ApplySettings(). The table covers what
// happens at which tick; the fixture's tests cover counters, log lines and recorded outcomes.
enum class Event {
  c_delayFive,
  c_delayPreset,
  c_endRestNow,
  c_fullScreenOn,
  c_fullScreenOff,
  c_otherShellCode,  // a notification with a code other than full-screen
  c_reminderFinished,
  c_changeWorkTime,   // the settings dialog confirmed a new work time (value)
  c_changeRelaxTime,  // ... a new rest time (value)
  c_showMainWindow,
};

// An event runs after the Tick() it names, so host calls it causes carry that tick, and its effect
// on the countdown shows from the next one on. A rest shortened after tick 25 to less than its
// elapsed time therefore ends at tick 26.
struct TimedEvent {
  uintc afterTick;  // 0: before the first tick
  Event event;
  // Read only by the two settings events, as the new length in seconds.
  uintc value = 0;
};

// One run of the cycle from a fresh start. The list of expected calls is compared whole, so a call
// too many fails like a missing one, and an empty list demands silence up to the last tick.
struct Scenario {
  const char* name;
  uintc workTime;
  uintc relaxTime;
  // Chooses the sounds: files through PlayOnce when true, tones through Beep when false. The
  // long-day warning comes only when it is false.
  bool homeMode;
  // When true, a full-screen program in front neither puts off the rest nor holds back the
  // notices.
  bool relaxAtFullScreen;
  // A negative value puts the start after the present; the cycle must not take the difference for
  // a huge elapsed time.
  std::int64_t startedAgo;  // seconds from the day's first start to the clock's start
  std::vector<TimedEvent> events;
  // How many ticks to run. Calls due later are not looked for, so a row ends at or after the last
  // tick it wants to check.
  uintc ticks;
  std::vector<Call> expected;
};

// Lets GoogleTest print a failing row by its name; without it the parameter would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Scenario& scenario) { return out << scenario.name; }

void apply(const TimedEvent& timed, RestCycle& cycle, RecordingHost& host) {
  switch (timed.event) {
    case Event::c_delayFive:
      cycle.DelayFiveMinutes();
      break;
    case Event::c_delayPreset:
      cycle.DelayPresetTime();
      break;
    case Event::c_endRestNow:
      cycle.EndRest();
      break;
    case Event::c_fullScreenOn:
      cycle.SetFullScreen(RestCycle::c_fullScreenCode, 1);
      break;
    case Event::c_fullScreenOff:
      cycle.SetFullScreen(RestCycle::c_fullScreenCode, 0);
      break;
    case Event::c_otherShellCode:
      // Passes the same flag as the full-screen event, so only the code tells the two apart.
      cycle.SetFullScreen(1, 1);
      break;
    case Event::c_reminderFinished:
      cycle.DismissReminder();
      break;
    case Event::c_changeWorkTime:
      // The setting has to change before ApplySettings(), which takes the new length from the
      // host. Elapsed seconds are kept: work cut from 300 to 50 after tick 100 is already overdue,
      // and the rest starts at tick 101.
      host.settings.workTime.setSize(timed.value);
      cycle.ApplySettings();
      break;
    case Event::c_changeRelaxTime:
      host.settings.relaxTime.setSize(timed.value);
      cycle.ApplySettings();
      break;
    case Event::c_showMainWindow:
      // Changes only the host's state; the cycle is not told, yet a long-day warning must then
      // flash the window instead of showing a balloon.
      host.mainWindowVisible = true;
      break;
  }
}

class CycleScenario : public ClockFixture, public ::testing::WithParamInterface<Scenario> {};

// Sets up the host before the cycle is built, because a new cycle starts with the lengths it finds
// in the settings.
TEST_P(CycleScenario, HostCallsAtTheirTicks) {
  const Scenario& scenario = GetParam();
  RecordingHost host(scenario.workTime, scenario.relaxTime);
  host.settings.homeMode = scenario.homeMode;
  host.settings.relaxAtFullScreen = scenario.relaxAtFullScreen;
  host.settings.startupTime = kpl::Time(c_clockStart - scenario.startedAgo);
  RestCycle cycle(host);

  // Events that share a tick run in the order the row lists them.
  auto runEventsAfter = [&](uintc tick) {
    for (const TimedEvent& timed : scenario.events) {
      if (timed.afterTick == tick) apply(timed, cycle, host);
    }
  };
  runEventsAfter(0);
  for (uintc tick = 1; tick <= scenario.ticks; ++tick) {
    // Set before Tick(), since the host stamps each call with this number as it arrives.
    host.tick = tick;
    // The clock moves first, so tick n sees the start time plus n. With a day begun 32399 seconds
    // earlier, tick 1 sees exactly nine hours (32400) and stays quiet, and tick 2 sees 32401 and
    // warns.
    ++g_now;
    cycle.Tick();
    runEventsAfter(tick);
  }
  EXPECT_EQ(host.calls, scenario.expected);
}

// Comes when exactly 60 seconds of work remain after a tick: at tick 60 of 120, and at tick 1 of
// 61. A period of 60 seconds has none, as its first tick already leaves 59.
const char* const c_notice = "ShowBalloon 1分钟...";
// Shown once the day has lasted more than nine hours, during work or rest alike, when the main
// window is hidden.
const char* const c_longDay = "ShowBalloon ...！";
// Comes with 15 seconds left, at tick 105 of 120. A period of 16 seconds opens it on its first
// tick, one of 15 never does.
const char* const c_reminder = "OpenReminder 15";

// Work 120 s, rest 10 s unless a row says otherwise.
const Scenario c_scenarios[] = {
    {"HomeModeFullCycle",
     120,
     10,
     true,
     false,
     0,
     {},
     200,
     {{60, c_notice},
      {105, c_reminder},
      {120, "CloseReminder"},
      {120, "OpenLockScreen"},
      {130, "CloseLockScreen"},
      {130, "PlayOnce end"},
      {190, c_notice}}},
    {"CompanyModeEndsWithLowBeep",
     120,
     10,
     false,
     false,
     0,
     {},
     130,
     {{60, c_notice},
      {105, c_reminder},
      {120, "CloseReminder"},
      {120, "OpenLockScreen"},
      {130, "CloseLockScreen"},
      {130, "Beep 500 1000"}}},
    {"SixtySecondPeriodHasNoBalloon",
     60,
     5,
     true,
     false,
     0,
     {},
     65,
     {{45, c_reminder},
      {60, "CloseReminder"},
      {60, "OpenLockScreen"},
      {65, "CloseLockScreen"},
      {65, "PlayOnce end"}}},
    {"SixtyOneSecondPeriodBalloonOnFirstTick", 61, 5, true, false, 0, {}, 2, {{1, c_notice}}},
    {"FifteenSecondPeriodHasNoReminder",
     15,
     5,
     true,
     false,
     0,
     {},
     20,
     {{15, "OpenLockScreen"}, {20, "CloseLockScreen"}, {20, "PlayOnce end"}}},
    {"SixteenSecondPeriodReminderOnFirstTick", 16, 5, true, false, 0, {}, 1, {{1, c_reminder}}},
    {"OneSecondRestEndsOnNextTick",
     3,
     1,
     true,
     false,
     0,
     {},
     4,
     {{3, "OpenLockScreen"}, {4, "CloseLockScreen"}, {4, "PlayOnce end"}}},
    {"FullScreenHomePostponesWithNoticeSound",
     120,
     10,
     true,
     false,
     0,
     {{0, Event::c_fullScreenOn}, {1400, Event::c_fullScreenOff}},
     2530,
     {{120, "PlayOnce notice"},
      {1320, "PlayOnce notice"},
      {2460, c_notice},
      {2505, c_reminder},
      {2520, "CloseReminder"},
      {2520, "OpenLockScreen"},
      {2530, "CloseLockScreen"},
      {2530, "PlayOnce end"}}},
    {"FullScreenCompanyPostponesWithHighBeep",
     120,
     10,
     false,
     false,
     0,
     {{0, Event::c_fullScreenOn}},
     1320,
     {{120, "Beep 1000 1000"}, {1320, "Beep 1000 1000"}}},
    {"FullScreenGoneJustBeforeDuePointStartsRest",
     120,
     10,
     false,
     false,
     0,
     {{0, Event::c_fullScreenOn}, {119, Event::c_fullScreenOff}},
     120,
     {{120, "OpenLockScreen"}}},
    {"FullScreenIgnoredWhenRestingAtFullScreen",
     120,
     10,
     true,
     true,
     0,
     {{0, Event::c_fullScreenOn}},
     120,
     {{60, c_notice}, {105, c_reminder}, {120, "CloseReminder"}, {120, "OpenLockScreen"}}},
    {"OtherShellCodesChangeNothing",
     120,
     10,
     true,
     false,
     0,
     {{0, Event::c_otherShellCode}},
     120,
     {{60, c_notice}, {105, c_reminder}, {120, "CloseReminder"}, {120, "OpenLockScreen"}}},
    {"FullScreenDuringRestChangesNothingUntilNextDuePoint",
     20,
     5,
     false,
     false,
     0,
     {{22, Event::c_fullScreenOn}},
     45,
     {{5, c_reminder},
      {20, "CloseReminder"},
      {20, "OpenLockScreen"},
      {25, "CloseLockScreen"},
      {25, "Beep 500 1000"},
      {45, "Beep 1000 1000"}}},
    {"DelayFiveClosesReminderAndNoticesComeAgain",
     120,
     10,
     true,
     false,
     0,
     {{110, Event::c_delayFive}},
     420,
     {{60, c_notice},
      {105, c_reminder},
      {110, "CloseReminder"},
      {360, c_notice},
      {405, c_reminder},
      {420, "CloseReminder"},
      {420, "OpenLockScreen"}}},
    {"DelayPresetAddsOneWorkTime",
     120,
     10,
     true,
     false,
     0,
     {{50, Event::c_delayPreset}},
     240,
     {{180, c_notice}, {225, c_reminder}, {240, "CloseReminder"}, {240, "OpenLockScreen"}}},
    {"DelayWhileReminderShownClosesIt",
     120,
     10,
     true,
     false,
     0,
     {{106, Event::c_delayPreset}},
     106,
     {{60, c_notice}, {105, c_reminder}, {106, "CloseReminder"}}},
    {"DelaysDuringRestAreDroppedAtItsEnd",
     120,
     10,
     true,
     false,
     0,
     {{125, Event::c_delayFive}, {126, Event::c_delayPreset}},
     250,
     {{60, c_notice},
      {105, c_reminder},
      {120, "CloseReminder"},
      {120, "OpenLockScreen"},
      {130, "CloseLockScreen"},
      {130, "PlayOnce end"},
      {190, c_notice},
      {235, c_reminder},
      {250, "CloseReminder"},
      {250, "OpenLockScreen"}}},
    {"ShorterWorkTimeStartsRestOnNextTick",
     300,
     10,
     true,
     false,
     0,
     {{100, Event::c_changeWorkTime, 50}},
     101,
     {{101, "OpenLockScreen"}}},
    {"LongerWorkTimeMovesTheNotices",
     120,
     10,
     true,
     false,
     0,
     {{10, Event::c_changeWorkTime, 200}},
     200,
     {{140, c_notice}, {185, c_reminder}, {200, "CloseReminder"}, {200, "OpenLockScreen"}}},
    {"LongerRestDuringRestKeepsRestedSeconds",
     20,
     10,
     true,
     false,
     0,
     {{25, Event::c_changeRelaxTime, 30}},
     50,
     {{5, c_reminder},
      {20, "CloseReminder"},
      {20, "OpenLockScreen"},
      {50, "CloseLockScreen"},
      {50, "PlayOnce end"}}},
    {"ShorterRestDuringRestEndsItOnNextTick",
     20,
     10,
     true,
     false,
     0,
     {{25, Event::c_changeRelaxTime, 3}},
     26,
     {{5, c_reminder},
      {20, "CloseReminder"},
      {20, "OpenLockScreen"},
      {26, "CloseLockScreen"},
      {26, "PlayOnce end"}}},
    {"NewWorkTimeDuringRestAppliesToNextPeriod",
     20,
     10,
     true,
     false,
     0,
     {{25, Event::c_changeWorkTime, 100}},
     130,
     {{5, c_reminder},
      {20, "CloseReminder"},
      {20, "OpenLockScreen"},
      {30, "CloseLockScreen"},
      {30, "PlayOnce end"},
      {70, c_notice},
      {115, c_reminder},
      {130, "CloseReminder"},
      {130, "OpenLockScreen"}}},
    {"EarlyEndDuringRestHome",
     20,
     100,
     true,
     false,
     0,
     {{25, Event::c_endRestNow}},
     85,
     {{5, c_reminder},
      {20, "CloseReminder"},
      {20, "OpenLockScreen"},
      {25, "CloseLockScreen"},
      {25, "PlayOnce end"},
      {30, c_reminder},
      {45, "CloseReminder"},
      {45, "OpenLockScreen"}}},
    {"EarlyEndDuringRestCompany",
     20,
     100,
     false,
     false,
     0,
     {{25, Event::c_endRestNow}},
     26,
     {{5, c_reminder},
      {20, "CloseReminder"},
      {20, "OpenLockScreen"},
      {25, "CloseLockScreen"},
      {25, "Beep 500 1000"}}},
    {"EarlyEndWhileWorkingRestartsPeriod",
     120,
     10,
     true,
     false,
     0,
     {{30, Event::c_endRestNow}},
     150,
     {{30, "PlayOnce end"},
      {90, c_notice},
      {135, c_reminder},
      {150, "CloseReminder"},
      {150, "OpenLockScreen"}}},
    {"EarlyEndAfterDelayRestoresWorkTime",
     120,
     10,
     false,
     false,
     0,
     {{10, Event::c_delayFive}, {20, Event::c_endRestNow}},
     140,
     {{20, "Beep 500 1000"},
      {80, c_notice},
      {125, c_reminder},
      {140, "CloseReminder"},
      {140, "OpenLockScreen"}}},
    {"ReminderFinishedClosesItOnce",
     120,
     10,
     true,
     false,
     0,
     {{110, Event::c_reminderFinished}, {111, Event::c_reminderFinished}},
     120,
     {{60, c_notice}, {105, c_reminder}, {110, "CloseReminder"}, {120, "OpenLockScreen"}}},
    {"LongDayCompanyHiddenWindowBalloonOnce", 3600, 10, false, false, 40000, {}, 100, {{1, c_longDay}}},
    {"LongDayCompanyVisibleWindowFlashesOnly",
     3600,
     10,
     false,
     false,
     40000,
     {{0, Event::c_showMainWindow}},
     100,
     {{1, "FlashMainWindow"}}},
    {"LongDayAtExactlyNineHoursWaitsOneTick", 3600, 10, false, false, 32399, {}, 100, {{2, c_longDay}}},
    {"LongDayReachedDuringRunAlsoWhileResting",
     20,
     100,
     false,
     false,
     32370,
     {},
     40,
     {{5, c_reminder}, {20, "CloseReminder"}, {20, "OpenLockScreen"}, {31, c_longDay}}},
    {"LongDayNeverInHomeMode", 3600, 10, true, false, 40000, {}, 100, {}},
    {"LongDayNotBeforeNineHours", 3600, 10, false, false, 3600, {}, 100, {}},
    {"StartupLaterThanNowIsNoLongDay", 3600, 10, false, false, -100000, {}, 100, {}},
};

// The table shows how putting off adds up. With work of 120 and a full-screen program in front,
// the due point moves from 120 to 1320 and then to 2520, and no notice appears meanwhile. The
// program leaves after tick 1400, so notices return at 2460 and 2505. GoogleTest requires test
// names to be unique and made of letters, digits and underscores, so the row names follow that
// rule.
INSTANTIATE_TEST_SUITE_P(Table, CycleScenario, ::testing::ValuesIn(c_scenarios), apptest::RowName());

// Gives access to the cycle between ticks, which the table's runs do not, with 120 seconds of work
// and 10 of rest.
class CycleState : public ClockFixture {
 protected:
  // Moves the clock before the cycle, in the same order as the table's loop, so that time-based
  // checks behave alike in both.
  void ticks(uintc count) {
    for (uintc i = 0; i < count; ++i) {
      ++g_now;
      m_cycle.Tick();
    }
  }

  RecordingHost m_host{120, 10};
  // Declared after the host because members are built in order of declaration and the cycle needs
  // a finished host; destruction then runs the other way round.
  RestCycle m_cycle{m_host};
};

TEST_F(CycleState, StartsWorkingWithTheSettingsLengths) {
  EXPECT_TRUE(m_cycle.isWorking());
  EXPECT_EQ(m_cycle.workLength().size(), 120u);
  EXPECT_EQ(m_cycle.restLength().size(), 10u);
  EXPECT_EQ(m_cycle.workElapsed().size(), 0u);
  EXPECT_EQ(m_cycle.restElapsed().size(), 0u);
  EXPECT_FALSE(m_cycle.isLockScreenOpen());
  EXPECT_FALSE(m_cycle.isReminderShown());
  EXPECT_FALSE(m_cycle.isFullScreenApp());
  // Building a cycle must not call the host; the first calls belong to ticks or events.
  EXPECT_TRUE(m_host.calls.empty());
}

TEST_F(CycleState, StatusTextsShowThePreviousTickAndTheCurrentTime) {
  // The host needs the cycle to note its elapsed work at the moment of each refresh.
  m_host.cycle = &m_cycle;
  ticks(3);
  // The refresh happens inside Tick() before the second is counted, so the first one still reads
  // 0, although the clock has already moved to start plus 1. Counting first would give 1, 2, 3.
  EXPECT_EQ(m_host.refreshedWorkElapsed, (std::vector<uintc>{0, 1, 2}));
  EXPECT_EQ(m_host.refreshedAt,
            (std::vector<std::int64_t>{c_clockStart + 1, c_clockStart + 2, c_clockStart + 3}));
}

TEST_F(CycleState, RestingKeepsWorkCountersAtZero) {
  // 120 ticks of work start the rest, and the 5 that follow are rest seconds.
  ticks(125);
  EXPECT_FALSE(m_cycle.isWorking());
  EXPECT_TRUE(m_cycle.isLockScreenOpen());
  EXPECT_EQ(m_cycle.workElapsed().size(), 0u);
  EXPECT_EQ(m_cycle.restElapsed().size(), 5u);
  // During a rest the remaining work is the whole next period, since no work has been counted
  // towards it.
  EXPECT_EQ(m_cycle.remainingWork().size(), 120u);
}

TEST_F(CycleState, RemainingWorkNeverWrapsBelowZero) {
  ticks(100);
  EXPECT_EQ(m_cycle.remainingWork().size(), 20u);
  m_host.settings.workTime.setSize(50);
  // Now 100 seconds are worked against a length of 50. The difference must stop at 0, where
  // unsigned subtraction would give a huge number. Applying the settings does not start the
  // overdue rest itself; the cycle is still working until the next tick.
  m_cycle.ApplySettings();
  EXPECT_EQ(m_cycle.workElapsed().size(), 100u);
  EXPECT_EQ(m_cycle.remainingWork().size(), 0u);
  EXPECT_TRUE(m_cycle.isWorking());
}

TEST_F(CycleState, DelaysAddToTheWorkLength) {
  m_cycle.DelayFiveMinutes();
  EXPECT_EQ(m_cycle.workLength().size(), 420u);
  // The preset delay adds the work time from the settings, 120, and not the length already
  // extended: 420 + 120 = 540. Doubling the current length would give 840.
  m_cycle.DelayPresetTime();
  EXPECT_EQ(m_cycle.workLength().size(), 540u);
}

// At the due point the length grows by 1200 to 1320 while the elapsed work stays at 120, so the
// next due point is 1200 seconds away, not a full 1320.
TEST_F(CycleState, PostponementAddsTwentyMinutes) {
  m_cycle.SetFullScreen(RestCycle::c_fullScreenCode, 1);
  ticks(120);
  EXPECT_TRUE(m_cycle.isWorking());
  EXPECT_EQ(m_cycle.workLength().size(), 1320u);
  EXPECT_EQ(m_cycle.workElapsed().size(), 120u);
}

TEST_F(CycleState, FullScreenFlagOnlyOneMeansInFront) {
  const struct {
    std::intptr_t flag;
    bool inFront;
  } rows[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& row : rows) {
    // Turns the state on before each row, so a row that expects false proves that its flag clears
    // it, rather than finding it already off. Both 2 and -1 count as off despite being non-zero.
    m_cycle.SetFullScreen(RestCycle::c_fullScreenCode, 1);
    m_cycle.SetFullScreen(RestCycle::c_fullScreenCode, row.flag);
    EXPECT_EQ(m_cycle.isFullScreenApp(), row.inFront) << "flag " << row.flag;
  }
}

TEST_F(CycleState, EndRestRestoresLengthAndCounters) {
  ticks(125);
  m_cycle.EndRest();
  EXPECT_TRUE(m_cycle.isWorking());
  EXPECT_FALSE(m_cycle.isLockScreenOpen());
  EXPECT_EQ(m_cycle.restElapsed().size(), 0u);
  EXPECT_EQ(m_cycle.workElapsed().size(), 0u);
  // The length is back at the settings' value, ready for a full new period.
  EXPECT_EQ(m_cycle.workLength().size(), 120u);
}

// At the default level the log has a line per rest and per put-off, none per tick.
TEST_F(CycleState, TheLogNamesEachRestAndPutOffButNotEachTick) {
  const kpl_test::LogCapture log;
  // 120 seconds of work and a rest of 10 taken in full; the next line works 120 again and stops 5
  // seconds into the second rest.
  ticks(130);
  ticks(125);
  m_cycle.EndRest();
  m_cycle.DelayFiveMinutes();
  m_cycle.SetFullScreen(RestCycle::c_fullScreenCode, 1);
  // The five-minute delay made this period 120 + 300 = 420 long. The full-screen line is logged
  // here, when the rest falls due, and not when the program came to the front.
  ticks(420);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "info: rest starts: 10 seconds",
                             "info: rest ends after 10 of 10 seconds",
                             "info: rest starts: 10 seconds",
                             "info: rest ends after 5 of 10 seconds",
                             "info: rest put off by 5 minutes",
                             "info: rest put off by 20 minutes for the full-screen program in front",
                         }));
}

TEST_F(CycleState, LongDayWarnedOnlyOnceEvenAfterDayStartMoves) {
  m_host.settings.homeMode = false;
  // 40000 seconds is past the nine-hour limit of 32400, so the first tick warns. The new start
  // time works without ApplySettings(), unlike a changed work or rest length.
  m_host.settings.startupTime = kpl::Time(c_clockStart - 40000);
  ticks(1);
  EXPECT_TRUE(m_cycle.isLongDayWarned());
  // The earlier start makes the day longer still, so only the memory of the first warning keeps a
  // second one away.
  m_host.settings.startupTime = kpl::Time(c_clockStart - 50000);
  ticks(5);
  // Stops the test here if the count is wrong, because the next line indexes the first call.
  ASSERT_EQ(m_host.calls.size(), 1u);
  EXPECT_EQ(m_host.calls[0].what, c_longDay);
}

}  // namespace

namespace {

using Outcome = RecordingHost::Outcome;

// The history hears each way a rest goes or is put off once, with its length.
// tick stays 0 in this fixture: the order of the entries is what counts.
TEST_F(CycleState, EachWayARestGoesIsRecordedOnceWithItsLength) {
  ticks(130);         // a rest taken in full
  ticks(125);         // five seconds into the next rest ...
  m_cycle.EndRest();  // ... ended early
  m_cycle.DelayFiveMinutes();
  m_cycle.DelayPresetTime();
  m_cycle.Delay(kpl::TimeCount(90));
  // Starting a rest by hand records nothing yet; its entry comes at the end, here with length 0
  // because no tick passes before EndRest().
  m_cycle.RestNow();
  m_cycle.DelayFiveMinutes();  // during a rest: dropped at its end, nothing put off
  m_cycle.EndRest();
  m_cycle.SetFullScreen(RestCycle::c_fullScreenCode, 1);
  // That end also dropped the delays of 300, 120 and 90 seconds, so the period is 120 again and
  // these ticks just reach its due point. Had the extra length survived, no postponement would be
  // recorded.
  ticks(120);
  EXPECT_EQ(m_host.outcomes, (std::vector<Outcome>{
                                 {0, RestOutcome::c_taken, 10},
                                 {0, RestOutcome::c_endedEarly, 5},
                                 {0, RestOutcome::c_delayed, 300},
                                 {0, RestOutcome::c_delayedPeriod, 120},
                                 {0, RestOutcome::c_delayed, 90},
                                 {0, RestOutcome::c_endedEarly, 0},
                                 {0, RestOutcome::c_postponedFullScreen, 1200},
                             }));
  // Every working tick counts, the one that starts a rest among them; resting ticks do not.
  EXPECT_EQ(m_host.workedSeconds, 120u + 120u + 120u);
}

// A rest started by hand runs its normal length and counts as taken when it is not cut short. The
// 30 seconds worked before it are cleared as it starts.
TEST_F(CycleState, RestNowStartsTheRestOnlyWhileWorking) {
  ticks(30);
  m_cycle.RestNow();
  EXPECT_FALSE(m_cycle.isWorking());
  EXPECT_TRUE(m_cycle.isLockScreenOpen());
  EXPECT_EQ(m_cycle.workElapsed().size(), 0u);
  ticks(4);
  // Asking again during the rest must not restart it: the 4 seconds already rested stay, and 6
  // more complete the 10.
  m_cycle.RestNow();
  EXPECT_EQ(m_cycle.restElapsed().size(), 4u);
  ticks(6);
  EXPECT_TRUE(m_cycle.isWorking());
  EXPECT_EQ(m_host.outcomes, (std::vector<Outcome>{{0, RestOutcome::c_taken, 10}}));
}

}  // namespace
