#pragma once
// Time values: kpl::Time is a calendar instant in seconds since 1970-01-01
// 00:00:00 UTC; kpl::TimeCount is a duration in whole seconds with unsigned
// 32-bit arithmetic (it wraps modulo 2^32). Calendar fields are always those of
// the machine's local time zone.
//
// Both types are used on one thread; they hold no locks.

#include <cstdint>
#include <ctime>

#include "kpl/object_kpl.h"
#include "kpl/string_kpl.h"
#include "kpl/types_kpl.h"

namespace kpl {

class TimeCount : public Object {
 public:
  TimeCount();
  explicit TimeCount(uintc seconds);
  TimeCount(const TimeCount& other) = default;
  TimeCount& operator=(const TimeCount& other) = default;

  uintc size() const { return m_property.seconds; }
  void setSize(uintc seconds) { m_property.seconds = seconds; }

  // Adds one second; returns the count before.
  TimeCount operator++(int);
  TimeCount& operator+=(const TimeCount& other);
  // a - b modulo 2^32: no clamping at zero.
  TimeCount operator-(const TimeCount& other) const;

  // Days, hours, minutes and seconds of the count; a null pointer skips its part.
  void split(uintc* days, uintc* hours, uintc* minutes, uintc* seconds) const;

  // The text the windows show, such as "1 days,2 hours,3 minutes,4 seconds";
  // parts that are zero are left out, and a zero count is "0 seconds".
  String toStr() const;

 private:
  struct Property {
    uintc seconds;
  };
  Property m_property;
};

class Time : public Object {
 public:
  Time();
  explicit Time(std::int64_t secondsSinceEpoch);
  Time(const Time& other) = default;
  Time& operator=(const Time& other) = default;

  std::int64_t timeValue() const { return m_property.dateTime; }

  // Moves the instant back by the count. Moving it back past the epoch is a
  // programming error: it is reported and the time becomes the epoch.
  Time& operator-=(const TimeCount& ti);
  // The duration from other to this time (low 32 bits); 0 when other is later.
  TimeCount operator-(const Time& other) const;

  // The local time formatted by a strftime pattern; empty when the time has no
  // local calendar form or the text would exceed 127 units.
  String format(const wchar* pattern) const;

 private:
  struct Property {
    std::int64_t dateTime;
  };
  Property m_property;
};

// Where "now" comes from: seconds since 1970 UTC. Tests and scenarios install
// their own clock; null restores the system clock. Returns the previous clock
// (null for the system clock).
using Clock = std::int64_t (*)();
Clock setClock(Clock clock);

// The current moment, from the installed clock.
Time getCurTime();
// The current moment formatted by pattern, as Time::format does.
String getCurTimeStr(const wchar* pattern);

// Whole seconds since the system started, time asleep included. A 64-bit count:
// it does not wrap the way a 32-bit millisecond tick count does after 49.7 days.
std::uint64_t getUptimeSeconds();
// The same clock in milliseconds, cut to 32 bits: it wraps after 49.7 days, so
// the time between two counts is their unsigned difference.
uintc getTickCount();

// Reads text by a pattern of literal characters and the conversions %Y %m %d %H
// %M %S (decimal numbers of any length) and %%. Only the six date and time
// fields are set; the rest of the record is 0. Parsing stops at the first
// mismatch, and at an unknown conversion, which is logged; fields not reached
// stay 0. Fields are not range-checked.
std::tm getTmFromStr(const wchar* text, const wchar* pattern);

// The instant of the local time that text names by pattern (see getTmFromStr);
// the C library decides whether daylight saving time applies. -1 when the
// fields name no instant from the epoch on.
Time getTimeFromStr(const String& text, const wchar* pattern);

}  // namespace kpl
