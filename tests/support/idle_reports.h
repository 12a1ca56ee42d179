#pragma once
// The reports of a desktop's idle watch under test, taken one at a time, and
// checked against the time of the test's last input.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "ui/desktop_services.h"

namespace kpl::test {

class IdleReports {
 public:
  // Runs the event loop until the condition holds or the limit has passed.
  using Pump = std::function<bool(const std::function<bool()>& condition, std::chrono::milliseconds limit)>;

  explicit IdleReports(Pump pump) : m_pump(std::move(pump)) {}

  ui::IdleHandler handler() {
    return [this](const ui::IdleReport& report) { m_reports.push_back(report); };
  }
  // The test made input just now: the time without input starts from 0.
  void inputMade() { m_lastInput = std::chrono::steady_clock::now(); }
  bool none() const { return m_reports.empty(); }

  // The next report says idle for at least the threshold, and came no earlier.
  ::testing::AssertionResult nextIsIdle(uintc thresholdMs) {
    const ui::IdleReport* report = next();
    if (report == nullptr) return ::testing::AssertionFailure() << "no report";
    const long quietMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_lastInput)
            .count());
    if (!report->idle) return ::testing::AssertionFailure() << "back instead of idle";
    if (report->idleMs < thresholdMs)
      return ::testing::AssertionFailure() << "idle for only " << report->idleMs;
    // The counter may have started a little before the input call returned
    // (and a tick count moves in steps), never after it.
    if (quietMs + 50 < static_cast<long>(thresholdMs)) {
      return ::testing::AssertionFailure() << "idle told after " << quietMs << " ms without input";
    }
    return ::testing::AssertionSuccess();
  }

  // The next report says back after at least `idleMs` without input.
  ::testing::AssertionResult nextIsBack(uintc idleMs) {
    const ui::IdleReport* report = next();
    if (report == nullptr) return ::testing::AssertionFailure() << "no report";
    if (report->idle) return ::testing::AssertionFailure() << "idle instead of back";
    if (report->idleMs < idleMs) return ::testing::AssertionFailure() << "back after only " << report->idleMs;
    return ::testing::AssertionSuccess();
  }

  // Gives the watch `time` and checks that it said nothing new.
  bool staysQuiet(std::chrono::milliseconds time) {
    m_pump([] { return false; }, time);
    return m_reports.size() == m_seen;
  }

 private:
  const ui::IdleReport* next() {
    const std::size_t seen = m_seen;
    if (!m_pump([&] { return m_reports.size() > seen; }, std::chrono::milliseconds(15000))) return nullptr;
    m_seen = seen + 1;
    return &m_reports[seen];
  }

  Pump m_pump;
  std::vector<ui::IdleReport> m_reports;
  std::size_t m_seen = 0;
  std::chrono::steady_clock::time_point m_lastInput = std::chrono::steady_clock::now();
};

}  // namespace kpl::test
