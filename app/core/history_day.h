#pragma once
// One day of the history: the local date, the seconds worked and how often
// each way a rest can go happened that day.

#include <array>

#include "kpl/time_kpl.h"
#include "restcycle.h"

struct HistoryDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31

  bool operator==(const HistoryDate& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
  bool operator!=(const HistoryDate& other) const { return !(*this == other); }
  bool sameMonth(const HistoryDate& other) const { return year == other.year && month == other.month; }
};

// The local calendar date of an instant.
HistoryDate localDate(const kpl::Time& instant);
// The date `days` days later (earlier when negative), by the calendar alone.
HistoryDate addDays(const HistoryDate& date, int days);
// Whether the date names a real day of the calendar.
bool isRealDate(const HistoryDate& date);

constexpr int c_outcomeKinds = static_cast<int>(RestOutcome::c_naturalBreak) + 1;

struct HistoryDay {
  HistoryDate date;
  uintc workedSeconds = 0;
  std::array<uintc, c_outcomeKinds> outcomes{};

  uintc count(RestOutcome outcome) const { return outcomes[static_cast<int>(outcome)]; }
  void add(RestOutcome outcome) { ++outcomes[static_cast<int>(outcome)]; }
};
