#pragma once
// A month of the history on disk: "history-YYYY-MM.xml" in the profile
// directory, one element per day, oldest first, with its figures as attributes (in name order):
//   <history>
//    <day date="2027-01-03" delayed="1" delayedPeriod="0" endedEarly="1" naturalBreak="0"
//         postponedFullScreen="0" taken="2" worked="9360"/>
//   </history>
// It is written whole through the profile file's atomic save, so a write cut
// short leaves the file as the write before it made it.

#include <vector>

#include "history_day.h"
#include "kpl/string_kpl.h"

// The file name of a month, without a folder.
kpl::String historyFileName(int year, int month);

enum class MonthFileState {
  c_missing,  // no file yet: an empty month
  c_read,     // read whole
  c_damaged,  // there, but unreadable or not a month of the history: read as empty
};

// Reads the month's days, oldest first. Anything not exactly as written —
// another root, a day missing a figure, a number that is no number or beyond
// what a day can hold, a date outside the month or twice — makes the whole
// file damaged, with `days` empty.
MonthFileState readHistoryFile(const kpl::String& path, int year, int month, std::vector<HistoryDay>& days);
// Replaces the file with these days; false (errno says why) when it could not.
bool writeHistoryFile(const kpl::String& path, const std::vector<HistoryDay>& days);
// Moves a damaged file out of the way to the first free "<path>.damaged",
// "<path>.damaged-2", ...; the new name, or empty when none could be taken.
kpl::String setHistoryFileAside(const kpl::String& path);
