#include "journal_sink.h"

#include <syslog.h>

// Every entry would name this file and line as its source otherwise.
#define SD_JOURNAL_SUPPRESS_LOCATION
#include <systemd/sd-journal.h>

int journalPriority(kpl::LogLevel level) {
  switch (level) {
    case kpl::LogLevel::error:
      return LOG_ERR;
    case kpl::LogLevel::warning:
      return LOG_WARNING;
    case kpl::LogLevel::info:
      return LOG_INFO;
    case kpl::LogLevel::debug:
      return LOG_DEBUG;
  }
  return LOG_NOTICE;
}

void JournalLogSink::write(kpl::LogLevel level, const char* text) {
  // The journal keeps the entry's time itself; a datagram per entry, so threads do not mix.
  sd_journal_send("MESSAGE=%s", text, "PRIORITY=%d", journalPriority(level), "SYSLOG_IDENTIFIER=quillrest",
                  nullptr);
}
