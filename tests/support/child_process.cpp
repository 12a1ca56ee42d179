/*
 * Starts a program with posix_spawnp and follows it by its PID until it has been reaped. The
 * constructor builds the argument and environment arrays and redirects the standard streams;
 * isRunning, stop and wait then share m_pid and m_exitStatus. A positive m_pid means a child not
 * yet reaped, and reaching the end sets it to -1 while the status stays readable. runTool wraps
 * the whole cycle in one call.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "support/wait_until.h"

extern char** environ;

namespace kpl::test {

namespace {

// The pointers lead into texts itself, so texts must outlive the result and stay unchanged; the
// closing null marks the end for posix_spawnp.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// "TZ=UTC" gives "TZ"; an entry without '=' is returned whole.
std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// options.env, and unless it stands alone, every inherited entry it does not name.
std::vector<std::string> environmentFor(const ChildOptions& options) {
  std::vector<std::string> env = options.env;
  if (options.envAlone) return env;
  for (char** inherited = environ; *inherited != nullptr; ++inherited) {
    const std::string entry = *inherited;
    bool overridden = false;
    for (const std::string& own : options.env) overridden = overridden || nameOf(own) == nameOf(entry);
    if (!overridden) env.push_back(entry);
  }
  return env;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, ChildOptions options) {
  if (argv.empty()) throw std::invalid_argument("no program to start");
  std::vector<std::string> env = environmentFor(options);
  std::vector<char*> args = pointersTo(argv);
  std::vector<char*> envp = pointersTo(env);
  const std::string log = options.logPath.empty() ? "/dev/null" : options.logPath;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the opening of stdout, since it copies that descriptor; sharing one file offset,
  // the two streams do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int rc = posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // No destructor runs after a throwing constructor, and the spawn call returns its error code
    // instead of setting errno.
    m_pid = -1;
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
}

ChildProcess::~ChildProcess() { stop(); }

void ChildProcess::reaped(int status) {
  m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Once reaped, the PID may go to another process, so it must not be signalled again.
  m_pid = -1;
}

bool ChildProcess::isRunning() {
  if (m_pid <= 0) return false;
  int status = 0;
  if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
    reaped(status);
    return false;
  }
  return true;
}

void ChildProcess::signal(int signal) {
  if (m_pid > 0) kill(m_pid, signal);
}

void ChildProcess::stop(int signal, std::chrono::milliseconds grace) {
  if (!isRunning()) return;
  kill(m_pid, signal);
  // The polled condition also reaps the child, so a timely end needs no wait().
  if (!waitUntil([this] { return !isRunning(); }, grace)) {
    kill(m_pid, SIGKILL);
    wait();
  }
}

int ChildProcess::wait() {
  if (m_pid > 0) {
    int status = 0;
    pid_t ended = -1;
    do {
      ended = waitpid(m_pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended == m_pid) {
      reaped(status);
    } else {
      // No status can be had, for example because the child was already reaped elsewhere;
      // forgetting the PID keeps later calls from waiting again.
      m_pid = -1;
      m_exitStatus = -1;
    }
  }
  return m_exitStatus;
}

std::string findTool(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + tool;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

int runTool(const std::vector<std::string>& argv) {
  try {
    ChildProcess tool(argv);
    return tool.wait();
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace kpl::test
