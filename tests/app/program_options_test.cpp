// The command line and the texts the status command prints: tables of lines
// and of cycle states, with what each gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_support.h"
#include "control.h"
#include "program_options.h"

namespace {

// Feeds command lines, durations and cycle states to the program's parsing and text functions and
// compares the results with literal values. Rows pair an input with its outcome, and a
// parameterized suite runs its checks once per row. Lines reach parseProgramOptions through
// parse(), which lays them out as main() would receive them; accepted and refused lines have
// separate tables, since the first must give an empty error and the second are judged by their
// message alone. The status rows serve two suites' worth of checks, the printed texts and the
// round trip through one packed number, so a new row has to satisfy both.
struct LineRow {
  std::string name;
  std::vector<std::string> arguments;  // after the program's name
  ProgramCommand command;
  uintc delaySeconds;
  bool json;
  bool newInstance;
  bool verbose;
  std::string language;
};

// Builds the argument array the way main() gets it: the program's name first, a null pointer last,
// and a count that leaves the null out. For {"--status"} the array has three pointers and the
// count is 2.
ProgramOptions parse(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"quillrest"};
  // These pointers borrow the characters of the caller's strings, so the row must outlive the
  // parsing; it does, as the call ends before parse() returns.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return parseProgramOptions(static_cast<int>(argv.size() - 1), argv.data());
}

class CommandLine : public ::testing::TestWithParam<LineRow> {};

// Switches that a line does not mention are compared too, so an option that sets more than its own
// field fails here. The checks are EXPECT, so one wrong field does not hide the others.
TEST_P(CommandLine, GivesItsCommandAndSwitches) {
  const LineRow& row = GetParam();
  const ProgramOptions options = parse(row.arguments);
  EXPECT_EQ(options.error, "");
  EXPECT_EQ(options.command, row.command);
  EXPECT_EQ(options.delaySeconds, row.delaySeconds);
  EXPECT_EQ(options.json, row.json);
  EXPECT_EQ(options.newInstance, row.newInstance);
  EXPECT_EQ(options.verbose, row.verbose);
  EXPECT_EQ(options.language, row.language);
}

using C = ProgramCommand;
// "--json" before "--status" must give the same as the usual order, so whether the two go together
// can only be judged after the whole line is read. A delay is accepted as a separate argument or
// after an equals sign, and arrives in seconds: 1h30m is 3600 + 1800 = 5400.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        LineRow{"Nothing", {}, C::c_start, 0, false, false, false, ""},
        LineRow{"VerboseAndEnglish", {"--verbose", "--lang", "en"}, C::c_start, 0, false, false, true, "en"},
        LineRow{"LanguageWithEquals", {"--lang=en"}, C::c_start, 0, false, false, false, "en"},
        LineRow{"NewInstance", {"--new-instance", "--verbose"}, C::c_start, 0, false, true, true, ""},
        LineRow{"Status", {"--status"}, C::c_status, 0, false, false, false, ""},
        LineRow{"StatusJson", {"--status", "--json"}, C::c_status, 0, true, false, false, ""},
        LineRow{"JsonFirst", {"--json", "--status"}, C::c_status, 0, true, false, false, ""},
        LineRow{"DelayMinutes", {"--delay", "5m"}, C::c_delay, 300, false, false, false, ""},
        LineRow{"DelayWithEquals", {"--delay=1h30m"}, C::c_delay, 5400, false, false, false, ""},
        LineRow{"DelayPeriod", {"--delay-period"}, C::c_delayPeriod, 0, false, false, false, ""},
        LineRow{"RestNow", {"--rest-now"}, C::c_restNow, 0, false, false, false, ""},
        LineRow{"Quit", {"--quit", "--verbose"}, C::c_quit, 0, false, false, true, ""},
        LineRow{"Help", {"--help"}, C::c_help, 0, false, false, false, ""},
        LineRow{"Version", {"--version"}, C::c_version, 0, false, false, false, ""}),
    apptest::RowName());

// A refused line is described by its message only; what the other option fields hold after an
// error is left open by these tests.
struct RefusedRow {
  std::string name;
  std::vector<std::string> arguments;
  std::string error;  // the start of the message
};

class RefusedLine : public ::testing::TestWithParam<RefusedRow> {};

// Compares only as many characters as the row gives, so a row may stop before wording that is free
// to change. A message shorter than the row's text, the empty one of an accepted line included,
// still fails.
TEST_P(RefusedLine, SaysWhy) {
  const RefusedRow& row = GetParam();
  const ProgramOptions options = parse(row.arguments);
  EXPECT_EQ(options.error.substr(0, row.error.size()), row.error) << options.error;
}

