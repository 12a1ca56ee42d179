#include <time.h>

#include "os/uptime.h"

std::uint64_t systemUptimeSeconds() {
  // CLOCK_BOOTTIME keeps counting while the machine is suspended, like the
  // time since boot should.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
  return static_cast<std::uint64_t>(now.tv_sec);
}
