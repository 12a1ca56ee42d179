#include "suspend_watch.h"

#include "os/suspended_time.h"

SuspendWatch::SuspendWatch(Source source)
    : m_source(source ? std::move(source) : Source(systemSuspendedMilliseconds)), m_lastMs(m_source()) {}

kpl::TimeCount SuspendWatch::take() {
  const std::uint64_t now = m_source();
  // The two clocks tick in steps of their own: a difference may shrink by a step.
  if (now <= m_lastMs) return kpl::TimeCount(0);
  const std::uint64_t seconds = (now - m_lastMs) / 1000;
  // What is left below a second counts with the next suspend.
  m_lastMs += seconds * 1000;
  return kpl::TimeCount(static_cast<uintc>(seconds));
}