// A missing value and an empty one ("--delay=") share one message, while a switch that takes no
// value is refused with its "=1" quoted as part of the name. The last rows are lines whose options
// are each valid alone and wrong only in combination.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedLine,
    ::testing::Values(RefusedRow{"Unknown", {"--bogus"}, "unknown option '--bogus'"},
                      RefusedRow{"QtStyleOption", {"-platform", "xcb"}, "unknown option"},
                      RefusedRow{"VerboseWithValue", {"--verbose=1"}, "unknown option '--verbose=1'"},
                      RefusedRow{"PlainWord", {"status"}, "unknown option 'status'"},
                      RefusedRow{"TwoCommands", {"--status", "--quit"}, "only one command"},
                      RefusedRow{"DelayWithoutValue", {"--delay"}, "--delay needs a value"},
                      RefusedRow{"DelayEmpty", {"--delay="}, "--delay needs a value"},
                      RefusedRow{"DelayBad", {"--delay", "soon"}, "--delay: 'soon' is not"},
                      RefusedRow{"LanguageWithoutValue", {"--lang"}, "--lang needs a value"},
                      RefusedRow{"LanguageUnknown", {"--lang", "fr"}, "--lang: 'fr' is not"},
                      RefusedRow{"JsonWithoutStatus", {"--json"}, "--json goes with --status"},
                      RefusedRow{"JsonWithQuit", {"--quit", "--json"}, "--json goes"},
                      RefusedRow{"NewInstanceWithCommand",
                                 {"--new-instance", "--rest-now"},
                                 "--new-instance starts the program"}),
    apptest::RowName());

// Zero can mark a refusal because a duration of zero is itself refused, as the row "0m" shows.
struct DurationRow {
  std::string name;
  std::string text;
  uintc seconds;  // 0: refused
};

class Duration : public ::testing::TestWithParam<DurationRow> {};

TEST_P(Duration, IsReadOrRefused) {
  const DurationRow& row = GetParam();
  // No row expects 12345, so the value shows whether a refused text wrote to the output.
  uintc seconds = 12345;
  std::string error;
  const bool read = parseDuration(row.text, seconds, error);
  if (row.seconds == 0) {
    EXPECT_FALSE(read) << seconds;
    // The quotes are part of the search, so for the empty text the message must contain two quotes
    // in a row.
    EXPECT_NE(error.find("'" + row.text + "'"), std::string::npos) << "the message names the text: " << error;
    EXPECT_EQ(seconds, 12345u) << "left as it was";
  } else {
    EXPECT_TRUE(read) << error;
    EXPECT_EQ(seconds, row.seconds);
  }
}

// The limit is one day, inclusive: 24h gives 86400 and 24h1s, one second more, is refused. A
// number may pass its unit's usual range, so 90m is 5400, but units must run from hours to seconds
// with none repeated. 4294967296 is 2 to the 32nd and would become 0 in 32-bit arithmetic, so the
// range has to be checked before such a cut.
INSTANTIATE_TEST_SUITE_P(
    Durations, Duration,
    ::testing::Values(DurationRow{"Seconds", "90s", 90}, DurationRow{"Minutes", "5m", 300},
                      DurationRow{"Hour", "1h", 3600}, DurationRow{"HourAndMinutes", "1h30m", 5400},
                      DurationRow{"MinutesAndSeconds", "2m30s", 150}, DurationRow{"AllThree", "1h1m1s", 3661},
                      DurationRow{"LeadingZeros", "005m", 300}, DurationRow{"ADayExactly", "24h", 86400},
                      DurationRow{"SecondsPastTheHour", "90m", 5400}, DurationRow{"OneSecond", "1s", 1},
                      DurationRow{"Empty", "", 0}, DurationRow{"NoUnit", "300", 0},
                      DurationRow{"Zero", "0m", 0}, DurationRow{"OverADay", "24h1s", 0},
                      DurationRow{"Huge", "99999999999999h", 0},
                      DurationRow{"WrapsAround32Bits", "4294967296s", 0},
                      DurationRow{"UnitsOutOfOrder", "30m1h", 0}, DurationRow{"UnitTwice", "5m5m", 0},
                      DurationRow{"UnknownUnit", "5d", 0}, DurationRow{"UnitOnly", "m", 0},
                      DurationRow{"Negative", "-5m", 0}, DurationRow{"Space", "5 m", 0},
                      DurationRow{"Upper", "5M", 0}, DurationRow{"TrailingDigits", "1h30", 0}),
    apptest::RowName());

struct StatusRow {
  std::string name;
  // Filled in the order state, seconds worked, seconds to the rest, seconds of rest left.
  control::Status status;
  std::string line;
  std::string json;
};

