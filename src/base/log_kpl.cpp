#include "kpl/log_kpl.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kpl/log_stream_kpl.h"

namespace kpl {

namespace {

// Made on first use, so that a line logged while other files' statics are made still has its sink.
std::atomic<LogSink*>& installedSink() {
  static std::atomic<LogSink*> sink{&stderrLogSink()};
  return sink;
}

std::atomic<LogLevel> g_level{LogLevel::info};

bool isKept(LogLevel level) { return level <= g_level.load(std::memory_order_relaxed); }

// Formats only lines that are kept, so that a debug line costs one comparison otherwise.
void deliver(LogLevel level, std::size_t skip, const char* pattern, va_list args) {
  LogSink* sink = installedSink().load();
  if (sink == nullptr || !isKept(level)) return;
  va_list measure;
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, pattern, measure);
  va_end(measure);
  if (needed < 0) return;
  std::vector<char> text(static_cast<std::size_t>(needed) + 1);
  std::vsnprintf(text.data(), text.size(), pattern, args);
  sink->write(level, text.data() + std::min(skip, static_cast<std::size_t>(needed)));
}

struct LevelTag {
  const char* tag;
  LogLevel level;
};
constexpr LevelTag c_levelTags[] = {{"[ERR]", LogLevel::error}, {"[WAR]", LogLevel::warning}};

}  // namespace

#define KPL_DELIVER(level, skip)       \
  va_list args;                        \
  va_start(args, pattern);             \
  deliver(level, skip, pattern, args); \
  va_end(args)

void logError(const char* pattern, ...) { KPL_DELIVER(LogLevel::error, 0); }
void logWarning(const char* pattern, ...) { KPL_DELIVER(LogLevel::warning, 0); }
void logInfo(const char* pattern, ...) { KPL_DELIVER(LogLevel::info, 0); }
void logDebug(const char* pattern, ...) { KPL_DELIVER(LogLevel::debug, 0); }

void writeLog(const char* pattern, ...) {
  LogLevel level = LogLevel::warning;
  std::size_t skip = 0;
  // The tag is literal text at the pattern's start, so it is also the formatted text's start.
  for (const LevelTag& entry : c_levelTags) {
    const std::size_t length = std::strlen(entry.tag);
    if (std::strncmp(pattern, entry.tag, length) == 0) {
      level = entry.level;
      skip = length;
    }
  }
  KPL_DELIVER(level, skip);
}

#undef KPL_DELIVER

LogSink* setLogSink(LogSink* sink) { return installedSink().exchange(sink); }

void setLogLevel(LogLevel level) { g_level.store(level); }

LogLevel logLevel() { return g_level.load(); }

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::error:
      return "error";
    case LogLevel::warning:
      return "warning";
    case LogLevel::info:
      return "info";
    case LogLevel::debug:
      return "debug";
  }
  return "?";
}

}  // namespace kpl
