#include "timer_first_interval.h"

namespace ui::qt {

int firstInterval(const TimerPhase& phase, uintc periodMs) {
  const int period = static_cast<int>(periodMs);
  const std::optional<TimerPhase::Clock::time_point> delivered = phase.deliveredDue(periodMs);
  if (!delivered) return period;
  // Qt's ticks are marked when they are handled, so the other's next tick
  // comes one period after that.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(TimerPhase::Clock::now() - *delivered).count();
  // Due a little after the other's next tick rather than before it, so that the older
  // window keeps ticking first.
  const int first = period - static_cast<int>(elapsed);
  return first >= 1 && first <= period ? first : period;
}

}  // namespace ui::qt
