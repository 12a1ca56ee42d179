#pragma once
// The history: per local day the seconds worked and how each rest went, kept
// in one file per month in the profile directory. Work seconds are counted in
// memory and written with the next outcome, at exit (save) and once
// c_saveEverySeconds of them are waiting, never once a second. Without a profile
// directory nothing is read or written and the history lives for the run only.
//
// A damaged month file reads as an empty month, is reported once in the log
// and is moved aside to "<file>.damaged" before the month is written again.

#include <cstdint>
#include <map>
#include <vector>

#include "history_day.h"
#include "history_file.h"
#include "kpl/string_kpl.h"

class HistoryStore {
 public:
  static constexpr uintc c_saveEverySeconds = 300;

  // profileDirectory ends in the separator; empty: nothing on disk.
  explicit HistoryStore(const kpl::String& profileDirectory);
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // One worked second on the day of `now`.
  void countWorkedSecond(const kpl::Time& now);
  // A rest went (or was put off) this way on the day of `now`; written at once.
  void recordOutcome(RestOutcome outcome, const kpl::Time& now);
  // Writes what is not on disk yet.
  void save();

  // The `count` days up to and including the day of `now`, oldest first; a
  // day without records has zeros.
  std::vector<HistoryDay> lastDays(const kpl::Time& now, int count);
  // The damaged files met among the months read so far, as they were named when read.
  std::vector<kpl::String> damagedFiles() const;

 private:
  struct Month {
    std::vector<HistoryDay> days;
    MonthFileState state = MonthFileState::c_missing;
    bool setAside = false;  // a damaged file has been moved out of the way
    bool dirty = false;
  };

  static int monthKey(const HistoryDate& date) { return date.year * 12 + date.month - 1; }
  Month& month(const HistoryDate& date);
  HistoryDay& day(const kpl::Time& now);
  // localDate(now), converted again only when now leaves the quarter hour of the last one.
  HistoryDate dateOf(const kpl::Time& now);
  kpl::String pathOf(int key) const;
  void write(int key, Month& month);

  kpl::String m_profileDirectory;
  std::map<int, Month> m_months;
  uintc m_unsavedSeconds = 0;
  std::int64_t m_dateQuarter = 0;
  bool m_dateKnown = false;
  HistoryDate m_date;
  bool m_writeFailed = false;
};
