#pragma once
// SIGTERM, SIGINT and SIGHUP turned into a call from the event loop. The
// signal handler only writes a byte to a pipe (all a handler may safely do);
// a socket notifier on the other end runs the request from the loop. The
// newest instance hears the signals until it ends; then the one before hears
// them again. Signals already ignored at start (nohup) stay ignored.

#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <iterator>
#include <memory>

namespace ui::qt {

class TerminationSignals {
 public:
  // `onRequest` runs from the event loop when a signal has come (once for
  // signals that came together).
  explicit TerminationSignals(std::function<void()> onRequest);
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;
  // Puts back the dispositions found at construction.
  ~TerminationSignals();

 private:
  static constexpr int c_signals[] = {SIGTERM, SIGINT, SIGHUP};

  void drain();

  std::function<void()> m_onRequest;
  int m_readFd = -1;
  int m_writeFd = -1;
  int m_outerWriteFd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
  struct sigaction m_previous[std::size(c_signals)] = {};
  bool m_installed[std::size(c_signals)] = {};
};

}  // namespace ui::qt
