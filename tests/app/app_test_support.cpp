#include "app_test_support.h"

#include <fstream>
#include <iterator>
#include <random>

#include "support/environment.h"

namespace apptest {

std::int64_t g_now = c_clockStart;
std::uint64_t g_uptime = 3600;

namespace {
std::int64_t fakeClock() { return g_now; }
std::uint64_t fakeUptime() { return g_uptime; }
}  // namespace

std::string utf8(const kpl::String& text) {
  const kpl::String bytes = kpl::StringC::wstrToUtf8(text);
  // Built from pointer and length, so a zero byte in the text does not cut the result short.
  return std::string(bytes.narrowData(), bytes.length());
}

kpl::String wide(const std::string& utf8Text) {
  return kpl::StringC::utf8ToWStr(utf8Text.c_str(), static_cast<uintc>(utf8Text.size()));
}

std::string folderText(const std::filesystem::path& path) {
  // The separator is added unconditionally: on POSIX "/tmp/a" gives "/tmp/a/", but "/tmp/a/" would
  // end in two.
  return path.u8string() + static_cast<char>(std::filesystem::path::preferred_separator);
}

kpl::String folder(const std::filesystem::path& path) { return wide(folderText(path)); }

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, just like an empty file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // ASSERT_TRUE marks the test failed but returns from this function only; the calling test runs
  // on.
  ASSERT_TRUE(out.good()) << path;
}

void ClockFixture::SetUp() {
  // g_now is shared by all tests of the process, so a time moved by an earlier test must be reset
  // here.
  g_now = c_clockStart;
  m_previousClock = kpl::setClock(&fakeClock);
}

void ClockFixture::TearDown() { kpl::setClock(m_previousClock); }

void TempFolderFixture::SetUp() {
  ClockFixture::SetUp();
  std::random_device random;
  m_root = std::filesystem::temp_directory_path() / ("quillrest-app-" + std::to_string(random()));
  // create_directory returns false for a folder that already exists, so a repeated random name
  // fails the test instead of sharing files with another run.
  ASSERT_TRUE(std::filesystem::create_directory(m_root)) << m_root;
  m_bin = m_root / "bin";
  m_config = m_root / "config";
  std::filesystem::create_directories(m_bin);
  std::filesystem::create_directories(m_config);
  std::filesystem::create_directories(m_root / "home");
  // The configuration folder is below the test's folder: XDG_CONFIG_HOME on
  // POSIX, APPDATA on Windows.
  kpl::test::setVariable("HOME", (m_root / "home").u8string().c_str());
  kpl::test::setVariable("XDG_CONFIG_HOME", m_config.u8string().c_str());
  kpl::test::setVariable("APPDATA", m_config.u8string().c_str());
  kpl::test::setVariable("TZ", "UTC");
  kpl::test::readTimeZone();
  g_uptime = 3600;
  m_previousUptime = setUptimeSource(&fakeUptime);
}

void TempFolderFixture::TearDown() {
  setUptimeSource(m_previousUptime);
  std::error_code ignored;
  // The overload with an error code does not report a file system error by throwing; a folder that
  // cannot be removed stays behind and the clock is still restored.
  std::filesystem::remove_all(m_root, ignored);
  ClockFixture::TearDown();
}

std::ostream& operator<<(std::ostream& out, const Call& call) {
  return out << "@" << call.tick << " " << call.what;
}

RecordingHost::RecordingHost(uintc workTime, uintc relaxTime) {
  settings.workTime.setSize(workTime);
  settings.relaxTime.setSize(relaxTime);
}

kpl::Time RecordingHost::Now() { return kpl::getCurTime(); }
RestCycleSettings RecordingHost::GetSettings() { return settings; }

void RecordingHost::RefreshStatusTexts(const kpl::Time& now) {
  refreshedAt.push_back(now.timeValue());
  // Without a cycle only refreshedAt grows, so the two lists match index by index only if cycle
  // was set before the first refresh.
  if (cycle != nullptr) refreshedWorkElapsed.push_back(cycle->workElapsed().size());
}

bool RecordingHost::IsMainWindowVisible() { return mainWindowVisible; }
void RecordingHost::FlashMainWindow() { record("FlashMainWindow"); }
void RecordingHost::ShowBalloon(const kpl::String& text) { record("ShowBalloon " + utf8(text)); }
void RecordingHost::OpenLockScreen() { record("OpenLockScreen"); }
void RecordingHost::CloseLockScreen() { record("CloseLockScreen"); }
void RecordingHost::OpenReminder(uintc countdown) { record("OpenReminder " + std::to_string(countdown)); }
void RecordingHost::CloseReminder() { record("CloseReminder"); }

void RecordingHost::PlayOnce(CycleSound sound) {
  record(sound == CycleSound::c_notice ? "PlayOnce notice" : "PlayOnce end");
}

void RecordingHost::Beep(uintc frequencyHz, uintc durationMs) {
  record("Beep " + std::to_string(frequencyHz) + " " + std::to_string(durationMs));
}

void RecordingHost::RecordOutcome(RestOutcome outcome, const kpl::TimeCount& length) {
  outcomes.push_back({tick, outcome, length.size()});
}

void RecordingHost::CountWorkedSecond() { ++workedSeconds; }

// The host never advances tick itself; the stamp is whatever the test last stored there.
void RecordingHost::record(const std::string& what) { calls.push_back({tick, what}); }

}  // namespace apptest
