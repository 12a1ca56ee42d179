// A program killed in the middle of writing its history: children record
// outcome after outcome and are killed (SIGKILL) at random moments; the file
// always reads whole and holds every outcome a child had finished, and at
// most the one it was writing besides.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "history_store.h"
#include "history_test_support.h"
#include "kpl/profilefile_kpl.h"

namespace {

using namespace apptest;

class HistoryCrash : public HistoryFixture {
 protected:
  uintc takenOnDisk() {
    std::vector<HistoryDay> days;
    EXPECT_EQ(readHistoryFile(wide(monthFile(2027, 1).u8string()), 2027, 1, days), MonthFileState::c_read);
    return days.empty() ? 0 : days[0].count(RestOutcome::c_taken);
  }
};

TEST_F(HistoryCrash, AKillLosesAtMostTheEntryBeingWritten) {
  std::mt19937 random(4711);
  uintc total = 0;
  for (int round = 0; round < 30; ++round) {
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      // A new run of the program each time: it finds what the killed one left.
      HistoryStore store(profile());
      const kpl::Time now = at("2027-01-03 10-00-00");
      for (;;) {
        store.recordOutcome(RestOutcome::c_taken, now);
        // Each outcome whose write has returned is told to the parent.
        if (::write(done[1], "x", 1) != 1) ::_exit(1);
      }
    }
    ::close(done[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    uintc finished = 0;
    char buffer[4096];
    for (ssize_t got; (got = ::read(done[0], buffer, sizeof buffer)) > 0;)
      finished += static_cast<uintc>(got);
    ::close(done[0]);
    if (total + finished == 0 && !std::filesystem::exists(monthFile(2027, 1)))
      continue;  // killed before the first
    const uintc onDisk = takenOnDisk();
    ASSERT_GE(onDisk, total + finished) << "round " << round << ": a finished outcome was lost";
    ASSERT_LE(onDisk, total + finished + 1) << "round " << round;
    total = onDisk;
  }
  EXPECT_GT(total, 30u) << "the children got to write";
  // What the killed writes left beside the file goes with the next start's clean-up.
  kpl::ProfileFile::removeLeftoversOfDeadSaves(profile());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(m_profile))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"history-2027-01.xml"});
}

}  // namespace
