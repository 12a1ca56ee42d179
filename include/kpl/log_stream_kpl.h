#pragma once
// The log sink for a stream such as stderr: each line starts with the local
// time to the millisecond and the level, "2026-12-21 17:03:04.123 info: text".

#include <cstdint>
#include <mutex>
#include <string>

#include "kpl/log_kpl.h"

namespace kpl {

// Writes each line to a file descriptor, which it neither opens nor closes.
// A line leaves in one write call and under a lock, so lines from several
// threads never mix, also where the reader (a pipe, the journal) cuts at writes.
class StreamLogSink final : public LogSink {
 public:
  explicit StreamLogSink(int descriptor) : m_descriptor(descriptor) {}
  void write(LogLevel level, const char* text) override;

 private:
  const int m_descriptor;
  std::mutex m_writing;
};

// The sink for stderr, installed at start.
StreamLogSink& stderrLogSink();

// One line as the stream sink writes it, line end included; instant in
// milliseconds since 1970-01-01 00:00:00 UTC, shown in local time.
std::string formatLogLine(std::int64_t instantMilliseconds, LogLevel level, const char* text);

}  // namespace kpl
