/*
 * Does the calendar arithmetic of the history by turning dates into day numbers and back. addDays
 * makes the round trip with an offset, and isRealDate uses the same trip with an offset of zero as
 * its test.
 */
#include "history_day.h"

#include <cstdint>
#include <ctime>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // The year is counted from March, so a leap day comes last and does not shift the months after
  // it.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives era 4 and doe 135080: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

HistoryDate civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return HistoryDate{static_cast<int>(y), m, d};
}

}  // namespace

HistoryDate localDate(const kpl::Time& instant) {
  // The library's own local-time conversion, which every other date of the program goes through.
  constexpr const kpl::wchar* c_pattern = u"%Y-%m-%d";
  const kpl::String text = instant.format(c_pattern);
  // A text of another length yields the all-zero date, which isRealDate rejects.
  if (text.length() != 10) return HistoryDate{};
  const std::tm fields = kpl::getTmFromStr(text.data(), c_pattern);
  return HistoryDate{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday};
}

HistoryDate addDays(const HistoryDate& date, int days) {
  return civilFromDays(daysFromCivil(date.year, date.month, date.day) + days);
}

bool isRealDate(const HistoryDate& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return false;
  // A day past the month's end comes back changed: 2027-02-30 returns as 2027-03-02 and so is not
  // equal.
  return addDays(date, 0) == date;
}
