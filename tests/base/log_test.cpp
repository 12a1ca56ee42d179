/*
 * Checks the way of a log line: the level filter, the tag that writeLog reads, the sink that
 * receives the line, and the text that StreamLogSink writes out. The first tests read lines back
 * through a LogCapture, while the format is checked on formatLogLine with fixed instants. The
 * StreamLogSink tests hand the sink the descriptor of a temporary file and then read that file.
 * Level, sink and time zone belong to the whole process, so a test that changes one must put it
 * back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "kpl/log_kpl.h"
#include "kpl/log_stream_kpl.h"
#include "support/environment.h"
#include "support/log_capture.h"
#include "support/time_zones.h"

namespace {

using kpl::LogLevel;
using kpl_test::LogCapture;

// Puts the log level back after a test that changes it.
class LogLevelGuard {
 public:
  LogLevelGuard() : m_saved(kpl::logLevel()) {}
  LogLevelGuard(const LogLevelGuard&) = delete;
  LogLevelGuard& operator=(const LogLevelGuard&) = delete;
  ~LogLevelGuard() { kpl::setLogLevel(m_saved); }

 private:
  const LogLevel m_saved;
};

void logAtEveryLevel() {
  kpl::logError("e %d", 1);
  kpl::logWarning("w %s", "two");
  kpl::logInfo("i %c", '3');
  kpl::logDebug("d %x", 4);
}

// The first two expectations hold only while no earlier test has left another level or sink
// behind.
TEST(Log, StartsAtInfoIntoStderrAndEachLevelKeepsTheMoreSevereLines) {
  EXPECT_EQ(kpl::logLevel(), LogLevel::info);
  {
    const LogCapture capture;
    EXPECT_EQ(capture.previous(), &kpl::stderrLogSink());
  }
  struct Case {
    LogLevel level;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {LogLevel::error, {"error: e 1"}},
      {LogLevel::warning, {"error: e 1", "warning: w two"}},
      {LogLevel::info, {"error: e 1", "warning: w two", "info: i 3"}},
      {LogLevel::debug, {"error: e 1", "warning: w two", "info: i 3", "debug: d 4"}},
  };
  const LogLevelGuard guard;
  for (const Case& c : cases) {
    kpl::setLogLevel(c.level);
    const LogCapture capture;
    logAtEveryLevel();
    EXPECT_EQ(capture.lines(), c.kept) << kpl::logLevelName(c.level);
  }
}

// A leading [ERR] gives error and [WAR] gives warning, and a format without either tag is logged
// as a warning. Only the tag goes: "[ERR][%s]: template %d" leaves "[ui::Dialog::create]: template
// 7".
TEST(Log, WriteLogTakesTheLevelFromItsTagAndDropsTheTag) {
  const LogCapture capture;
  kpl::writeLog("[ERR][%s]: template %d", "ui::Dialog::create", 7);
  kpl::writeLog("[WAR][%s]: ", "kpl::XmlElement::addChild");
  kpl::writeLog("[%s]: ", "kpl::ProfileFile::saveAs");
  kpl::writeLog("can not understand %%%c", 'y');
  kpl::writeLog("[ERR]");
  kpl::writeLog("%s", "[WAR] from an argument");  // formatted text is no tag
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 "error: [ui::Dialog::create]: template 7",
                                 "warning: [kpl::XmlElement::addChild]: ",
                                 "warning: [kpl::ProfileFile::saveAs]: ",
                                 "warning: can not understand %y",
                                 "error: ",
                                 "warning: [WAR] from an argument",
                             }));
}

TEST(Log, NoSinkDiscardsAndTheSinkBeforeComesBack) {
  LogCapture outer;
  // setLogSink returns the sink it replaces, or null when there was none, so the result can be
  // passed back later to restore it.
  kpl::LogSink* const previous = kpl::setLogSink(nullptr);
  EXPECT_EQ(previous, &outer);
  kpl::logError("lost");
  EXPECT_EQ(kpl::setLogSink(previous), nullptr);
  kpl::logError("kept");
  EXPECT_EQ(outer.lines(), std::vector<std::string>{"error: kept"});
}

struct LineCase {
  const char* zone;
  std::int64_t instantMilliseconds;
  LogLevel level;
  const char* text;
  const char* line;
};

class LogLineFormat : public ::testing::TestWithParam<LineCase> {
 protected:
  // TZ outlives the test, so it is set to UTC again and read anew; otherwise later stamps would
  // show the zone of the last case.
  void TearDown() override {
    kpl::test::setVariable("TZ", "UTC");
    kpl::test::readTimeZone();
  }
};

TEST_P(LogLineFormat, ShowsLocalTimeToTheMillisecondAndTheLevel) {
  const LineCase& c = GetParam();
  kpl::test::setVariable("TZ", c.zone);
  kpl::test::readTimeZone();
  EXPECT_EQ(kpl::formatLogLine(c.instantMilliseconds, c.level, c.text), c.line);
}

// Before 1970 the milliseconds still count forwards from the second. Windows'
// C library has no calendar before 1970, so the stamp there says so.
#ifdef _WIN32
constexpr const char* c_beforeEpochLine = "0000-00-00 00:00:00.999 warning: x\n";
#else
constexpr const char* c_beforeEpochLine = "1969-12-31 23:59:59.999 warning: x\n";
#endif

// 1797872584123 splits into second 1797872584, which is 17:03:04 UTC, and 123 ms; the instant
// ending in 005 needs the leading zeros. The text "%d stays" must come out unchanged, since it is
// not a format here.
INSTANTIATE_TEST_SUITE_P(
    Table, LogLineFormat,
    ::testing::Values(LineCase{"UTC", 1797872584123, LogLevel::info, "rest starts",
                               "2026-12-21 17:03:04.123 info: rest starts\n"},
                      LineCase{"UTC", 0, LogLevel::error, "", "1970-01-01 00:00:00.000 error: \n"},
                      LineCase{"UTC", 1797872584005, LogLevel::debug, "%d stays",
                               "2026-12-21 17:03:04.005 debug: %d stays\n"},
                      LineCase{"UTC", -1, LogLevel::warning, "x", c_beforeEpochLine},
                      // Local time: summer time in Berlin is two hours ahead, winter time one.
                      LineCase{kpl::test::c_zoneBerlin, 1782000000999, LogLevel::info, "s",
                               "2026-06-21 02:00:00.999 info: s\n"},
                      LineCase{kpl::test::c_zoneBerlin, 1797872584123, LogLevel::info, "w",
                               "2026-12-21 18:03:04.123 info: w\n"}));

// Reads what a sink wrote into an unnamed temporary file.
std::string contents(std::FILE* file) {
  std::string text;
  // Writes through the descriptor move the file offset that this stream shares, so without going
  // back to the start the read would begin at the end.
  std::rewind(file);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  return text;
}

TEST(StreamLogSink, LinesFromSeveralThreadsStayWhole) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  kpl::StreamLogSink sink(fileno(file));
  constexpr int c_threads = 8;
  constexpr int c_linesEach = 200;
  // Long lines of one letter per thread: a line cut by another thread's shows two letters.
  std::vector<std::thread> threads;
  for (int t = 0; t < c_threads; ++t) {
    // t is copied because the loop changes it while the threads run; the one sink is shared by
    // reference.
    threads.emplace_back([&sink, t] {
      const std::string text(3000, static_cast<char>('a' + t));
      for (int i = 0; i < c_linesEach; ++i) sink.write(LogLevel::info, text.c_str());
    });
  }
  for (std::thread& thread : threads) thread.join();

  const std::string written = contents(file);
  std::fclose(file);
  // The group takes one letter and \1{2999} demands the same letter 2999 times more, 3000 in all
  // as each thread writes.
  const std::regex shape(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} info: ([a-z])\1{2999})");
  std::map<char, int> linesByLetter;
  std::size_t start = 0;
  for (std::size_t end; (end = written.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = written.substr(start, end - start);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, shape)) << line.substr(0, 80);
    ++linesByLetter[match[1].str()[0]];
  }
  EXPECT_EQ(start, written.size());  // nothing after the last line end
  // The loop below sees only the letters that were found, so a thread whose lines are all lost
  // must be caught here.
  ASSERT_EQ(linesByLetter.size(), static_cast<std::size_t>(c_threads));
  for (const auto& [letter, count] : linesByLetter) EXPECT_EQ(count, c_linesEach) << letter;
}

TEST(StreamLogSink, StampsTheLineWithTheTimeOfTheCall) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  kpl::StreamLogSink sink(fileno(file));
  const std::time_t before = std::time(nullptr);
  sink.write(LogLevel::warning, "now");
  const std::time_t after = std::time(nullptr);
  const std::string written = contents(file);
  std::fclose(file);
  // The seconds of the stamp lie between the clock readings around the call.
  bool matched = false;
  // The clock may tick during the call, so each second from before to after is tried. The first 20
  // characters run up to the point after the seconds, as in "2026-12-21 17:03:04."; the three
  // millisecond digits cannot be foretold, and the last check starts behind them, at 23.
  for (std::time_t second = before; second <= after; ++second) {
    const std::string expected = kpl::formatLogLine(std::int64_t{second} * 1000, LogLevel::warning, "now");
    matched = matched || written.compare(0, 20, expected, 0, 20) == 0;
  }
  EXPECT_TRUE(matched) << written;
  EXPECT_EQ(written.substr(23), " warning: now\n");
}

}  // namespace
