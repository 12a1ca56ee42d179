// A month's history file: what it holds byte for byte, and every kind of
// damage read as an empty month with one log line, the damaged file moved
// aside (never overwritten) before the month is written again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history_store.h"
#include "history_test_support.h"
#include "support/log_capture.h"

namespace {

using namespace apptest;
namespace fs = std::filesystem;

// Builds month files as text and holds the reader and writer to them. dayAttributes(), dayLine()
// and monthText() nest to give one whole file, used both as the exact bytes expected from
// HistoryStore and, with an attribute changed or dropped, as damaged input. DamagedFile puts such
// texts through readHistoryFile() and then through a store: reading leaves the file alone, and the
// first recorded outcome moves it aside and starts the month afresh. When it can't be moved, the
// counts stay in memory.
const std::string c_header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

std::string dayLine(const std::string& attributes) { return " <day " + attributes + "/>\r\n"; }

// A day's attributes as the file orders them (by name), with one replaced or left out.
std::string dayAttributes(const std::string& date, const std::string& replace = "",
                          const std::string& with = "") {
  // The order has to match the writer's, since the text is compared byte for byte. The values are
  // the counts the first test records: 3 taken, 2 ended early, 1 delayed and 3600 s worked.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"date", date},      {"delayed", "1"},      {"delayedPeriod", "0"},
      {"endedEarly", "2"}, {"naturalBreak", "0"}, {"postponedFullScreen", "0"},
      {"taken", "3"},      {"worked", "3600"}};
  std::string text;
  for (const auto& [name, value] : values) {
    // An empty with leaves the attribute out: ("2027-01-03", "naturalBreak") gives a day without
    // it, while ("2027-01-03", "worked", "90001") swaps the value. Without a replace no name
    // matches, and the values stand as listed.
    if (name == replace && with.empty()) continue;
    if (!text.empty()) text += ' ';
    text += name + "=\"" + (name == replace ? with : value) + "\"";
  }
  return text;
}

std::string monthText(const std::string& days) {
  return c_header + "<history>\r\n" + days + "</history>\r\n";
}

class HistoryFileTest : public HistoryFixture {};

TEST_F(HistoryFileTest, AMonthIsOneSmallFileWithALineADay) {
  EXPECT_EQ(utf8(historyFileName(2027, 1)), "history-2027-01.xml");
  HistoryStore store(profile());
  const kpl::Time now = at("2027-01-03 10-00-00");
  for (int i = 0; i < 3600; ++i) store.countWorkedSecond(now);
  for (int i = 0; i < 3; ++i) store.recordOutcome(RestOutcome::c_taken, now);
  store.recordOutcome(RestOutcome::c_endedEarly, now);
  store.recordOutcome(RestOutcome::c_endedEarly, now);
  store.recordOutcome(RestOutcome::c_delayed, now);
  // No save() is needed: recordOutcome() writes at once and takes the counted seconds along.
  EXPECT_EQ(readBytes(monthFile(2027, 1)), monthText(dayLine(dayAttributes("2027-01-03"))));

  // A month of long days with many of everything stays a few kilobytes.
  std::vector<HistoryDay> month;
  for (int day = 1; day <= 31; ++day) {
    HistoryDay full;
    full.date = HistoryDate{2027, 1, day};
    full.workedSeconds = 12 * 3600;
    full.outcomes.fill(99);
    month.push_back(full);
  }
  ASSERT_TRUE(writeHistoryFile(wide(monthFile(2027, 1).u8string()), month));
  const auto size = fs::file_size(monthFile(2027, 1));
  // Over 31 days this allows about 193 bytes a day.
  EXPECT_LT(size, 6000u);
  ::testing::Test::RecordProperty("fullMonthBytes", static_cast<int>(size));
  std::vector<HistoryDay> read;
  ASSERT_EQ(readHistoryFile(wide(monthFile(2027, 1).u8string()), 2027, 1, read), MonthFileState::c_read);
  EXPECT_EQ(read.size(), 31u);
  EXPECT_EQ(read[30].count(RestOutcome::c_naturalBreak), 99u);
}

struct DamageRow {
  std::string name;
  std::string bytes;
};

class DamagedFile : public HistoryFileTest, public ::testing::WithParamInterface<DamageRow> {};

