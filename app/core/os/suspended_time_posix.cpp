#include <time.h>

#include "os/suspended_time.h"

namespace {

std::int64_t milliseconds(clockid_t clock) {
  struct timespec now {};
  if (::clock_gettime(clock, &now) != 0) return -1;
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

std::uint64_t systemSuspendedMilliseconds() {
  // Read in this order, the difference cannot come out below the truth.
  const std::int64_t awake = milliseconds(CLOCK_MONOTONIC);
  const std::int64_t sinceBoot = milliseconds(CLOCK_BOOTTIME);
  if (awake < 0 || sinceBoot < awake) return 0;
  return static_cast<std::uint64_t>(sinceBoot - awake);
}
