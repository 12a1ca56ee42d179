/*
 * Does the arithmetic on durations, kept as unsigned 32-bit seconds, and on instants, kept as
 * signed 64-bit seconds since the epoch. Duration sums and differences wrap, while an instant
 * stops at the epoch when a longer duration is taken from it. The current time comes from one
 * clock function shared by the whole process, which setClock replaces; with none set, the OS layer
 * answers.
 */
#include "kpl/time_kpl.h"

#include <atomic>

#include "kpl/assert_kpl.h"
#include "os/os_kpl.h"

namespace kpl {

namespace {

constexpr uintc c_secondsPerMinute = 60;
constexpr uintc c_secondsPerHour = 60 * c_secondsPerMinute;
constexpr uintc c_secondsPerDay = 24 * c_secondsPerHour;

std::atomic<Clock> g_clock{c_null};

}  // namespace

TimeCount::TimeCount() : m_property{0} {}

TimeCount::TimeCount(uintc seconds) : m_property{seconds} {}

TimeCount TimeCount::operator++(int) {
  const TimeCount before(*this);
  ++m_property.seconds;
  return before;
}

TimeCount& TimeCount::operator+=(const TimeCount& other) {
  m_property.seconds += other.m_property.seconds;
  return *this;
}

TimeCount TimeCount::operator-(const TimeCount& other) const {
  return TimeCount(m_property.seconds - other.m_property.seconds);
}

// Each part is what the larger units leave over, divided by its own unit: 93784 seconds give 1
// day, 2 hours, 3 minutes and 4 seconds. A null pointer skips that part.
void TimeCount::split(uintc* days, uintc* hours, uintc* minutes, uintc* seconds) const {
  const uintc s = m_property.seconds;
  if (days != c_null) *days = s / c_secondsPerDay;
  if (hours != c_null) *hours = s % c_secondsPerDay / c_secondsPerHour;
  if (minutes != c_null) *minutes = s % c_secondsPerHour / c_secondsPerMinute;
  if (seconds != c_null) *seconds = s % c_secondsPerMinute;
}

Time::Time() : m_property{0} {}

Time::Time(std::int64_t secondsSinceEpoch) : m_property{secondsSinceEpoch} {}

Time& Time::operator-=(const TimeCount& ti) {
  // The whole value decides: a time far from the epoch must not fail because
  // its low 32 bits happen to be small. A zero count never moves the time.
  const std::int64_t back = ti.size();
  if (back != 0 && m_property.dateTime < back) {
    reportAssert("(unsigned)m_property.dateTime >= ti.size()", __FILE__, __LINE__);
    m_property.dateTime = 0;
    return *this;
  }
  m_property.dateTime -= back;
  return *this;
}

TimeCount Time::operator-(const Time& other) const {
  if (m_property.dateTime < other.m_property.dateTime) return TimeCount();
  // Unsigned subtraction: the low 32 bits are the same, and no signed overflow.
  const std::uint64_t difference =
      static_cast<std::uint64_t>(m_property.dateTime) - static_cast<std::uint64_t>(other.m_property.dateTime);
  return TimeCount(static_cast<uintc>(difference));
}

// Returns the clock that was set before, so a caller can put it back; null brings back the OS
// time.
Clock setClock(Clock clock) { return g_clock.exchange(clock); }

Time getCurTime() {
  // Loaded once, so a setClock(c_null) on another thread cannot come between the test and the
  // call.
  const Clock clock = g_clock.load();
  return Time(clock != c_null ? clock() : os::currentTime());
}

std::uint64_t getUptimeSeconds() { return os::uptimeMilliseconds() / 1000; }

// Keeps the low 32 bits of the milliseconds, so the count starts again at 0 after about 49.7 days.
uintc getTickCount() { return static_cast<uintc>(os::uptimeMilliseconds()); }

}  // namespace kpl
