/*
 * Carries a signal out of its handler into the event loop through a non-blocking pipe. The handler
 * finds the write end in a global, and the notifier on the read end calls drain(), which runs the
 * request. Each instance remembers the write end and the dispositions it replaced and puts them
 * back when it ends, so nested instances must end in reverse order.
 */
#include "termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace ui::qt {
namespace {

std::atomic<int> g_writeFd{-1};

extern "C" void onTerminationSignal(int signal) {
  // write() may change errno, and the interrupted code could be about to read it.
  const int savedErrno = errno;
  const int fd = g_writeFd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a request: dropping this byte loses nothing.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onRequest) : m_onRequest(std::move(onRequest)) {
  int fds[2];
  // Non-blocking at both ends: the handler cannot hang on a full pipe, and drain()'s loop ends
  // when the pipe is empty. Without a pipe no handler is installed.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  m_readFd = fds[0];
  m_writeFd = fds[1];
  m_outerWriteFd = g_writeFd.exchange(m_writeFd);
  m_notifier = std::make_unique<QSocketNotifier>(m_readFd, QSocketNotifier::Read);
  QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { drain(); });

  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls resume: the request is handled by the loop, not by them.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(c_signals); ++i) {
    if (sigaction(c_signals[i], nullptr, &m_previous[i]) != 0 || m_previous[i].sa_handler == SIG_IGN)
      continue;
    m_installed[i] = sigaction(c_signals[i], &action, nullptr) == 0;
  }
}

TerminationSignals::~TerminationSignals() {
  for (std::size_t i = 0; i < std::size(c_signals); ++i) {
    if (m_installed[i]) sigaction(c_signals[i], &m_previous[i], nullptr);
  }
  g_writeFd.store(m_outerWriteFd);
  // The notifier goes before the descriptor it watches is closed.
  m_notifier.reset();
  if (m_readFd >= 0) close(m_readFd);
  if (m_writeFd >= 0) close(m_writeFd);
}

void TerminationSignals::drain() {
  char bytes[64];
  bool requested = false;
  while (read(m_readFd, bytes, sizeof bytes) > 0) requested = true;
  // Signals that came together are one request.
  if (requested) m_onRequest();
}

}  // namespace ui::qt
