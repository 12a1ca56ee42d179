#include "history_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kpl/log_kpl.h"
#include "kpl/path_kpl.h"
#include "log_text.h"

HistoryStore::HistoryStore(const kpl::String& profileDirectory) : m_profileDirectory(profileDirectory) {}

void HistoryStore::countWorkedSecond(const kpl::Time& now) {
  ++day(now).workedSeconds;
  if (++m_unsavedSeconds >= c_saveEverySeconds) save();
}

void HistoryStore::recordOutcome(RestOutcome outcome, const kpl::Time& now) {
  day(now).add(outcome);
  save();
}

void HistoryStore::save() {
  m_unsavedSeconds = 0;
  for (auto& [key, month] : m_months) {
    if (month.dirty) write(key, month);
  }
}

std::vector<HistoryDay> HistoryStore::lastDays(const kpl::Time& now, int count) {
  std::vector<HistoryDay> result;
  const HistoryDate today = localDate(now);
  for (int back = count - 1; back >= 0; --back) {
    HistoryDay shown;
    shown.date = addDays(today, -back);
    const std::vector<HistoryDay>& days = month(shown.date).days;
    const auto found =
        std::find_if(days.begin(), days.end(), [&](const HistoryDay& day) { return day.date == shown.date; });
    if (found != days.end()) shown = *found;
    result.push_back(shown);
  }
  return result;
}

std::vector<kpl::String> HistoryStore::damagedFiles() const {
  std::vector<kpl::String> files;
  for (const auto& [key, month] : m_months) {
    if (month.state == MonthFileState::c_damaged) files.push_back(historyFileName(key / 12, key % 12 + 1));
  }
  return files;
}

HistoryStore::Month& HistoryStore::month(const HistoryDate& date) {
  const int key = monthKey(date);
  const auto found = m_months.find(key);
  if (found != m_months.end()) return found->second;
  Month& month = m_months[key];
  if (m_profileDirectory.isEmpty()) return month;
  const kpl::String path = pathOf(key);
  month.state = readHistoryFile(path, date.year, date.month, month.days);
  if (month.state == MonthFileState::c_damaged) {
    kpl::logWarning("history file %s is damaged or unreadable: that month starts empty",
                    logText(path).c_str());
  }
  return month;
}

HistoryDate HistoryStore::dateOf(const kpl::Time& now) {
  // Called each worked second. The local date changes only at local midnight,
  // and every zone's offset is a whole number of quarter hours, so within one
  // quarter hour of UTC it stays what it was.
  constexpr std::int64_t c_quarterSeconds = 900;
  const std::int64_t seconds = now.timeValue();
  const std::int64_t quarter = seconds / c_quarterSeconds - (seconds % c_quarterSeconds < 0 ? 1 : 0);
  if (!m_dateKnown || quarter != m_dateQuarter) {
    m_date = localDate(now);
    m_dateQuarter = quarter;
    m_dateKnown = true;
  }
  return m_date;
}

HistoryDay& HistoryStore::day(const kpl::Time& now) {
  const HistoryDate date = dateOf(now);
  Month& current = month(date);
  current.dirty = true;
  std::vector<HistoryDay>& days = current.days;
  // Days are kept oldest first; a clock set back may bring an earlier day of the month.
  auto place =
      std::find_if(days.begin(), days.end(), [&](const HistoryDay& day) { return day.date.day >= date.day; });
  if (place == days.end() || place->date != date) {
    HistoryDay fresh;
    fresh.date = date;
    place = days.insert(place, fresh);
  }
  return *place;
}

kpl::String HistoryStore::pathOf(int key) const {
  return m_profileDirectory + historyFileName(key / 12, key % 12 + 1);
}

void HistoryStore::write(int key, Month& month) {
  if (m_profileDirectory.isEmpty()) {
    month.dirty = false;
    return;
  }
  const kpl::String path = pathOf(key);
  if (month.state == MonthFileState::c_damaged && !month.setAside) {
    // The damaged file stays for whoever wants to look at it; without a place for it nothing is written.
    const kpl::String aside = setHistoryFileAside(path);
    if (aside.isEmpty()) {
      if (!m_writeFailed)
        kpl::logWarning("cannot move the damaged %s aside: the history is not written",
                        logText(path).c_str());
      m_writeFailed = true;
      return;
    }
    kpl::logInfo("damaged history file kept as %s", logText(aside).c_str());
    month.setAside = true;
  }
  errno = 0;
  if (!kpl::createDir(m_profileDirectory) || !writeHistoryFile(path, month.days)) {
    // Reported once in a row: a full disk must not fill the log every few minutes.
    if (!m_writeFailed) {
      kpl::logWarning("cannot write the history %s: %s", logText(path).c_str(),
                      std::strerror(errno != 0 ? errno : EIO));
    }
    m_writeFailed = true;
    return;
  }
  m_writeFailed = false;
  month.dirty = false;
}
