#pragma once
// The repeating timers of one window, on SetTimer but free of its drift: each
// tick is due one period after the one before (not after the moment it was
// handled), so sixty ticks of a second take a minute, however late each
// WM_TIMER arrives within the system's timer resolution.
//
// Timers of one period started from one another's tick keep step: the new
// timer's first tick falls due just after the other's next one, so both are
// handled in one wake-up (a lock screen opened by the main window's tick).

#include <windows.h>

#include <chrono>
#include <map>

#include "kpl/types_kpl.h"
#include "ui/timer_phase.h"

namespace ui::win32 {

using TimerClock = TimerPhase::Clock;

class WindowTimers {
 public:
  struct Tick {
    uintc periodMs;
    TimerClock::time_point due;
  };

  explicit WindowTimers(TimerPhase& phase) : m_phase(phase) {}

  void start(HWND window, int id, uintc periodMs);
  void stop(HWND window, int id);
  // A WM_TIMER of `id` arrived: the next one is scheduled; false for a timer
  // that is no longer running (a message left in the queue).
  bool tick(HWND window, int id, Tick& delivered);

 private:
  struct Timer {
    uintc periodMs;
    TimerClock::time_point due;
  };

  static void schedule(HWND window, int id, TimerClock::time_point due, TimerClock::time_point now);

  TimerPhase& m_phase;
  std::map<int, Timer> m_timers;
};

}  // namespace ui::win32
