#pragma once
// Helpers shared by the application tests: a private folder per test, a fixed
// clock, a fixed uptime and a private home and configuration folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "kpl/string_kpl.h"
#include "kpl/time_kpl.h"
#include "os/uptime.h"
#include "restcycle.h"

namespace apptest {

constexpr std::int64_t c_clockStart = 1370510102;  // 2013-06-06 09:15:02 UTC
extern std::int64_t g_now;
extern std::uint64_t g_uptime;

std::string utf8(const kpl::String& text);
kpl::String wide(const std::string& utf8Text);
// A folder path as the program's folder strings are: wide, ending in "/".
kpl::String folder(const std::filesystem::path& path);
// The same as UTF-8 text, as the program's folder paths read: ending in the separator.
std::string folderText(const std::filesystem::path& path);

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// The one clock standing at c_clockStart; tests move it through g_now.
class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  kpl::Clock m_previousClock = nullptr;
};

// A fresh temporary folder with bin/ (the executable's folder), home/ and
// config/ (HOME and XDG_CONFIG_HOME), an uptime of one hour, TZ=UTC. Everything is put back afterwards.
class TempFolderFixture : public ClockFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path m_root;
  std::filesystem::path m_bin;
  std::filesystem::path m_config;

 private:
  UptimeSource m_previousUptime = nullptr;
};

// Names parameterised cases after the `name` of their row.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// One host call and the tick it happened in.
struct Call {
  uintc tick;
  std::string what;
  bool operator==(const Call& other) const { return tick == other.tick && what == other.what; }
};

std::ostream& operator<<(std::ostream& out, const Call& call);

// A cycle host that records every call with the current tick; "now" is the
// one replaceable clock.
class RecordingHost : public RestCycleHost {
 public:
  RecordingHost(uintc workTime, uintc relaxTime);

  kpl::Time Now() override;
  RestCycleSettings GetSettings() override;
  void RefreshStatusTexts(const kpl::Time& now) override;
  bool IsMainWindowVisible() override;
  void FlashMainWindow() override;
  void ShowBalloon(const kpl::String& text) override;
  void OpenLockScreen() override;
  void CloseLockScreen() override;
  void OpenReminder(uintc countdown) override;
  void CloseReminder() override;
  void PlayOnce(CycleSound sound) override;
  void Beep(uintc frequencyHz, uintc durationMs) override;
  void RecordOutcome(RestOutcome outcome, const kpl::TimeCount& length) override;
  void CountWorkedSecond() override;

  struct Outcome {
    uintc tick;
    RestOutcome outcome;
    uintc length;
    bool operator==(const Outcome& other) const {
      return tick == other.tick && outcome == other.outcome && length == other.length;
    }
  };

  RestCycleSettings settings;
  bool mainWindowVisible = false;
  uintc tick = 0;
  const RestCycle* cycle = nullptr;  // when set, refreshes record its worked time
  std::vector<Call> calls;
  std::vector<std::int64_t> refreshedAt;
  std::vector<uintc> refreshedWorkElapsed;
  // Kept apart from `calls`, so that the scenario tables of the windows stay as they are.
  std::vector<Outcome> outcomes;
  uintc workedSeconds = 0;

 private:
  void record(const std::string& what);
};

}  // namespace apptest
