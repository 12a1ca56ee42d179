#pragma once
// How long the system has been suspended since it started: the boot-time clock,
// which goes on while the machine sleeps, less the monotonic clock, which
// stops. The difference grows only across a suspend (or hibernation).

#include <cstdint>

// Milliseconds; 0 where the system does not tell.
std::uint64_t systemSuspendedMilliseconds();
