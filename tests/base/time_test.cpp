/*
 * Checks the time types and the clocks beneath them. Tables cover how a count of seconds splits
 * into parts and prints, how its 32-bit arithmetic wraps, and how differences and steps back
 * behave at the edges of the 64-bit time value. The clock tests install a fixed clock, go back to
 * the real one and compare it with the standard library, while the uptime tests compare with the
 * count the operating system keeps. The assertion handler and the clock are global, so a test that
 * replaces one puts it back before it ends.
 */
#ifdef _WIN32
#include <windows.h>
#endif
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "kpl/assert_kpl.h"
#include "kpl/time_kpl.h"

namespace {

// Results are turned into bytes so that they compare with the plain literals of the tables.
std::string utf8(const kpl::String& text) {
  const kpl::String bytes = kpl::StringC::wstrToUtf8(text);
  return std::string(bytes.narrowData(), bytes.length());
}

// The field rest holds the seconds left after days, hours and minutes are taken out.
struct CountCase {
  uintc seconds;
  uintc days, hours, minutes, rest;
  const char* text;
};

// Parts that are zero are left out of the text, except that a count of 0 gives "0 seconds". For
// 90061 the parts are 86400 + 3600 + 60 + 1. The last row is the largest count: 49710 days leave
// 23295 seconds, which are 6 hours, 28 minutes and 15 seconds.
const CountCase c_countCases[] = {
    {0, 0, 0, 0, 0, "0 seconds"},
    {59, 0, 0, 0, 59, "59 seconds"},
    {60, 0, 0, 1, 0, "1 minutes"},
    {61, 0, 0, 1, 1, "1 minutes,1 seconds"},
    {120, 0, 0, 2, 0, "2 minutes"},
    {3600, 0, 1, 0, 0, "1 hours"},
    {3601, 0, 1, 0, 1, "1 hours,1 seconds"},
    {3660, 0, 1, 1, 0, "1 hours,1 minutes"},
    {86400, 1, 0, 0, 0, "1 days"},
    {86401, 1, 0, 0, 1, "1 days,1 seconds"},
    {90061, 1, 1, 1, 1, "1 days,1 hours,1 minutes,1 seconds"},
    {4294967295u, 49710, 6, 28, 15, "49710 days,6 hours,28 minutes,15 seconds"},
};

// Found by GoogleTest when it prints a parameter, so a failing case is named by its seconds.
std::ostream& operator<<(std::ostream& out, const CountCase& c) { return out << c.seconds; }

class CountText : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountText, SplitsIntoPartsAndWritesTheNonZeroOnes) {
  const CountCase& c = GetParam();
  const kpl::TimeCount count(c.seconds);
  // No row expects 99, so a part that split leaves unwritten fails the check.
  uintc days = 99, hours = 99, minutes = 99, seconds = 99;
  count.split(&days, &hours, &minutes, &seconds);
  EXPECT_EQ(days, c.days);
  EXPECT_EQ(hours, c.hours);
  EXPECT_EQ(minutes, c.minutes);
  EXPECT_EQ(seconds, c.rest);
  EXPECT_EQ(utf8(count.toStr()), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, CountText, ::testing::ValuesIn(c_countCases));

TEST(TimeCount, SplitSkipsPartsWithoutTarget) {
  uintc hours = 99, seconds = 99;
  kpl::TimeCount(90061).split(c_null, &hours, c_null, &seconds);
  EXPECT_EQ(hours, 1u);
  EXPECT_EQ(seconds, 1u);
  kpl::TimeCount(90061).split(c_null, c_null, c_null, c_null);  // nothing to write, no crash
}

TEST(TimeCount, ArithmeticWrapsModulo2To32) {
  // 5 - 7 is -2, which modulo 2^32 is 4294967294.
  EXPECT_EQ((kpl::TimeCount(5) - kpl::TimeCount(7)).size(), 4294967294u);
  EXPECT_EQ((kpl::TimeCount(7) - kpl::TimeCount(5)).size(), 2u);

  kpl::TimeCount count(4294967294u);
  // The postfix form returns the value before the step.
  EXPECT_EQ(count++.size(), 4294967294u);
  EXPECT_EQ(count.size(), 4294967295u);
  count++;
  EXPECT_EQ(count.size(), 0u);

  count.setSize(4294967290u);
  // 4294967290 + 10 is 2^32 + 4, so 4 remains.
  count += kpl::TimeCount(10);
  EXPECT_EQ(count.size(), 4u);
  EXPECT_EQ(kpl::TimeCount().size(), 0u);
}

struct DifferenceCase {
  std::int64_t later, earlier;
  uintc expected;
};

// From the lowest to the highest value the distance is 2^64 - 1, whose low 32 bits are all ones. A
// distance of 2^32 + 5 keeps only the 5.
TEST(Time, DifferenceIsLow32BitsOrZeroWhenReversed) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  const DifferenceCase cases[] = {
      {101, 100, 1},
      {100, 100, 0},
      {100, 101, 0},  // an earlier time minus a later one is no duration
      {(std::int64_t{1} << 32) + 5, 0, 5},
      {-1, 1, 0},
      {1, -1, 2},
      {max, min, 4294967295u},  // the full range, without signed overflow
  };
  for (const DifferenceCase& c : cases) {
    EXPECT_EQ((kpl::Time(c.later) - kpl::Time(c.earlier)).size(), c.expected)
        << c.later << " - " << c.earlier;
  }
  EXPECT_EQ(kpl::Time().timeValue(), 0);
}

