/*
 * Keeps the due time of a timer while its delivery runs, so that code called from there can ask
 * for it. A nested Delivery changes nothing, and only the outer one ends the state.
 */
#include "ui/timer_phase.h"

namespace ui {

TimerPhase::Delivery::Delivery(TimerPhase& phase, uintc periodMs, Clock::time_point due)
    : m_phase(phase), m_outer(!phase.m_delivering) {
  if (!m_outer) return;
  m_phase.m_delivering = true;
  m_phase.m_periodMs = periodMs;
  m_phase.m_due = due;
}

TimerPhase::Delivery::~Delivery() {
  if (m_outer) m_phase.m_delivering = false;
}

std::optional<TimerPhase::Clock::time_point> TimerPhase::deliveredDue(uintc periodMs) const {
  // The due time is given only for the same period as the timer being delivered.
  if (!m_delivering || m_periodMs != periodMs) return std::nullopt;
  return m_due;
}

}  // namespace ui
