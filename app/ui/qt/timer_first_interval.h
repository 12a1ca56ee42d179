#pragma once
// The first interval of a Qt timer started now, keeping step with the tick of
// the same period being delivered (ui::TimerPhase).

#include "kpl/types_kpl.h"
#include "ui/timer_phase.h"

namespace ui::qt {

// The first interval in milliseconds of a timer of `periodMs` started now.
int firstInterval(const TimerPhase& phase, uintc periodMs);

}  // namespace ui::qt
