// Natural breaks: the cycle against the recording host, with the idle watch's
// reports (away, back) and suspends as events between ticks. Each row checks
// the host calls, the outcomes recorded and the counters at the end.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app_test_support.h"
#include "kpl/time_kpl.h"
#include "restcycle.h"

namespace {

using apptest::Call;
using apptest::ClockFixture;
using apptest::g_now;
using apptest::RecordingHost;
using Outcome = RecordingHost::Outcome;

enum class Act {
  c_away,       // no input for `seconds`
  c_back,       // input again
  c_suspended,  // the computer slept for `seconds`
  c_delayFive,  // "延时5分钟"
  c_optInOff,   // natural breaks switched off
  c_optInOn,    // ... and on again
};

struct Step {
  uintc afterTick;
  Act act;
  uintc seconds = 0;
};

struct Row {
  const char* name;
  bool naturalBreaks;
  std::vector<Step> steps;
  uintc ticks;
  std::vector<Call> calls;
  std::vector<Outcome> outcomes;
  uintc workElapsed;
  uintc workLength;
  uintc workedSeconds;
};

std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.name; }

void apply(const Step& step, RestCycle& cycle, RecordingHost& host) {
  switch (step.act) {
    case Act::c_away:
      cycle.UserAway(kpl::TimeCount(step.seconds));
      break;
    case Act::c_back:
      cycle.UserBack();
      break;
    case Act::c_suspended:
      cycle.Suspended(kpl::TimeCount(step.seconds));
      break;
    case Act::c_delayFive:
      cycle.DelayFiveMinutes();
      break;
    case Act::c_optInOff:
      host.settings.naturalBreaks = false;
      break;
    case Act::c_optInOn:
      host.settings.naturalBreaks = true;
      break;
  }
}

class NaturalBreak : public ClockFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(NaturalBreak, OutcomesAndCounters) {
  const Row& row = GetParam();
  RecordingHost host(120, 10);
  host.settings.naturalBreaks = row.naturalBreaks;
  RestCycle cycle(host);
  for (uintc tick = 1; tick <= row.ticks; ++tick) {
    host.tick = tick;
    ++g_now;
    cycle.Tick();
    for (const Step& step : row.steps) {
      if (step.afterTick == tick) apply(step, cycle, host);
    }
  }
  EXPECT_EQ(host.calls, row.calls);
  EXPECT_EQ(host.outcomes, row.outcomes);
  EXPECT_EQ(cycle.workElapsed().size(), row.workElapsed);
  EXPECT_EQ(cycle.workLength().size(), row.workLength);
  EXPECT_EQ(host.workedSeconds, row.workedSeconds);
}

const char* const c_notice = "ShowBalloon 1分钟...";
const char* const c_reminder = "OpenReminder 15";
constexpr RestOutcome c_natural = RestOutcome::c_naturalBreak;
constexpr RestOutcome c_taken = RestOutcome::c_taken;
// The first work period and rest, untouched: ticks 1-120 and 121-130.
const std::vector<Call> c_firstRest = {{60, c_notice},           {105, c_reminder},
                                       {120, "CloseReminder"},   {120, "OpenLockScreen"},
                                       {130, "CloseLockScreen"}, {130, "PlayOnce end"}};

std::vector<Call> followedBy(std::vector<Call> calls, const std::vector<Call>& more) {
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

// Work 120 s, rest 10 s.
const Row c_rows[] = {
    {"AwayShorterThanTheRestKeepsCounting",
     true,
     {{30, Act::c_away, 9}, {39, Act::c_back}},
     50,
     {},
     {},
     50,
     120,
     50},
    // Away at tick 40, back after tick 50: the period starts over and waits,
    // so the rest comes 120 counted seconds after the return.
    {"AwayAsLongAsTheRestStartsTheWorkOver",
     true,
     {{40, Act::c_away, 10}, {50, Act::c_back}},
     180,
     {{110, c_notice},
      {155, c_reminder},
      {170, "CloseReminder"},
      {170, "OpenLockScreen"},
      {180, "CloseLockScreen"},
      {180, "PlayOnce end"}},
     {{40, c_natural, 10}, {180, c_taken, 10}},
     0,
     120,
     160},
    {"AwayLongerIsRecordedWithItsLengthAndDropsDelays",
     true,
     {{10, Act::c_delayFive}, {40, Act::c_away, 25}, {100, Act::c_back}},
     110,
     {},
     {{10, RestOutcome::c_delayed, 300}, {40, c_natural, 25}},
     10,
     120,
     50},
    {"AwayDuringTheReminderClosesIt",
     true,
     {{107, Act::c_away, 10}, {108, Act::c_back}},
     110,
     {{60, c_notice}, {105, c_reminder}, {107, "CloseReminder"}},
     {{107, c_natural, 10}},
     2,
     120,
     109},
    // The rest (ticks 121-130) goes on; counting resumes after it.
    {"AwayDuringTheRestChangesNothing",
     true,
     {{125, Act::c_away, 10}, {127, Act::c_back}},
     140,
     c_firstRest,
     {{130, c_taken, 10}},
     10,
     120,
     130},
    // Still away when the rest ends: the time until the return is no work.
    {"AwayAcrossTheEndOfARestIsNotCounted",
     true,
     {{128, Act::c_away, 10}, {150, Act::c_back}},
     160,
     c_firstRest,
     {{130, c_taken, 10}},
     10,
     120,
     130},
    // Idle since tick 125 of the rest, reported at tick 135: the five seconds
    // after the rest were no work, and no second break is recorded.
    {"AwayFromWithinTheRestReportedAfterItStartsOverSilently",
     true,
     {{135, Act::c_away, 10}, {140, Act::c_back}},
     150,
     c_firstRest,
     {{130, c_taken, 10}},
     10,
     120,
     135},
    {"ShortSuspendChangesNothing", true, {{40, Act::c_suspended, 9}}, 50, {}, {}, 50, 120, 50},
    // The user is back from a suspend: counting goes on at once.
    {"SuspendAsLongAsTheRestStartsTheWorkOver",
     true,
     {{40, Act::c_suspended, 10}},
     50,
     {},
     {{40, c_natural, 10}},
     10,
     120,
     50},
    {"SuspendWhileAwayIsPartOfTheSameBreak",
     true,
     {{40, Act::c_away, 10}, {45, Act::c_suspended, 600}, {50, Act::c_back}},
     60,
     {},
     {{40, c_natural, 10}},
     10,
     120,
     50},
    {"SuspendDuringTheRestChangesNothing",
     true,
     {{125, Act::c_suspended, 600}},
     130,
     c_firstRest,
     {{130, c_taken, 10}},
     0,
     120,
     120},
    // Switched off while away, the work counts again at once; switched on
    // again, the stale absence does not stop it.
    {"SwitchedOffWhileAwayCountsAgain",
     true,
     {{40, Act::c_away, 10}, {45, Act::c_optInOff}, {50, Act::c_optInOn}},
     60,
     {},
     {{40, c_natural, 10}},
     15,
     120,
     55},
    {"OptInOffChangesNothing",
     false,
     {{40, Act::c_away, 600}, {50, Act::c_suspended, 600}, {60, Act::c_back}, {110, Act::c_away, 600}},
     200,
     followedBy(c_firstRest, {{190, c_notice}}),
     {{130, c_taken, 10}},
     70,
     120,
     190},
};

INSTANTIATE_TEST_SUITE_P(Cycle, NaturalBreak, ::testing::ValuesIn(c_rows), apptest::RowName());

}  // namespace
