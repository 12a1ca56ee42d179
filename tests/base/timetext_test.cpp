/*
 * Checks how kpl turns an instant into calendar text and back. Three tables drive parameterised
 * tests for formatting, for parsing into broken-down fields and for the round trip; two plain
 * tests cover text before the epoch and the installed clock. Local time depends on the TZ
 * variable, so a test that converts to or from an instant holds a ScopedZone while it does so. The
 * parse table needs no zone because it stops at the std::tm fields, and it compares the captured
 * log as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "kpl/time_kpl.h"
#include "support/environment.h"
#include "support/log_capture.h"
#include "support/time_zones.h"

namespace {

// The text goes through UTF-8 so that GoogleTest can compare and print it as std::string. The
// named local keeps the bytes alive while they are copied by length, not up to a zero.
std::string utf8(const kpl::String& text) {
  const kpl::String bytes = kpl::StringC::wstrToUtf8(text);
  return std::string(bytes.narrowData(), bytes.length());
}

kpl::String wide(const char* utf8Text) { return kpl::StringC::utf8ToWStr(utf8Text); }

const kpl::wchar* const c_stamp = u"%Y-%m-%d %H-%M-%S";

using kpl::test::c_zoneBerlin;
using kpl::test::c_zoneShanghai;

// Puts the process in a time zone for one test and restores the one before.
class ScopedZone {
 public:
  // The setting lasts as long as the member m_env, so the object has to be a named local that
  // outlives the conversions under test.
  explicit ScopedZone(const char* zone) { m_env.set("TZ", zone); }

 private:
  kpl::test::ScopedEnv m_env;
};

struct FormatCase {
  const char* zone;
  std::int64_t time;
  std::string pattern;  // UTF-8, so the table can hold any text
  std::string expected;
};

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
  return out << c.zone << " " << c.time << " \"" << c.pattern << "\"";
}

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, WritesLocalTimeOrNothing) {
  const FormatCase& c = GetParam();
  ScopedZone zone(c.zone);
  EXPECT_EQ(utf8(kpl::Time(c.time).format(wide(c.pattern.c_str()).data())), c.expected);
}

const std::string c_face = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units, one code point

// Results longer than 127 UTF-16 units come back empty, not cut short. The limit applies to the
// output: 31 times "%Y" gives 124 units and "abc" makes 127, while 32 times gives 128. It counts
// units and not characters, so 63 faces and one letter fill it. The Shanghai rows lie 8 hours
// ahead of UTC: 1370523531 - 6 * 3600 is 14-58-51 there on 6 June.
INSTANTIATE_TEST_SUITE_P(
    Table, Format,
    ::testing::Values(FormatCase{"UTC", 0, "%Y-%m-%d %H-%M-%S", "1970-01-01 00-00-00"},
                      FormatCase{c_zoneShanghai, 0, "%Y-%m-%d %H-%M-%S", "1970-01-01 08-00-00"},
                      FormatCase{"UTC", 1370530731, "%Y-%m-%d %H-%M-%S", "2013-06-06 14-58-51"},
                      FormatCase{c_zoneShanghai, 1370523531 - 6 * 3600, "%Y-%m-%d.xml", "2013-06-06.xml"},
                      FormatCase{c_zoneShanghai, 1370523531, "%Y年%m月%d日 %%", "2013年06月06日 %"},
                      FormatCase{"UTC", 0, c_face + "%Y", c_face + "1970"},
                      // 127 units fit, 128 do not, however they are made.
                      FormatCase{"UTC", 0, repeat("a", 127), repeat("a", 127)},
                      FormatCase{"UTC", 0, repeat("a", 128), ""},
                      FormatCase{"UTC", 0, repeat("%Y", 31) + "abc", repeat("1970", 31) + "abc"},
                      FormatCase{"UTC", 0, repeat("%Y", 32), ""},
                      FormatCase{"UTC", 0, repeat(c_face, 63) + "a", repeat(c_face, 63) + "a"},
                      FormatCase{"UTC", 0, repeat(c_face, 64), ""},
                      // No local calendar form.
                      FormatCase{"UTC", std::numeric_limits<std::int64_t>::max(), "%Y", ""},
                      FormatCase{"UTC", -1, "%Y", ""}));

struct ParseCase {
  const char16_t* text;
  const char16_t* pattern;
  // The order follows std::tm and so do the values: mon counts from 0 and year from 1900, so June
  // 2013 is 5 and 113.
  int sec, min, hour, mday, mon, year;
  bool logged;
  char unknown;  // the conversion character the log names
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
  return out << "\"" << utf8(c.text) << "\" by \"" << utf8(c.pattern) << "\"";
}

class ParseFields : public ::testing::TestWithParam<ParseCase> {
 protected:
  // A fixture is built anew for each row before its body runs, so the log holds just what this
  // row's parse wrote.
  kpl_test::LogCapture m_log;
};

TEST_P(ParseFields, FillsTheFieldsReachedBeforeTheFirstMismatch) {
  const ParseCase& c = GetParam();
  const std::tm fields = kpl::getTmFromStr(c.text, c.pattern);
  EXPECT_EQ(fields.tm_sec, c.sec);
  EXPECT_EQ(fields.tm_min, c.min);
  EXPECT_EQ(fields.tm_hour, c.hour);
  EXPECT_EQ(fields.tm_mday, c.mday);
  EXPECT_EQ(fields.tm_mon, c.mon);
  EXPECT_EQ(fields.tm_year, c.year);
  // No conversion in the table fills these, and tm_isdst stays 0 even for summer dates.
  EXPECT_EQ(fields.tm_wday, 0);
  EXPECT_EQ(fields.tm_yday, 0);
  EXPECT_EQ(fields.tm_isdst, 0);
  // An unknown conversion logs two entries, an error with the function and a warning with the
  // character. A mismatch or a text that ends early logs nothing.
  const std::vector<std::string> expected =
      c.logged ? std::vector<std::string>{"error: [kpl::getTmFromStr]: ",
                                          std::string("warning: can not understand %") +
                                              (c.unknown != 0 ? std::string(1, c.unknown) : "")}
               : std::vector<std::string>{};
  EXPECT_EQ(m_log.lines(), expected);
}

// Parsing stops at the first mismatch and leaves later fields at 0. "2013/06/06" sets the year,
// fails on "/" and keeps mon 0, whereas "%m" reading "0" gives -1. A number without digits counts
// as 0, so an empty text still yields year 0 - 1900 = -1900. Overflow wraps: 99999999999 less 23
// times 4294967296 is 1215752191.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseFields,
    ::testing::Values(ParseCase{u"2013-06-06 14-58-51", c_stamp, 51, 58, 14, 6, 5, 113, false, 0},
                      ParseCase{u"2013-6-6 4-5-6", c_stamp, 6, 5, 4, 6, 5, 113, false, 0},
                      ParseCase{u"2013/06/06 14-58-51", c_stamp, 0, 0, 0, 0, 0, 113, false, 0},
                      ParseCase{u"2013-06-06 14-58-51 and more", c_stamp, 51, 58, 14, 6, 5, 113, false, 0},
                      ParseCase{u"2013-06-06", u"%Y-%m-%y", 0, 0, 0, 0, 5, 113, true, 'y'},
                      ParseCase{u"5", u"%d%", 0, 0, 0, 5, 0, 0, true, '\0'},  // a lone "%" ends the pattern
                      ParseCase{u"", c_stamp, 0, 0, 0, 0, 0, -1900, false, 0},
                      ParseCase{u"-06", u"%Y-%m", 0, 0, 0, 0, 5, -1900, false,
                                0},  // no digits: 0, nothing consumed
                      ParseCase{u"7%8", u"%d%%%H", 0, 0, 8, 7, 0, 0, false, 0},
                      ParseCase{u"7x8", u"%d%%%H", 0, 0, 0, 7, 0, 0, false, 0},
                      ParseCase{u"0", u"%m", 0, 0, 0, 0, -1, 0, false, 0},
                      // Numbers of any length wrap as unsigned 32-bit arithmetic does.
                      ParseCase{u"4294967295", u"%S", -1, 0, 0, 0, 0, 0, false, 0},
                      ParseCase{u"4294967296", u"%S", 0, 0, 0, 0, 0, 0, false, 0},
                      ParseCase{u"99999999999", u"%d", 0, 0, 0, 1215752191, 0, 0, false, 0},
                      ParseCase{u"1900", u"%Y", 0, 0, 0, 0, 0, 0, false, 0},
                      ParseCase{u"2147483648", u"%Y", 0, 0, 0, 0, 0, 2147481748, false, 0},
                      ParseCase{u"1000", u"%Y", 0, 0, 0, 0, 0, -900, false, 0}));

struct RoundTripCase {
  const char* zone;
  std::int64_t time;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) { return out << c.zone << " " << c.time; }

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Reading back has to find out summer time by itself, as the parsed fields carry tm_isdst 0.
// Berlin's 14-58-51 in June is 1370523531; taken as standard time it would be 1370527131, one hour
// late. The January row covers the other half of the year.
TEST_P(RoundTrip, FormattedTimeReadsBackAsTheSameInstant) {
  const RoundTripCase& c = GetParam();
  ScopedZone zone(c.zone);
  const kpl::String text = kpl::Time(c.time).format(c_stamp);
  EXPECT_EQ(utf8(text), c.text);
  EXPECT_EQ(kpl::getTimeFromStr(text, c_stamp).timeValue(), c.time);
  EXPECT_EQ(kpl::getTimeFromStr(kpl::String(c.text), c_stamp).timeValue(), c.time) << "narrow text";
}

INSTANTIATE_TEST_SUITE_P(Table, RoundTrip,
                         ::testing::Values(RoundTripCase{c_zoneBerlin, 1370523531, "2013-06-06 14-58-51"},
                                           RoundTripCase{c_zoneBerlin, 1358242200, "2013-01-15 10-30-00"},
                                           RoundTripCase{"UTC", 1370530731, "2013-06-06 14-58-51"},
                                           RoundTripCase{c_zoneShanghai, 1370530731, "2013-06-06 22-58-51"},
                                           RoundTripCase{"UTC", 0, "1970-01-01 00-00-00"}));

TEST(TimeFromText, TextBeforeTheEpochGivesMinusOne) {
  ScopedZone zone(c_zoneShanghai);
  EXPECT_EQ(kpl::getTimeFromStr(kpl::String(), c_stamp).timeValue(), -1);
  // This text lies two seconds before the epoch, at -2. Expecting -1 shows that the result is a
  // fixed failure value and not the computed time.
  EXPECT_EQ(kpl::getTimeFromStr(kpl::String(u"1970-01-01 07-59-58"), c_stamp).timeValue(), -1);
  EXPECT_EQ(kpl::getTimeFromStr(kpl::String(u"1970-01-01 08-00-01"), c_stamp).timeValue(), 1);
}

std::int64_t fixedClock() { return 1370523531; }

TEST(CurrentTimeText, FormatsTheInstalledClocksTime) {
  ScopedZone zone(c_zoneShanghai);
  // setClock returns the clock it replaces, which must go back at the end or later tests would see
  // the fixed time. The checks in between are EXPECTs, so a failed one still reaches the restoring
  // call.
  const kpl::Clock previous = kpl::setClock(fixedClock);
  EXPECT_EQ(utf8(kpl::getCurTimeStr(u"%Y-%m-%d.xml")), "2013-06-06.xml");
  EXPECT_EQ(utf8(kpl::getCurTimeStr(c_stamp)), "2013-06-06 20-58-51");
  kpl::setClock(previous);
}

}  // namespace
