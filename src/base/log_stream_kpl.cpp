#include "kpl/log_stream_kpl.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "os/descriptor.h"
#include "os/os_kpl.h"

namespace kpl {

namespace {

std::int64_t nowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string formatLogLine(std::int64_t instantMilliseconds, LogLevel level, const char* text) {
  // Floor division, so that an instant before 1970 keeps its milliseconds positive.
  std::int64_t seconds = instantMilliseconds / 1000;
  std::int64_t milliseconds = instantMilliseconds % 1000;
  if (milliseconds < 0) {
    milliseconds += 1000;
    --seconds;
  }
  std::tm fields{};
  char stamp[64] = "0000-00-00 00:00:00";  // an instant the calendar cannot show
  if (os::localTime(seconds, fields)) {
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
  }
  char head[96];
  std::snprintf(head, sizeof head, "%s.%03d %s: ", stamp, static_cast<int>(milliseconds),
                logLevelName(level));
  return std::string(head) + text + "\n";
}

void StreamLogSink::write(LogLevel level, const char* text) {
  const std::string line = formatLogLine(nowMilliseconds(), level, text);
  const std::lock_guard<std::mutex> lock(m_writing);
  os::writeAll(m_descriptor, line.data(), line.size());
}

StreamLogSink& stderrLogSink() {
  // Never destroyed: other threads and static destructors may log until the process ends.
  static StreamLogSink* const sink = new StreamLogSink(2);
  return *sink;
}

}  // namespace kpl
