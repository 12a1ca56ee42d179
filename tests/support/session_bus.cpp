/*
 * Runs a private dbus-daemon from a configuration file written into the test's folder. The daemon
 * prints its address to stdout, which ChildProcess sends to a log file, and waitReady polls that
 * file. DBUS_SESSION_BUS_ADDRESS is set once the process has been started and removed after it has
 * been stopped.
 */
#include "support/session_bus.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/wait_until.h"

namespace kpl::test {
namespace {

// The session bus's rules, without its service directories.
std::string writeConfig(const std::string& folder, const std::string& address) {
  const std::string path = folder + "/bus.conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the daemon is started with it.
  std::ofstream(path) << "<busconfig><type>session</type><listen>" << address
                      << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                         "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                         "<allow own=\"*\"/></policy></busconfig>\n";
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ChildOptions busOptions(const std::string& folder) {
  ChildOptions options;
  options.logPath = folder + "/dbus-daemon.log";
  return options;
}

}  // namespace

SessionBus::SessionBus(const std::string& folder)
    : m_folder(folder),
      m_address("unix:path=" + folder + "/bus"),
      m_process(
          {"dbus-daemon", "--nofork", "--print-address=1", "--config-file=" + writeConfig(folder, m_address)},
          busOptions(folder)) {
  setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
}

SessionBus::~SessionBus() {
  m_process.stop();
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool SessionBus::waitReady() {
  // It prints its address once it listens.
  const std::string log = m_folder + "/dbus-daemon.log";
  // A daemon that exits early ends the poll too, hence the final isRunning check.
  return waitUntil(
             [&] { return !m_process.isRunning() || readFile(log).find("unix:") != std::string::npos; }) &&
         m_process.isRunning();
}

}  // namespace kpl::test
