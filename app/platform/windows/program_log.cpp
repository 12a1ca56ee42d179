#include "program_log.h"

#include <windows.h>

#include <chrono>
#include <string>

#include "kpl/log_stream_kpl.h"
#include "kpl/string_kpl.h"

namespace {

// A program of the windows subsystem has a standard error only when its starter handed one over.
bool hasStandardError() {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

class WindowsLogSink final : public kpl::LogSink {
 public:
  explicit WindowsLogSink(bool toStderr) : m_toStderr(toStderr) {}
  void write(kpl::LogLevel level, const char* text) override {
    if (m_toStderr) kpl::stderrLogSink().write(level, text);
    using namespace std::chrono;
    const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::string line = kpl::formatLogLine(now, level, text);
    // The debugger's output is UTF-16 text; each call is one line of its own.
    const kpl::String wide = kpl::StringC::utf8ToWStr(line.c_str(), static_cast<uintc>(line.size()));
    OutputDebugStringW(reinterpret_cast<const wchar_t*>(wide.data()));
  }

 private:
  const bool m_toStderr;
};

}  // namespace

void startProgramLog(kpl::LogLevel level) {
  kpl::setLogLevel(level);
  // Never destroyed: other threads and static destructors may log until the process ends.
  static WindowsLogSink* const sink = new WindowsLogSink(hasStandardError());
  kpl::setLogSink(sink);
}
