#include "kpl/log_kpl.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace kpl {

namespace {
std::atomic<LogSink> g_sink{nullptr};
}

void writeLog(const char* pattern, ...) {
  LogSink sink = g_sink.load();
  if (sink == nullptr) return;
  va_list args;
  va_start(args, pattern);
  va_list measure;
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, pattern, measure);
  va_end(measure);
  if (needed >= 0) {
    std::vector<char> text(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, args);
    sink(text.data());
  }
  va_end(args);
}

LogSink setLogSink(LogSink sink) { return g_sink.exchange(sink); }

}  // namespace kpl
