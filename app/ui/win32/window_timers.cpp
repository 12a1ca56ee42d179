#include "window_timers.h"

#include <optional>

namespace ui::win32 {

namespace {

// When the first tick of a timer of `periodMs` started `now` is due: a
// millisecond after the next tick still to come of the timer of that period
// being delivered, so that the older window keeps ticking first.
TimerClock::time_point firstDue(const TimerPhase& phase, uintc periodMs, TimerClock::time_point now) {
  const std::chrono::milliseconds period(periodMs);
  const std::optional<TimerClock::time_point> delivered = phase.deliveredDue(periodMs);
  if (!delivered) return now + period;
  TimerClock::time_point due = *delivered + period + std::chrono::milliseconds(1);
  while (due <= now) due += period;
  return due;
}

}  // namespace

void WindowTimers::start(HWND window, int id, uintc periodMs) {
  const TimerClock::time_point now = TimerClock::now();
  const TimerClock::time_point due = firstDue(m_phase, periodMs, now);
  m_timers[id] = Timer{periodMs, due};
  schedule(window, id, due, now);
}

void WindowTimers::stop(HWND window, int id) {
  if (m_timers.erase(id) != 0) KillTimer(window, static_cast<UINT_PTR>(id));
}

bool WindowTimers::tick(HWND window, int id, Tick& delivered) {
  const auto it = m_timers.find(id);
  if (it == m_timers.end()) return false;
  Timer& timer = it->second;
  delivered = Tick{timer.periodMs, timer.due};
  const TimerClock::time_point now = TimerClock::now();
  const std::chrono::milliseconds period(timer.periodMs);
  // Ticks missed while the thread was busy are dropped, as SetTimer does; the phase stays.
  do {
    timer.due += period;
  } while (timer.due <= now);
  schedule(window, id, timer.due, now);
  return true;
}

void WindowTimers::schedule(HWND window, int id, TimerClock::time_point due, TimerClock::time_point now) {
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
  SetTimer(window, static_cast<UINT_PTR>(id), static_cast<UINT>(wait > 0 ? wait : 1), nullptr);
}

}  // namespace ui::win32
