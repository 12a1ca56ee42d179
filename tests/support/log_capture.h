#pragma once
// Collects the log lines written while it lives, each as "level: text", and
// then puts back the sink it replaced.

#include <string>
#include <vector>

#include "kpl/log_kpl.h"

namespace kpl_test {

class LogCapture final : public kpl::LogSink {
 public:
  LogCapture() : m_previous(kpl::setLogSink(this)) {}
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() override { kpl::setLogSink(m_previous); }

  void write(kpl::LogLevel level, const char* text) override {
    m_lines.push_back(std::string(kpl::logLevelName(level)) + ": " + text);
  }
  const std::vector<std::string>& lines() const { return m_lines; }
  kpl::LogSink* previous() const { return m_previous; }

 private:
  kpl::LogSink* const m_previous;
  std::vector<std::string> m_lines;
};

}  // namespace kpl_test