std::vector<std::string> g_asserted;
void captureAssert(const char* expression, const char* module, int) {
  g_asserted.push_back(std::string(expression) + "|" + module);
}

struct MoveBackCase {
  std::int64_t start;
  uintc back;
  std::int64_t expected;
  bool reported;
};

// A step of 0 leaves even a time before the epoch alone and reports nothing, while a step of 1
// from -1 is reported and gives 0.
TEST(Time, MovingBackPastTheEpochIsReportedAndGivesTheEpoch) {
  const MoveBackCase cases[] = {
      {1000, 0, 1000, false},
      {1000, 1, 999, false},
      {1000, 1000, 0, false},
      {1000, 1001, 0, true},
      {5, 4294967295u, 0, true},
      // The low 32 bits (5) are smaller than the count, the whole value is not.
      {(std::int64_t{1} << 32) + 5, 10, (std::int64_t{1} << 32) - 5, false},
      {(std::int64_t{3} << 32), 4294967295u, (std::int64_t{3} << 32) - 4294967295, false},
      {-1, 0, -1, false},
      {-1, 1, 0, true},
  };
  const kpl::AssertHandler previous = kpl::setAssertHandler(captureAssert);
  for (const MoveBackCase& c : cases) {
    // Cleared for each row, so a report is matched to the step that caused it.
    g_asserted.clear();
    kpl::Time time(c.start);
    time -= kpl::TimeCount(c.back);
    EXPECT_EQ(time.timeValue(), c.expected) << c.start << " -= " << c.back;
    const std::vector<std::string> expected =
        c.reported ? std::vector<std::string>{"(unsigned)m_property.dateTime >= ti.size()|time_kpl.cpp"}
                   : std::vector<std::string>{};
    EXPECT_EQ(g_asserted, expected) << c.start << " -= " << c.back;
  }
  // Reached even when a row fails, because the EXPECT checks above do not leave the test.
  kpl::setAssertHandler(previous);
}

std::int64_t fixedClock() { return 1370530731; }

TEST(Time, CurrentTimeComesFromTheInstalledClock) {
  // setClock returns the clock it replaces. The null here means none was installed, so no earlier
  // test may leave one behind.
  EXPECT_EQ(kpl::setClock(fixedClock), nullptr);
  EXPECT_EQ(kpl::getCurTime().timeValue(), 1370530731);
  // Null takes the fixed clock out again, and the readings below then come from the real time.
  EXPECT_EQ(kpl::setClock(nullptr), &fixedClock);

  // The precise wall clock: std::time may read a coarser one that lags it by a tick.
  auto wallSeconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // Reading the wall clock before and after leaves room for a second that turns in between.
  const std::int64_t before = wallSeconds();
  const std::int64_t now = kpl::getCurTime().timeValue();
  const std::int64_t after = wallSeconds();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

#ifdef _WIN32
// The system's interrupt-time count since start, which leaves out time asleep:
// on a machine that has not slept since it started, the same count.
double kernelUptime() {
  ULONGLONG hundredNanoseconds = 0;
  ::QueryUnbiasedInterruptTime(&hundredNanoseconds);
  // The count is in units of 100 nanoseconds, ten million to the second.
  return static_cast<double>(hundredNanoseconds) / 1e7;
}
#else
// The kernel's own count of seconds since start, sleep included.
double kernelUptime() {
  std::ifstream file("/proc/uptime");
  // Stays 0 if the file cannot be read, which the caller's ASSERT_GT then reports.
  double seconds = 0;
  file >> seconds;
  return seconds;
}
#endif

TEST(Uptime, AgreesWithTheKernelsCount) {
  const double kernel = kernelUptime();
  ASSERT_GT(kernel, 0.0) << "the system does not tell its uptime";
  const std::uint64_t seconds = kpl::getUptimeSeconds();
  const uintc ms = kpl::getTickCount();
  // One second of slack in both directions, since whole seconds drop the fraction and the readings
  // are taken one after the other.
  EXPECT_GE(static_cast<double>(seconds) + 1.0, kernel);
  EXPECT_LE(static_cast<double>(seconds), kernel + 1.0);
  // The tick count is the same clock in milliseconds, cut to 32 bits.
  EXPECT_NEAR(static_cast<double>(ms), std::fmod(kernel * 1000.0, 4294967296.0), 2000.0);
}

TEST(Uptime, TickCountAdvancesWithTime) {
  const uintc start = kpl::getTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Unsigned difference: right across the 2^32 wrap as well.
  const uintc elapsed = kpl::getTickCount() - start;
  EXPECT_GE(elapsed, 50u);
  // The wide upper bound allows for a busy machine, yet catches a count that went backwards, whose
  // unsigned difference would be close to 2^32.
  EXPECT_LT(elapsed, 60000u);
}

}  // namespace
