#include <windows.h>

#include "os/suspended_time.h"

std::uint64_t systemSuspendedMilliseconds() {
  // The unbiased interrupt time (100 ns units) stops while the machine sleeps;
  // the tick count goes on. The tick count moves in steps of about 16 ms.
  ULONGLONG awake = 0;
  if (!::QueryUnbiasedInterruptTime(&awake)) return 0;
  const ULONGLONG sinceBoot = ::GetTickCount64();
  awake /= 10000;
  return sinceBoot > awake ? sinceBoot - awake : 0;
}
