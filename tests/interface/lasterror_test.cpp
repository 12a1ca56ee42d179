// The per-thread last error: isolation between threads, the 2000-record rule and
// the lifetime of the text handed out.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bylabel.h"
#include "kplinterface/kplinterface.h"

namespace {

template <typename F>
void onNewThread(F&& work) {
  std::thread thread(std::forward<F>(work));
  thread.join();
}

// Threads that stay alive until the crowd goes: the system gives live threads
// distinct ids, while the id of an ended thread may come back at once (on
// Windows it does), which would add no record.
class ThreadCrowd {
 public:
  ThreadCrowd() : m_released(m_release.get_future().share()) {}
  ThreadCrowd(const ThreadCrowd&) = delete;
  ThreadCrowd& operator=(const ThreadCrowd&) = delete;
  ~ThreadCrowd() {
    m_release.set_value();
    for (std::thread& thread : m_threads) {
      thread.join();
    }
  }

  // Runs work on a new thread of the crowd and returns once it is done.
  template <typename F>
  void run(F work) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    m_threads.emplace_back([work, &done, released = m_released] {
      work();
      done.set_value();
      released.wait();
    });
    finished.wait();
  }

  // Adds one record per new thread: reading creates the record of a thread.
  void addRecords(int count) {
    for (int i = 0; i < count; ++i) {
      run([] { kplIGetLastError(); });
    }
  }

  // Leaves the store holding exactly one record, of a thread of the crowd.
  void emptyStore() {
    addRecords(2000);
    run([] { kplISetLastError(1, u"emptied"); });
  }

 private:
  std::promise<void> m_release;
  std::shared_future<void> m_released;
  std::vector<std::thread> m_threads;
};

TEST(LastError, FreshThreadReadsCodeZeroAndEmptyText) {
  std::int32_t code = -1;
  std::u16string text = u"unread";
  onNewThread([&] {
    code = kplIGetLastError();
    text = kplIGetLastErrorStr();
  });
  EXPECT_EQ(0, code);
  EXPECT_EQ(u"", text);
}

struct SetCase {
  const char* label;
  std::vector<std::pair<std::int32_t, std::u16string>> sets;  // in order
  std::int32_t code;
  std::u16string text;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.label; }

class LastErrorSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(LastErrorSet, ReadsBackTheLastOne) {
  const SetCase& c = GetParam();
  std::int32_t code = -1;
  std::u16string text;
  onNewThread([&] {
    for (const auto& set : c.sets) {
      kplISetLastError(set.first, set.second.c_str());
    }
    code = kplIGetLastError();
    text = kplIGetLastErrorStr();
  });
  EXPECT_EQ(c.code, code);
  EXPECT_EQ(c.text, text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastErrorSet,
    ::testing::Values(SetCase{"one", {{22, u"parameter error"}}, 22, u"parameter error"},
                      SetCase{"negativeWide", {{-263, u"设备未就绪 ü"}}, -263, u"设备未就绪 ü"},
                      SetCase{"zeroCodeWithText", {{0, u"zero"}}, 0, u"zero"},
                      SetCase{"replacesBoth",
                              {{2, u"file not found"}, {4099, u"module already has reference"}},
                              4099,
                              u"module already has reference"},
                      SetCase{"emptyTextKeepsCode", {{5, u"five"}, {7, u""}}, 7, u""}),
    kpltest::ByLabel());

TEST(LastError, NullTextKeepsTheCodeWithEmptyText) {
  std::int32_t code = -1;
  std::u16string text = u"unread";
  onNewThread([&] {
    kplISetLastError(3, u"before");
    kplISetLastError(9, nullptr);
    code = kplIGetLastError();
    text = kplIGetLastErrorStr();
  });
  EXPECT_EQ(9, code);
  EXPECT_EQ(u"", text);
}

TEST(LastError, ThreadsSeeOnlyTheirOwnErrors) {
  constexpr int c_threads = 8;
  constexpr int c_rounds = 2000;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < c_threads; ++t) {
    threads.emplace_back([t, &mismatches] {
      for (int round = 0; round < c_rounds; ++round) {
        const std::int32_t code = t * c_rounds + round;
        const std::u16string text = u"thread " + std::u16string(1, static_cast<char16_t>(u'A' + t));
        kplISetLastError(code, text.c_str());
        if (kplIGetLastError() != code || kplIGetLastErrorStr() != text) {
          ++mismatches;
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(0, mismatches.load());
}

TEST(LastError, StoreIsEmptiedWhenAnErrorIsSetAt2000Records) {
  ThreadCrowd crowd;
  crowd.emptyStore();
  kplISetLastError(77, u"kept");  // 2 records
  crowd.addRecords(1997);         // 1999 records
  crowd.run([] { kplISetLastError(1, u"below the limit"); });
  EXPECT_EQ(77, kplIGetLastError()) << "the 2000th record must not empty the store";
  EXPECT_EQ(std::u16string(u"kept"), kplIGetLastErrorStr());

  crowd.run([] { kplISetLastError(2, u"at the limit"); });
  EXPECT_EQ(0, kplIGetLastError());
  EXPECT_EQ(std::u16string(u""), kplIGetLastErrorStr());
}

TEST(LastError, TextHandedOutSurvivesAnotherThreadEmptyingTheStore) {
  kplISetLastError(5, u"still mine");
  const char16_t* text = kplIGetLastErrorStr();
  ThreadCrowd crowd;
  crowd.emptyStore();
  // The store no longer holds the text; the characters handed out must still be there.
  EXPECT_EQ(std::u16string(u"still mine"), std::u16string(text));
  EXPECT_EQ(std::u16string(u""), kplIGetLastErrorStr());
}

TEST(LastError, TextHandedOutSurvivesTheSameThreadSettingAnError) {
  kplISetLastError(5, u"first");
  const char16_t* text = kplIGetLastErrorStr();
  kplISetLastError(6, u"second");
  EXPECT_EQ(std::u16string(u"first"), std::u16string(text));
  EXPECT_EQ(std::u16string(u"second"), kplIGetLastErrorStr());
}

}  // namespace
