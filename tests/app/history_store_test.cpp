// The history store against real files: each outcome and the work seconds by
// local day, written when they should be (and not once a second), a day and
// a month changing, and nothing on disk without a profile directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history_store.h"
#include "history_test_support.h"

namespace {

using namespace apptest;
namespace fs = std::filesystem;

// Drives HistoryStore with made-up instants from at() and reads the month files back through
// onDisk(), which goes past the store's memory and so shows what was really written. Outcomes
// reach the disk at once; work seconds gather in memory until c_saveEverySeconds of them have come
// in, an outcome is recorded or save() is called. The instant passed in decides the day and the
// month file, so no test waits for a real clock.
class HistoryStoreTest : public HistoryFixture {
 protected:
  // The month as a new run of the program would find it.
  std::vector<HistoryDay> onDisk(int year, int month) const {
    std::vector<HistoryDay> days;
    // EXPECT, not ASSERT: a fatal assertion returns without a value and so compiles in void
    // functions only. After a failure the caller goes on with whatever days holds.
    EXPECT_EQ(readHistoryFile(wide(monthFile(year, month).u8string()), year, month, days),
              MonthFileState::c_read)
        << monthFile(year, month);
    return days;
  }
};

TEST_F(HistoryStoreTest, EachOutcomeIsCountedOnItsDayAndWrittenAtOnce) {
  HistoryStore store(profile());
  // Listed in the order of the enum's values, because the check at the end expects outcomes[kind]
  // to be kind + 1: 1 taken, up to 6 natural breaks.
  const RestOutcome outcomes[] = {
      RestOutcome::c_taken,   RestOutcome::c_endedEarly,    RestOutcome::c_postponedFullScreen,
      RestOutcome::c_delayed, RestOutcome::c_delayedPeriod, RestOutcome::c_naturalBreak};
  int written = 0;
  for (const RestOutcome outcome : outcomes) {
    // One more of each kind than the kind before it.
    for (int i = 0; i <= written; ++i) store.recordOutcome(outcome, at("2027-01-03 10-00-00"));
    ++written;
    const std::vector<HistoryDay> days = onDisk(2027, 1);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].count(outcome), static_cast<uintc>(written))
        << "written with the outcome, no save needed";
  }
  const std::vector<HistoryDay> days = onDisk(2027, 1);
  EXPECT_EQ(days[0].date, (HistoryDate{2027, 1, 3}));
  for (int kind = 0; kind < c_outcomeKinds; ++kind)
    EXPECT_EQ(days[0].outcomes[kind], static_cast<uintc>(kind + 1));
  EXPECT_EQ(days[0].workedSeconds, 0u);
}

TEST_F(HistoryStoreTest, WorkSecondsAreWrittenEveryFewMinutesWithOutcomesAndOnSaveOnly) {
  HistoryStore store(profile());
  kpl::Time now = at("2027-01-03 10-00-00");
  // Starts at 1 and so stops one second short of the threshold; the single call after it sets off
  // the write. The instant stays the same throughout: calls are counted, not time passed.
  for (uintc i = 1; i < HistoryStore::c_saveEverySeconds; ++i) store.countWorkedSecond(now);
  EXPECT_FALSE(fs::exists(monthFile(2027, 1))) << "no write per second";
  store.countWorkedSecond(now);
  ASSERT_TRUE(fs::exists(monthFile(2027, 1)));
  EXPECT_EQ(onDisk(2027, 1)[0].workedSeconds, HistoryStore::c_saveEverySeconds);

  const auto written = fs::last_write_time(monthFile(2027, 1));
  const std::string before = readBytes(monthFile(2027, 1));
  // Ten seconds into the next interval both the bytes and the write time must be unchanged; the
  // time also catches a rewrite with the same content.
  for (int i = 0; i < 10; ++i) store.countWorkedSecond(now);
  EXPECT_EQ(readBytes(monthFile(2027, 1)), before);
  EXPECT_EQ(fs::last_write_time(monthFile(2027, 1)), written);
  store.recordOutcome(RestOutcome::c_taken, now);
  EXPECT_EQ(onDisk(2027, 1)[0].workedSeconds, HistoryStore::c_saveEverySeconds + 10)
      << "seconds go with an outcome";
  // These 7 come on top of the 10 that went with the outcome, hence + 17 after save().
  for (int i = 0; i < 7; ++i) store.countWorkedSecond(now);
  store.save();
  EXPECT_EQ(onDisk(2027, 1)[0].workedSeconds, HistoryStore::c_saveEverySeconds + 17);
  const std::string saved = readBytes(monthFile(2027, 1));
  store.save();
  EXPECT_EQ(readBytes(monthFile(2027, 1)), saved) << "nothing new, nothing changed";
}

