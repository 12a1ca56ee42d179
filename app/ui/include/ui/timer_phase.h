#pragma once
// Windows' timers of one period that are started from one another's tick
// keep step with it: the new timer's first tick is put just after the other's
// next one, so that both are handled in one wake-up of the process (a lock
// screen opened by the main window's tick). This is the tick being delivered
// now, shared by every window of a back end; each back end turns it into the
// first interval its own timers take.

#include <chrono>
#include <optional>

#include "kpl/types_kpl.h"

namespace ui {

class TimerPhase {
 public:
  using Clock = std::chrono::steady_clock;

  // Marks a tick of `periodMs` that was due at `due` being delivered, while it
  // lives; a tick delivered inside another's delivery changes nothing.
  class Delivery {
   public:
    Delivery(TimerPhase& phase, uintc periodMs, Clock::time_point due);
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery();

   private:
    TimerPhase& m_phase;
    bool m_outer;
  };

  // When the tick being delivered now was due, if it has the same period;
  // nothing when no tick of that period is being delivered.
  std::optional<Clock::time_point> deliveredDue(uintc periodMs) const;

 private:
  bool m_delivering = false;
  uintc m_periodMs = 0;
  Clock::time_point m_due;
};

}  // namespace ui