TEST_P(DamagedFile, ReadsAsAnEmptyMonthAndIsKeptAsideBeforeTheNextWrite) {
  const fs::path file = monthFile(2027, 1);
  writeBytes(file, GetParam().bytes);
  std::vector<HistoryDay> days;
  EXPECT_EQ(readHistoryFile(wide(file.u8string()), 2027, 1, days), MonthFileState::c_damaged);
  EXPECT_TRUE(days.empty());

  // Has to exist before the store reads, or the warning would be missed.
  kpl_test::LogCapture log;
  HistoryStore store(profile());
  // Fourteen days ending on 10 January reach back to 28 December, so the range touches December
  // too; it has no file, and that must not count as damage.
  const std::vector<HistoryDay> shown = store.lastDays(at("2027-01-10 10-00-00"), 14);
  for (const HistoryDay& day : shown) {
    EXPECT_EQ(day.workedSeconds, 0u);
    EXPECT_EQ(day.count(RestOutcome::c_taken), 0u);
  }
  ASSERT_EQ(store.damagedFiles().size(), 1u);
  EXPECT_EQ(utf8(store.damagedFiles()[0]), "history-2027-01.xml");
  int warnings = 0;
  for (const std::string& line : log.lines())
    warnings += line.find("history-2027-01.xml is damaged") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "one line, whatever is read again";
  store.lastDays(at("2027-01-10 10-00-00"), 14);
  EXPECT_EQ(readBytes(file), GetParam().bytes) << "reading changes nothing";

  // A file with the damaged name is there already: it stays too.
  writeBytes(m_profile / "history-2027-01.xml.damaged", "older");
  // The first write finds .damaged taken, moves the bad file to .damaged-2 and then writes a month
  // holding just this outcome.
  store.recordOutcome(RestOutcome::c_taken, at("2027-01-10 10-00-00"));
  EXPECT_EQ(readBytes(m_profile / "history-2027-01.xml.damaged"), "older");
  EXPECT_EQ(readBytes(m_profile / "history-2027-01.xml.damaged-2"), GetParam().bytes);
  std::vector<HistoryDay> now;
  ASSERT_EQ(readHistoryFile(wide(file.u8string()), 2027, 1, now), MonthFileState::c_read);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].count(RestOutcome::c_taken), 1u);
  store.recordOutcome(RestOutcome::c_taken, at("2027-01-10 10-00-01"));
  EXPECT_FALSE(fs::exists(m_profile / "history-2027-01.xml.damaged-3"))
      << "the new file is ours: written in place";
}

const std::string c_good = dayLine(dayAttributes("2027-01-03"));

// Truncated keeps 40 characters after the header: 11 for the history line, then 29 of the day,
// ending inside the name delayed. Garbage states its length, 16, because the bytes hold zeros and
// a plain C string would end at the first. 4294967297 is 2^32 + 1 and would pass for a believable
// 1 in 32 bits; the 20-digit number overflows 64 bits too. 90001 s is one second over 25 hours.
// DayTwice and DaysOutOfOrder hold well-formed days and fail on their sequence alone: dates have
// to rise strictly.
INSTANTIATE_TEST_SUITE_P(
    History, DamagedFile,
    ::testing::Values(
        DamageRow{"Empty", ""},
        DamageRow{"Truncated", monthText(c_good + c_good).substr(0, c_header.size() + 40)},
        DamageRow{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        DamageRow{"NotXmlText", "worked=3600 taken=3\n"},
        DamageRow{"WrongRoot", c_header + "<profile>\r\n" + c_good + "</profile>\r\n"},
        DamageRow{"WrongChild", monthText(" <week date=\"2027-01-03\"/>\r\n")},
        DamageRow{"HugeNumber",
                  monthText(dayLine(dayAttributes("2027-01-03", "taken", "99999999999999999999")))},
        DamageRow{"WrappingNumber",
                  monthText(dayLine(dayAttributes("2027-01-03", "endedEarly", "4294967297")))},
        DamageRow{"MoreThanADayWorked", monthText(dayLine(dayAttributes("2027-01-03", "worked", "90001")))},
        DamageRow{"NegativeNumber", monthText(dayLine(dayAttributes("2027-01-03", "delayed", "-1")))},
        DamageRow{"NumberWithText", monthText(dayLine(dayAttributes("2027-01-03", "worked", "12abc")))},
        DamageRow{"MissingAttribute", monthText(dayLine(dayAttributes("2027-01-03", "naturalBreak")))},
        DamageRow{"MissingDate", monthText(dayLine(dayAttributes("2027-01-03", "date")))},
        DamageRow{"NoSuchDate", monthText(dayLine(dayAttributes("2027-02-30")))},
        DamageRow{"DateOfAnotherMonth", monthText(dayLine(dayAttributes("2026-12-31")))},
        DamageRow{"DayTwice", monthText(c_good + c_good)},
        DamageRow{"DaysOutOfOrder",
                  monthText(dayLine(dayAttributes("2027-01-05")) + dayLine(dayAttributes("2027-01-04")))}),
    RowName());

TEST_F(HistoryFileTest, AFileThatCannotBeMovedAsideIsNeverOverwritten) {
  const fs::path file = monthFile(2027, 1);
  writeBytes(file, "damaged");
  // Every name it could be moved to is taken.
  writeBytes(m_profile / "history-2027-01.xml.damaged", "x");
  // Together with the plain .damaged this takes 100 names.
  for (int i = 2; i <= 100; ++i)
    writeBytes(m_profile / ("history-2027-01.xml.damaged-" + std::to_string(i)), "x");
  HistoryStore store(profile());
  store.recordOutcome(RestOutcome::c_taken, at("2027-01-10 10-00-00"));
  store.save();
  // Neither the write that goes with an outcome nor the explicit save() may touch the file while
  // it can't be moved.
  EXPECT_EQ(readBytes(file), "damaged");
  EXPECT_EQ(store.lastDays(at("2027-01-10 10-00-00"), 1)[0].count(RestOutcome::c_taken), 1u)
      << "kept for the run";
}

}  // namespace
