/*
 * Checks that journalPriority gives each listed log level its syslog priority, and that
 * logLevelFromArguments picks debug only for an exact --verbose after the program name.
 */
#include "program_log.h"

#include <gtest/gtest.h>
#include <syslog.h>

#include <vector>

#include "journal_sink.h"

namespace {

using kpl::LogLevel;

TEST(JournalSink, EachLevelHasItsSyslogPriority) {
  const std::pair<LogLevel, int> cases[] = {
      {LogLevel::error, LOG_ERR},
      {LogLevel::warning, LOG_WARNING},
      {LogLevel::info, LOG_INFO},
      {LogLevel::debug, LOG_DEBUG},
  };
  for (const auto& [level, priority] : cases)
    EXPECT_EQ(journalPriority(level), priority) << kpl::logLevelName(level);
}

TEST(ProgramLog, VerboseAnywhereAfterTheProgramNameMeansDebug) {
  struct Case {
    std::vector<const char*> arguments;
    LogLevel level;
  };
  // Near misses such as --verbose=1 or another letter case stay at info, so the match must cover
  // the whole argument.
  const Case cases[] = {
      {{"quillrest"}, LogLevel::info},
      {{"quillrest", "--verbose"}, LogLevel::debug},
      {{"quillrest", "-platform", "xcb", "--verbose"}, LogLevel::debug},
      {{"--verbose"}, LogLevel::info},  // the program's own name
      {{"quillrest", "--verbose=1"}, LogLevel::info},
      {{"quillrest", "-verbose"}, LogLevel::info},
      {{"quillrest", "--Verbose"}, LogLevel::info},
  };
  for (const Case& c : cases) {
    // The vectors hold no closing null as a real argv does, so the count alone bounds the array.
    EXPECT_EQ(logLevelFromArguments(static_cast<int>(c.arguments.size()), c.arguments.data()), c.level)
        << c.arguments.back();
  }
}

}  // namespace
