/*
 * Checks the condition before the clock, so it is tested at least once, even with a limit of zero.
 */
#include "support/wait_until.h"

#include <thread>

namespace kpl::test {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace kpl::test
