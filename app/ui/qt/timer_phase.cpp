#include "timer_phase.h"

namespace ui::qt {

TimerPhase::Delivery::Delivery(TimerPhase& phase, uintc periodMs)
    : m_phase(phase), m_outer(!phase.m_delivering) {
  if (!m_outer) return;
  m_phase.m_delivering = true;
  m_phase.m_periodMs = periodMs;
  m_phase.m_since = std::chrono::steady_clock::now();
}

TimerPhase::Delivery::~Delivery() {
  if (m_outer) m_phase.m_delivering = false;
}

int TimerPhase::firstInterval(uintc periodMs) const {
  const int period = static_cast<int>(periodMs);
  if (!m_delivering || m_periodMs != periodMs) return period;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_since)
          .count();
  // Due a little after the other's next tick rather than before it, so that the older
  // window keeps ticking first.
  const int first = period - static_cast<int>(elapsed);
  return first >= 1 && first <= period ? first : period;
}

}  // namespace ui::qt
