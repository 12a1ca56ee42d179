#pragma once
// The library's log: lines with a level go to one installed sink. The sink at
// start writes them to stderr (log_stream_kpl.h); the program may add others,
// tests install a capturing one.

#include "kpl/compiler_kpl.h"

namespace kpl {

// From the most to the least severe; a line is kept when it is at most as
// verbose as the current log level.
enum class LogLevel { error, warning, info, debug };

// Receives each kept line without a line end. Called from any thread, so a
// sink guards its own state; it must outlive its installation.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(LogLevel level, const char* text) = 0;
};

// Formats printf-style and hands the text to the sink at the line's level.
void logError(const char* pattern, ...) KPL_PRINTF_FORMAT(1, 2);
void logWarning(const char* pattern, ...) KPL_PRINTF_FORMAT(1, 2);
void logInfo(const char* pattern, ...) KPL_PRINTF_FORMAT(1, 2);
void logDebug(const char* pattern, ...) KPL_PRINTF_FORMAT(1, 2);

// The library's older entry point: a leading "[ERR]" or "[WAR]" tag gives the
// level and is dropped from the text; untagged lines are warnings, as every
// such call reports something that went wrong.
void writeLog(const char* pattern, ...) KPL_PRINTF_FORMAT(1, 2);

// Installs a sink (null: discard) and returns the previous one.
LogSink* setLogSink(LogSink* sink);

// The most verbose level kept; info at start.
void setLogLevel(LogLevel level);
LogLevel logLevel();

// The level's name as the log shows it: "error", "warning", "info", "debug".
const char* logLevelName(LogLevel level);

}  // namespace kpl
