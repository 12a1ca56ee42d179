/*
 * Reads, writes and sets aside the XML file that holds one month of the history. Reading is
 * strict: the values pass through readNumber and readDate, readDay wants each attribute present,
 * readDays checks month and order, and one failure rejects the whole file. Reader and writer share
 * the name constants, so renaming or adding an outcome makes files already on disk read as
 * damaged.
 */
#include "history_file.h"

#include <cerrno>
#include <cstdint>

#include "kpl/path_kpl.h"
#include "kpl/profilefile_kpl.h"

namespace {

constexpr const kpl::wchar* c_rootName = u"history";
constexpr const kpl::wchar* c_dayName = u"day";
constexpr const kpl::wchar* c_dateName = u"date";
constexpr const kpl::wchar* c_workedName = u"worked";
// In the order of RestOutcome.
constexpr const kpl::wchar* c_outcomeNames[c_outcomeKinds] = {
    u"taken", u"endedEarly", u"postponedFullScreen", u"delayed", u"delayedPeriod", u"naturalBreak",
};
// A day has at most 25 hours (the day the clocks go back).
constexpr uintc c_maxWorkedSeconds = 25 * 3600;
// Far beyond one a minute all day long: a larger count is damage, not a habit.
constexpr uintc c_maxCount = 100000;
constexpr int c_setAsideAttempts = 100;

// The zero padding gives the ten characters that readDate insists on.
kpl::String dateText(const HistoryDate& date) {
  kpl::String text;
  text.format(u"%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Only plain decimal digits, no sign, no blanks, at most `limit`.
bool readNumber(const kpl::String& text, uintc limit, uintc& value) {
  // Ten digits at most keep the sum far inside 64 bits; the limit is then checked before the value
  // is narrowed.
  if (text.isEmpty() || text.length() > 10) return false;
  std::uint64_t result = 0;
  for (uintc i = 0; i < text.length(); ++i) {
    const kpl::wchar c = text[i];
    if (c < u'0' || c > u'9') return false;
    result = result * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  if (result > limit) return false;
  value = static_cast<uintc>(result);
  return true;
}

bool readDate(const kpl::String& text, HistoryDate& date) {
  // The length is tested first, so that positions 4 and 7 exist. "2027-1-03" has nine characters
  // and fails here.
  if (text.length() != 10 || text[4] != u'-' || text[7] != u'-') return false;
  uintc year = 0;
  uintc month = 0;
  uintc day = 0;
  if (!readNumber(text.mid(0, 4), 9999, year) || !readNumber(text.mid(5, 2), 12, month) ||
      !readNumber(text.mid(8, 2), 31, day)) {
    return false;
  }
  date = HistoryDate{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
  // The limits above still let through a month 00 or a 31st of February. By now date is
  // overwritten, so a caller must not use it after false.
  return isRealDate(date);
}

// The result points into the element's own attributes, so it must not outlive them; a missing
// attribute gives null.
const kpl::String* attribute(const kpl::XmlElement& element, const kpl::wchar* name) {
  const kpl::XmlAttributes& attributes = element.attributes();
  const auto found = attributes.find(kpl::String(name));
  return found != attributes.end() ? &found->second : c_null;
}

bool readDay(const kpl::XmlElement& element, HistoryDay& day) {
  if (element.name() != c_dayName || element.childCount() != 0) return false;
  const kpl::String* date = attribute(element, c_dateName);
  const kpl::String* worked = attribute(element, c_workedName);
  if (date == c_null || !readDate(*date, day.date)) return false;
  if (worked == c_null || !readNumber(*worked, c_maxWorkedSeconds, day.workedSeconds)) return false;
  // The index ties c_outcomeNames to the outcomes array, so both must keep the order of
  // RestOutcome.
  for (int i = 0; i < c_outcomeKinds; ++i) {
    const kpl::String* count = attribute(element, c_outcomeNames[i]);
    if (count == c_null || !readNumber(*count, c_maxCount, day.outcomes[i])) return false;
  }
  return true;
}

bool readDays(const kpl::XmlElement& root, int year, int month, std::vector<HistoryDay>& days) {
  if (root.name() != c_rootName) return false;
  const HistoryDate first{year, month, 1};
  for (const kpl::XmlElementHolder& child : root.children()) {
    HistoryDay day;
    // With the month checked here, the order test below can compare the day of the month alone; an
    // equal day is a duplicate and fails too.
    if (child.pointer() == c_null || !readDay(*child, day) || !day.date.sameMonth(first)) return false;
    // Written oldest first, each day once.
    if (!days.empty() && (day.date.day <= days.back().date.day)) return false;
    days.push_back(day);
  }
  return true;
}

}  // namespace

kpl::String historyFileName(int year, int month) {
  kpl::String name;
  name.format(u"history-%04d-%02d.xml", year, month);
  return name;
}

MonthFileState readHistoryFile(const kpl::String& path, int year, int month, std::vector<HistoryDay>& days) {
  days.clear();
  kpl::ProfileFile file;
  // Cleared so that an ENOENT left by an earlier call cannot make a file that fails to load for
  // another reason look missing.
  errno = 0;
  if (!file.load(path)) return errno == ENOENT ? MonthFileState::c_missing : MonthFileState::c_damaged;
  const kpl::XmlElement* root = file.document().root();
  if (root == c_null || !readDays(*root, year, month, days)) {
    // readDays may have added good days before it met the bad one; a damaged month must hand back
    // none of them.
    days.clear();
    return MonthFileState::c_damaged;
  }
  return MonthFileState::c_read;
}

bool writeHistoryFile(const kpl::String& path, const std::vector<HistoryDay>& days) {
  kpl::ProfileFile file;
  file.create(kpl::String(c_rootName));
  kpl::XmlElement* root = file.document().root();
  for (const HistoryDay& day : days) {
    kpl::XmlElement* element = root->addChild(kpl::String(c_dayName));
    // Leaves before saveAs, so the file on disk is not replaced by a partial month.
    if (element == c_null) return false;
    kpl::XmlAttributes& attributes = element->attributes();
    attributes[kpl::String(c_dateName)] = dateText(day.date);
    attributes[kpl::String(c_workedName)] = kpl::numToStr(day.workedSeconds);
    for (int i = 0; i < c_outcomeKinds; ++i)
      attributes[kpl::String(c_outcomeNames[i])] = kpl::numToStr(day.outcomes[i]);
  }
  return file.saveAs(path);
}

kpl::String setHistoryFileAside(const kpl::String& path) {
  for (int attempt = 1; attempt <= c_setAsideAttempts; ++attempt) {
    // The first attempt takes ".damaged" without a number, the second ".damaged-2", and the last
    // ".damaged-100".
    kpl::String aside = path + u".damaged";
    if (attempt > 1) aside += u"-" + kpl::numToStr(static_cast<uintc>(attempt));
    if (kpl::renameFile(path, aside)) return aside;
    // Only a name already taken is worth another try; a different error ends the search at once.
    if (errno != EEXIST) break;
  }
  // On this empty name HistoryStore::write skips the month and leaves it dirty, so a later save
  // tries again.
  return kpl::String();
}
