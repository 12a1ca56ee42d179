// The program's sound actions on the sound thread, against a sound instance
// and a desktop tone that can be held inside the "device" for as long as the
// test likes, the way a frozen sound server holds them: the UI thread never
// waits, the work keeps its order, the latest intent wins, and Exit gives up
// on a device that does not come back.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app_test_support.h"
#include "fake_backend.h"
#include "fake_desktop.h"
#include "kplsound/isound.h"
#include "kpltoolapp.h"
#include "sound_worker.h"

namespace {

using apptest::utf8;
using Calls = std::vector<std::string>;

// A held call lets go by itself after this long, so that a faulty action shows
// up as a failed expectation instead of a test that never ends.
constexpr std::chrono::seconds c_failsafe{10};

// The calls that reached the device, in order, and the gate that holds them.
class Device {
 public:
  // From now on every call waits inside the device until letGo().
  void hold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holding = true;
  }
  void letGo() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holding = false;
    m_changed.notify_all();
  }
  // Waits until a call is held inside; false when none came.
  bool waitUntilHeld() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, c_failsafe, [this] { return m_held; });
  }
  bool isHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
  }
  Calls calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }
  // True when every call came from a thread other than the test's and none overlapped another.
  bool keptOffTheUiThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_calledFromUi && !m_overlapped;
  }

  void enter(const std::string& call) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (std::this_thread::get_id() == m_uiThread) m_calledFromUi = true;
    if (m_inside) m_overlapped = true;
    m_inside = true;
    m_calls.push_back(call);
    if (m_holding) {
      m_held = true;
      m_changed.notify_all();
      m_changed.wait_for(lock, c_failsafe, [this] { return !m_holding; });
      m_held = false;
    }
    m_inside = false;
  }

 private:
  const std::thread::id m_uiThread = std::this_thread::get_id();
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_holding = false;
  bool m_held = false;
  bool m_inside = false;
  bool m_calledFromUi = false;
  bool m_overlapped = false;
  Calls m_calls;
};

class HeldSound final : public kpl::ISound {
 public:
  explicit HeldSound(Device& device) : m_device(device) {}

  std::int32_t queryInterface(const kpl::wchar*, void** out) override {
    *out = nullptr;
    return 0;
  }
  std::int32_t addRef() override { return 2; }
  std::int32_t release() override { return enter("release"); }
  std::int32_t open(const kpl::wchar* path) override { return enter("open " + utf8(kpl::String(path))); }
  void close() override { enter("close"); }
  std::int32_t play(std::int32_t repeat) override { return enter("play " + std::to_string(repeat)); }
  std::int32_t stop() override { return enter("stop"); }
  std::int32_t isStopped() override { return 1; }
  std::int32_t pause() override { return enter("pause"); }
  std::int32_t resume() override { return enter("resume"); }
  std::int32_t isPaused() override { return 0; }
  std::uint64_t getPosition() override { return 0; }
  std::uint64_t getLength() override { return 0; }

 private:
  std::int32_t enter(const std::string& call) {
    m_device.enter(call);
    return 1;
  }
  Device& m_device;
};

// The desktop's tone goes through the same device.
class HeldToneDesktop final : public ui::fake::FakeDesktop {
 public:
  HeldToneDesktop(ui::fake::FakeBackend& backend, Device& device) : FakeDesktop(backend), m_device(device) {}
  void beep(uintc frequencyHz, uintc durationMs) override {
    m_device.enter("beep " + std::to_string(frequencyHz) + " " + std::to_string(durationMs));
  }

 private:
  Device& m_device;
};

