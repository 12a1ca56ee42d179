#pragma once
// A private D-Bus session bus (dbus-daemon) with nothing to activate: the
// test plays every other party on it. Started and stopped by its PID.

#include <string>

#include "support/child_process.h"

namespace kpl::test {

// Points this process at the bus through DBUS_SESSION_BUS_ADDRESS while it lives.
class SessionBus {
 public:
  explicit SessionBus(const std::string& folder);
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  ~SessionBus();

  const std::string& address() const { return m_address; }
  // Whether the daemon has said it listens (waits a few seconds for it).
  bool waitReady();

 private:
  std::string m_folder;
  std::string m_address;
  ChildProcess m_process;
};

}  // namespace kpl::test