TEST_F(HistoryStoreTest, MidnightStartsANewDayAndTheFirstOfTheMonthANewFile) {
  HistoryStore store(profile());
  struct Step {
    const char* when;
    int seconds;
  };
  // 30 January gets 2 s, 31 January 3 + 1 = 4 s from two steps, and 1 February 4 s in a new file.
  const Step steps[] = {{"2027-01-30 23-59-58", 2},
                        {"2027-01-31 00-00-00", 3},
                        {"2027-01-31 23-59-59", 1},
                        {"2027-02-01 00-00-00", 4}};
  for (const Step& step : steps) {
    for (int i = 0; i < step.seconds; ++i) store.countWorkedSecond(at(step.when));
  }
  // The store has already counted in February, yet the outcome must land in January's file by its
  // own date.
  store.recordOutcome(RestOutcome::c_endedEarly, at("2027-01-31 12-00-00"));  // a clock set back
  store.save();
  const std::vector<HistoryDay> january = onDisk(2027, 1);
  ASSERT_EQ(january.size(), 2u);
  EXPECT_EQ(january[0].date, (HistoryDate{2027, 1, 30}));
  EXPECT_EQ(january[0].workedSeconds, 2u);
  EXPECT_EQ(january[1].date, (HistoryDate{2027, 1, 31}));
  EXPECT_EQ(january[1].workedSeconds, 4u);
  EXPECT_EQ(january[1].count(RestOutcome::c_endedEarly), 1u);
  const std::vector<HistoryDay> february = onDisk(2027, 2);
  ASSERT_EQ(february.size(), 1u);
  EXPECT_EQ(february[0].workedSeconds, 4u);

  // A new run shows the last days across both files.
  HistoryStore next(profile());
  const std::vector<HistoryDay> shown = next.lastDays(at("2027-02-01 08-00-00"), 14);
  ASSERT_EQ(shown.size(), 14u);
  EXPECT_EQ(shown.front().date, (HistoryDate{2027, 1, 19}));
  EXPECT_EQ(shown.back().date, (HistoryDate{2027, 2, 1}));
  std::vector<uintc> worked;
  for (const HistoryDay& day : shown) worked.push_back(day.workedSeconds);
  // Counting from 19 January, index 11 is the 30th with 2 s, index 12 the 31st with 4 s and index
  // 13 is 1 February with 4 s.
  EXPECT_EQ(worked, (std::vector<uintc>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 4}));
  EXPECT_TRUE(next.damagedFiles().empty());
}

TEST_F(HistoryStoreTest, ALaterRunAddsToTheDayItFinds) {
  {
    HistoryStore first(profile());
    first.recordOutcome(RestOutcome::c_taken, at("2027-01-03 10-00-00"));
    first.countWorkedSecond(at("2027-01-03 10-00-01"));
    // The work second was counted after the outcome's write and is far below the threshold, so it
    // needs this call to reach the disk.
    first.save();
  }
  HistoryStore second(profile());
  second.recordOutcome(RestOutcome::c_taken, at("2027-01-03 15-00-00"));
  const std::vector<HistoryDay> days = onDisk(2027, 1);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].count(RestOutcome::c_taken), 2u);
  EXPECT_EQ(days[0].workedSeconds, 1u);
}

TEST_F(HistoryStoreTest, WithoutAProfileDirectoryNothingIsWritten) {
  HistoryStore store(kpl::String{});
  const kpl::Time now = at("2027-01-03 10-00-00");
  // Two full intervals, then an outcome and a save(): the three things that cause a write in the
  // other tests must leave both folders empty here.
  for (uintc i = 0; i < HistoryStore::c_saveEverySeconds * 2; ++i) store.countWorkedSecond(now);
  store.recordOutcome(RestOutcome::c_delayed, now);
  store.save();
  EXPECT_TRUE(fs::is_empty(m_profile));
  EXPECT_TRUE(fs::is_empty(m_root / "bin"));
  const std::vector<HistoryDay> shown = store.lastDays(now, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].workedSeconds, HistoryStore::c_saveEverySeconds * 2) << "the run keeps its own figures";
  EXPECT_EQ(shown[0].count(RestOutcome::c_delayed), 1u);
}

TEST_F(HistoryStoreTest, AMissingProfileFolderIsCreatedOnTheFirstWrite) {
  // Works because the folder is still empty; remove() doesn't delete a folder with contents.
  fs::remove(m_profile);
  HistoryStore store(profile());
  store.lastDays(at("2027-01-03 10-00-00"), 14);
  EXPECT_FALSE(fs::exists(m_profile)) << "reading makes nothing";
  store.recordOutcome(RestOutcome::c_taken, at("2027-01-03 10-00-00"));
  EXPECT_TRUE(fs::exists(monthFile(2027, 1)));
}

}  // namespace