class StatusText : public ::testing::TestWithParam<StatusRow> {};

TEST_P(StatusText, LineAndJson) {
  EXPECT_EQ(control::statusLine(GetParam().status), GetParam().line);
  EXPECT_EQ(control::statusJson(GetParam().status), GetParam().json);
}

using S = control::State;
// Minutes lead without padding and hours appear only when needed: 750 seconds is 12:30, and 3605
// is 1:00:05. The line leaves out what does not matter in a rest, while the JSON carries all four
// fields in each state, zeros included.
INSTANTIATE_TEST_SUITE_P(
    States, StatusText,
    ::testing::Values(
        StatusRow{"Working",
                  {S::c_working, 750, 2370, 0},
                  "working: worked 12:30, next rest in 39:30",
                  R"({"state":"working","worked_seconds":750,"seconds_to_rest":2370,"rest_seconds_left":0})"},
        StatusRow{"JustStarted",
                  {S::c_working, 0, 3120, 0},
                  "working: worked 0:00, next rest in 52:00",
                  R"({"state":"working","worked_seconds":0,"seconds_to_rest":3120,"rest_seconds_left":0})"},
        StatusRow{
            "HoursShowTheirPlace",
            {S::c_working, 3605, 36000, 0},
            "working: worked 1:00:05, next rest in 10:00:00",
            R"({"state":"working","worked_seconds":3605,"seconds_to_rest":36000,"rest_seconds_left":0})"},
        StatusRow{"Reminder",
                  {S::c_reminder, 3108, 12, 0},
                  "reminder: worked 51:48, next rest in 0:12",
                  R"({"state":"reminder","worked_seconds":3108,"seconds_to_rest":12,"rest_seconds_left":0})"},
        StatusRow{"Rest",
                  {S::c_rest, 0, 0, 431},
                  "rest: rest left 7:11",
                  R"({"state":"rest","worked_seconds":0,"seconds_to_rest":0,"rest_seconds_left":431})"}),
    apptest::RowName());

TEST_P(StatusText, PackedInOneNumberAndBack) {
  const control::Status& status = GetParam().status;
  // The seconds 1, 2 and 3 occur in no row, so a field that unpacking left alone would be noticed.
  control::Status back{S::c_rest, 1, 2, 3};
  ASSERT_TRUE(control::unpackStatus(control::packStatus(status), back));
  EXPECT_EQ(back.state, status.state);
  EXPECT_EQ(back.workedSeconds, status.workedSeconds);
  EXPECT_EQ(back.secondsToRest, status.secondsToRest);
  EXPECT_EQ(back.restSecondsLeft, status.restSecondsLeft);
}

TEST(PackedStatus, CutsWhatDoesNotFitAndKnowsNoStatus) {
  control::Status back;
  // Both values exceed 31 bits and must stop at the largest that fits. Merely dropping the top bit
  // would turn 0x80000000 into 0, a rest due at once. The state checked below shows that the
  // excess does not spill into its neighbour.
  ASSERT_TRUE(control::unpackStatus(control::packStatus({S::c_working, 0xFFFFFFFFu, 0x80000000u, 0}), back));
  EXPECT_EQ(back.workedSeconds, 0x7FFFFFFFu);
  EXPECT_EQ(back.secondsToRest, 0x7FFFFFFFu);
  EXPECT_EQ(back.state, S::c_working);
  EXPECT_FALSE(control::unpackStatus(0, back)) << "a window that does not know the message answers 0";
  // A number with its lower 62 bits all set is refused as well, so being non-zero is not enough to
  // count as a status.
  EXPECT_FALSE(control::unpackStatus(0x3FFFFFFFFFFFFFFFull, back));
}

TEST(StatusNames, GoBothWays) {
  for (S state : {S::c_working, S::c_reminder, S::c_rest}) {
    // Starts from a state other than the expected one, so a lookup that succeeds without writing
    // its result fails.
    S back = state == S::c_rest ? S::c_working : S::c_rest;
    EXPECT_TRUE(control::stateFromName(control::stateName(state), back)) << control::stateName(state);
    EXPECT_EQ(back, state);
  }
  // An unknown name must return false and leave the caller's value alone.
  S unchanged = S::c_reminder;
  EXPECT_FALSE(control::stateFromName("resting", unchanged));
  EXPECT_EQ(unchanged, S::c_reminder);
  EXPECT_STREQ(control::restEndName(control::RestEnd::c_taken), "taken");
  EXPECT_STREQ(control::restEndName(control::RestEnd::c_endedEarly), "ended-early");
}

}  // namespace
