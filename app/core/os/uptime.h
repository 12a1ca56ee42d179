#pragma once
// Whole seconds since the system started, sleep included, from a source that
// tests can replace to fix the value. A 64-bit count, so it does not wrap the
// way a 32-bit millisecond tick counter does after 49.7 days.

#include <cstdint>

using UptimeSource = std::uint64_t (*)();

// The installed source's value (the system's, kpl::getUptimeSeconds, by default).
std::uint64_t uptimeSeconds();
// Installs a source (null: the system's) and returns the previous one (null for the system's).
UptimeSource setUptimeSource(UptimeSource source);
