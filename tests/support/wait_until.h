#pragma once
// Polling with a time limit, for tests that wait on other programs.

#include <chrono>
#include <functional>

namespace kpl::test {

// Polls every 20 ms; true as soon as condition holds, false after limit
// (generous by default: many tests may share a busy machine).
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

}  // namespace kpl::test
