/*
 * Reads the kernel's boot clock and reduces it to wrapping milliseconds or whole seconds.
 */
#include "ui/x11/boot_clock.h"

#include <time.h>

namespace ui::x11 {

namespace {

timespec bootTime() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now;
}

}  // namespace

uintc bootTickCount() {
  const timespec now = bootTime();
  const std::uint64_t ms = std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec) / 1000000;
  // The cast keeps the low 32 bits: 4294967296 ms reads as 0.
  return static_cast<uintc>(ms);
}

std::uint64_t bootUptimeSeconds() { return std::uint64_t(bootTime().tv_sec); }

}  // namespace ui::x11
