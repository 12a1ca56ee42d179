#pragma once
// The systemd journal as a log sink: each line becomes one journal entry with
// its priority and the program's name as SYSLOG_IDENTIFIER.

#include "kpl/log_kpl.h"

// The syslog priority (the journal's PRIORITY field) of a log level.
int journalPriority(kpl::LogLevel level);

class JournalLogSink final : public kpl::LogSink {
 public:
  void write(kpl::LogLevel level, const char* text) override;
};
