#pragma once
// Time since the system started, sleep included (CLOCK_BOOTTIME).

#include <cstdint>

#include "kpl/types_kpl.h"

namespace ui::x11 {

// Milliseconds, wrapping at 2^32 like every 32-bit tick count.
uintc bootTickCount();
std::uint64_t bootUptimeSeconds();

}  // namespace ui::x11
