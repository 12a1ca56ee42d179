#pragma once
// Runs a test step in a forked child, for steps that change the process
// (resource limits, the user) or may hang.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kpl_test {

// The exit code body returns in a forked child; -1 when the child did not
// end by itself (a signal, or its alarm after alarmSeconds when not 0).
inline int exitCodeInChild(const std::function<int()>& body, unsigned alarmSeconds = 0) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::alarm(alarmSeconds);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// From now on files may not grow past bytes, and writing past that fails
// instead of ending the process: a full disk, for a child.
inline void limitFileSize(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace kpl_test
