#pragma once
// Windows' timers of one period that are started from one another's tick
// keep step with it: the new timer's first interval is cut so that it falls
// due together with the other's next tick, and both are handled in one
// wake-up of the process (a lock screen opened by the main window's tick).

#include <chrono>

#include "kpl/types_kpl.h"

namespace ui::qt {

class TimerPhase {
 public:
  // Marks a tick of `periodMs` being delivered, for as long as it lives.
  class Delivery {
   public:
    Delivery(TimerPhase& phase, uintc periodMs);
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery();

   private:
    TimerPhase& m_phase;
    bool m_outer;
  };

  // The first interval in milliseconds of a timer of `periodMs` started now.
  int firstInterval(uintc periodMs) const;

 private:
  bool m_delivering = false;
  uintc m_periodMs = 0;
  std::chrono::steady_clock::time_point m_since;
};

}  // namespace ui::qt
