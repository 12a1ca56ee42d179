/*
 * Routes the uptime query through a replaceable function pointer, where null selects the system's
 * own count.
 */
#include "os/uptime.h"

#include "kpl/time_kpl.h"
#include "kpl/types_kpl.h"

namespace {
UptimeSource g_source = c_null;
}

std::uint64_t uptimeSeconds() { return g_source != c_null ? g_source() : kpl::getUptimeSeconds(); }

UptimeSource setUptimeSource(UptimeSource source) {
  const UptimeSource previous = g_source;
  g_source = source;
  return previous;
}
