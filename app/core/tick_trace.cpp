/*
 * Prints the wall-clock time to stderr on each call, if an environment variable switched that on
 * by the first call.
 */
#include "tick_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void traceTick() {
  static const bool c_tracing = [] {
    const char* value = std::getenv("QUILLREST_TRACE_TICKS");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  if (!c_tracing) return;
  const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  // Zero padding keeps the fraction right: 5000042 microseconds print as 5.000042, not 5.42.
  std::fprintf(stderr, "quillrest: tick %lld.%06lld\n", micros / 1000000, micros % 1000000);
}
