#pragma once
// Helpers for the tests in with-sway.sh's session: the connection pumped until
// something holds, and the tools that act from outside (wtype, grim).

#include <poll.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "wayland_connection.h"

namespace wayland::test {

// Dispatches the connection until `condition` holds; false after `limit`.
inline bool pumpUntil(Connection& connection, const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end || !connection.dispatch()) return false;
    pollfd readable{connection.fd(), POLLIN, 0};
    poll(&readable, 1, 20);
  }
  return true;
}

// Runs a tool of the session to its end while the connection keeps being served.
inline int runServed(Connection& connection, std::vector<std::string> argv) {
  kpl::test::ChildProcess tool(std::move(argv));
  pumpUntil(connection, [&tool] { return !tool.isRunning(); });
  return tool.wait();
}

}  // namespace wayland::test
