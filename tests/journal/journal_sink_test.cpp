#include "journal_sink.h"

#include <gtest/gtest.h>
#include <syslog.h>

#include <utility>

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

}  // namespace