// Waits until the worker has no thread left; false when it keeps one.
bool waitForNoThread(const SoundWorker& worker) {
  const auto deadline = std::chrono::steady_clock::now() + c_failsafe;
  while (worker.hasThread()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class ProgramSound : public ::testing::Test {
 protected:
  void SetUp() override {
    auto worker = std::make_unique<SoundWorker>();
    m_worker = worker.get();
    m_app.setSoundQueue(std::move(worker));
    m_app.setSound(&m_sound);
  }

  // The first file is held inside the device: whatever comes next is posted while it hangs.
  void holdTheDeviceInFirstOpen() {
    m_device.hold();
    m_app.PlayOnce(kpl::String(u"/a.mp3"));
    ASSERT_TRUE(m_device.waitUntilHeld());
  }

  // Lets the held call go and waits until a hung worker's thread has ended,
  // so that nothing of this fixture is used after it goes.
  void TearDown() override {
    m_device.letGo();
    EXPECT_TRUE(waitForNoThread(*m_worker));
  }

  ui::fake::FakeBackend m_fake;
  Device m_device;
  HeldToneDesktop m_desktop{m_fake, m_device};
  HeldSound m_sound{m_device};
  CkplToolApp m_app;
  SoundWorker* m_worker = nullptr;
};

enum class Action { c_playOnceB, c_playLoopingB, c_stop, c_beepLow, c_beepHigh };

void run(CkplToolApp& app, Action action) {
  switch (action) {
    case Action::c_playOnceB:
      app.PlayOnce(kpl::String(u"/b.mp3"));
      break;
    case Action::c_playLoopingB:
      app.PlayLooping(kpl::String(u"/b.mp3"));
      break;
    case Action::c_stop:
      app.StopSound();
      break;
    case Action::c_beepLow:
      app.Beep(500, 1000);
      break;
    case Action::c_beepHigh:
      app.Beep(1000, 1000);
      break;
  }
}

struct QueuedRow {
  const char* name;
  std::vector<Action> posted;  // while the device holds the first file
  Calls after;                 // what reaches the device after that file
};

std::ostream& operator<<(std::ostream& out, const QueuedRow& row) { return out << row.name; }

class WhileTheDeviceHangs : public ProgramSound, public ::testing::WithParamInterface<QueuedRow> {};

TEST_P(WhileTheDeviceHangs, ActionsReturnAtOnceAndTheLatestIntentWins) {
  holdTheDeviceInFirstOpen();
  for (const Action action : GetParam().posted) run(m_app, action);
  EXPECT_TRUE(m_device.isHeld()) << "an action waited for the device";
  EXPECT_EQ(m_device.calls(), Calls{"open /a.mp3"});

  m_device.letGo();
  ASSERT_TRUE(m_app.FinishSounds());
  Calls expected{"open /a.mp3", "play 0"};
  expected.insert(expected.end(), GetParam().after.begin(), GetParam().after.end());
  expected.push_back("release");
  EXPECT_EQ(m_device.calls(), expected);
  EXPECT_TRUE(m_device.keptOffTheUiThread());
}

INSTANTIATE_TEST_SUITE_P(
    Queued, WhileTheDeviceHangs,
    ::testing::Values(
        QueuedRow{"StopAfterPlayWins", {Action::c_playLoopingB, Action::c_stop}, {"close"}},
        QueuedRow{"PlayAfterStopWins", {Action::c_stop, Action::c_playLoopingB}, {"open /b.mp3", "play 1"}},
        QueuedRow{"ToneKeepsItsPlace",
                  {Action::c_playOnceB, Action::c_beepLow, Action::c_stop},
                  {"beep 500 1000", "close"}},
        QueuedRow{
            "EveryToneSounds", {Action::c_beepLow, Action::c_beepHigh}, {"beep 500 1000", "beep 1000 1000"}},
        QueuedRow{"NothingMore", {}, {}}),
    apptest::RowName());

TEST_F(ProgramSound, ExitRunsThePendingStopThenReleases) {
  holdTheDeviceInFirstOpen();
  m_app.StopSound();
  m_device.letGo();
  EXPECT_TRUE(m_app.FinishSounds());
  EXPECT_FALSE(m_app.soundAbandoned());
  EXPECT_EQ(m_device.calls(), (Calls{"open /a.mp3", "play 0", "close", "release"}));
  EXPECT_FALSE(m_worker->hasThread()) << "the thread ends with Exit";
}

TEST_F(ProgramSound, ExitGivesUpOnADeviceThatDoesNotComeBack) {
  holdTheDeviceInFirstOpen();
  m_app.StopSound();
  // The device is still held when the limit runs out.
  EXPECT_FALSE(m_app.FinishSounds());
  EXPECT_TRUE(m_device.isHeld()) << "Exit waited for the device";
  EXPECT_TRUE(m_app.soundAbandoned());
  m_app.PlayOnce(kpl::String(u"/b.mp3"));

  // Coming back, the hung job ends its own calls; the stop, the release and anything later never run.
  m_device.letGo();
  ASSERT_TRUE(waitForNoThread(*m_worker));
  EXPECT_EQ(m_device.calls(), (Calls{"open /a.mp3", "play 0"}));
}

TEST(SoundWorker, KeepsNoThreadWhileIdleAndStartsOneForNewWork) {
  SoundWorker worker(std::chrono::milliseconds(20));
  EXPECT_FALSE(worker.hasThread());
  std::mutex mutex;
  std::vector<std::thread::id> ranOn;
  const auto job = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    ranOn.push_back(std::this_thread::get_id());
  };
  worker.post(SoundQueue::Kind::c_step, job);
  EXPECT_TRUE(waitForNoThread(worker)) << "an idle thread lingers on";
  worker.post(SoundQueue::Kind::c_step, job);
  ASSERT_TRUE(worker.finish(std::chrono::seconds(5)));
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(ranOn.size(), 2u);
  EXPECT_NE(ranOn[0], std::this_thread::get_id());
  EXPECT_NE(ranOn[1], std::this_thread::get_id());
}

}  // namespace
