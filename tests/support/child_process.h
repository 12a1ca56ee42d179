#pragma once
// Programs a test starts and stops by their PID, never by name.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kpl::test {

struct ChildOptions {
  // "NAME=value" entries laid over this process's environment.
  std::vector<std::string> env;
  // The child gets env alone, nothing of this process's environment.
  bool envAlone = false;
  // Where the child's output (stdout and stderr) goes; /dev/null when empty.
  std::string logPath;
};

class ChildProcess {
 public:
  // Starts argv[0] (searched on PATH) with its input from /dev/null; throws
  // std::runtime_error when it cannot be started.
  explicit ChildProcess(std::vector<std::string> argv, ChildOptions options = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Stops the child if it still runs.
  ~ChildProcess();

  pid_t pid() const { return m_pid; }
  // Reaps the child once it has ended.
  bool isRunning();
  // Sends signal and returns.
  void signal(int signal);
  // Sends signal and waits for the end; SIGKILL when grace has passed.
  void stop(int signal = SIGTERM, std::chrono::milliseconds grace = std::chrono::milliseconds(1000));
  // Waits for the end; the exit status, or -1 when a signal ended the child.
  int wait();

 private:
  void reaped(int status);

  pid_t m_pid = -1;
  int m_exitStatus = -1;
};

// The path of tool on PATH, or the empty string.
std::string findTool(const std::string& tool);

// Runs argv to its end, output discarded; its exit status, or -1 when it could
// not run or a signal ended it.
int runTool(const std::vector<std::string>& argv);

}  // namespace kpl::test
