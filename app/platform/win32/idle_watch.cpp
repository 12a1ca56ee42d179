#include "idle_watch.h"

#include <utility>

namespace platform::win32 {

namespace {

constexpr DWORD c_idlePollMs = 1000;

}  // namespace

IdleWatch::~IdleWatch() { KillTimer(m_window, c_timerId); }

void IdleWatch::watch(uintc thresholdMs, Report report) {
  m_report = std::move(report);
  m_thresholdMs = thresholdMs;
  if (!m_report) {
    KillTimer(m_window, c_timerId);
    m_idle = false;
    return;
  }
  // The owner drops a report still on its way when the watch is armed again.
  judge(true);
}

void IdleWatch::judge(bool afresh) {
  if (!m_report) return;
  LASTINPUTINFO info{};
  info.cbSize = sizeof(info);
  if (!GetLastInputInfo(&info)) {
    wakeAfter(c_idlePollMs);
    return;
  }
  // Both in the 32-bit tick count: the difference is right across its wrap.
  const DWORD now = GetTickCount();
  const DWORD idleMs = now - info.dwTime;
  if (m_idle && (info.dwTime != m_idleSince || idleMs < m_thresholdMs)) {
    // Input again, or a new threshold not yet reached: idle until then.
    const DWORD until = info.dwTime != m_idleSince ? info.dwTime : now;
    m_idle = false;
    m_report(ui::IdleReport{false, static_cast<std::uint64_t>(until - m_idleSince)});
  }
  if (m_idle) {
    if (afresh) m_report(ui::IdleReport{true, idleMs});
    wakeAfter(c_idlePollMs);
  } else if (idleMs >= m_thresholdMs) {
    m_idle = true;
    m_idleSince = info.dwTime;
    m_report(ui::IdleReport{true, idleMs});
    wakeAfter(c_idlePollMs);
  } else {
    wakeAfter(m_thresholdMs - idleMs);
  }
}

void IdleWatch::wakeAfter(DWORD ms) { SetTimer(m_window, c_timerId, ms, nullptr); }

}  // namespace platform::win32
