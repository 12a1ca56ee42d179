#pragma once
// The program started against the recording fake back end and desktop, with
// a recording sound instance: what the main window and the rest windows tests share.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "fake_backend.h"
#include "fake_desktop.h"
#include "kpl/path_kpl.h"
#include "kplsound/isound.h"
#include "kpltoolapp.h"
#include "kpltooldlg.h"
#include "resources/main_window_resources.h"
#include "sound_queue.h"
#include "soundinstance.h"

namespace apptest {

namespace fs = std::filesystem;
using ui::TrayEvent;

constexpr int c_icon = resources::c_idAppIcon;
const std::string c_tray = "tray128";
const std::string c_window = "102";
const std::string c_hint = "单击这里隐藏或显示任务栏";

// Runs the sound work at once on the calling thread, so that it lands in the
// fake's one timeline between the window operations around it.
class InlineSoundQueue final : public SoundQueue {
 public:
  void post(Kind, Job job) override { job(); }
  bool finish(std::chrono::milliseconds) override { return true; }
};

// A sound instance that writes what the program asks of it into the fake's timeline.
class RecordingSound final : public kpl::ISound {
 public:
  explicit RecordingSound(ui::fake::FakeBackend& fake) : m_fake(fake) {}

  std::int32_t queryInterface(const kpl::wchar*, void** out) override {
    *out = nullptr;
    return 0;
  }
  std::int32_t addRef() override { return 2; }
  std::int32_t release() override {
    record("release");
    return 0;
  }
  std::int32_t open(const kpl::wchar* path) override { return record("open " + utf8(kpl::String(path))); }
  void close() override { record("close"); }
  std::int32_t play(std::int32_t repeat) override { return record("play " + std::to_string(repeat)); }
  std::int32_t stop() override { return record("stop"); }
  std::int32_t isStopped() override { return 1; }
  std::int32_t pause() override { return record("pause"); }
  std::int32_t resume() override { return record("resume"); }
  std::int32_t isPaused() override { return 0; }
  std::uint64_t getPosition() override { return 0; }
  std::uint64_t getLength() override { return 0; }

 private:
  std::int32_t record(const std::string& what) {
    m_fake.record("sound", what);
    return 1;
  }
  ui::fake::FakeBackend& m_fake;
};

struct Settings {
  uintc workTime = 120;
  uintc relaxTime = 10;
  bool homeMode = false;
};

class MainWindowTest : public apptest::TempFolderFixture {
 protected:
  void SetUp() override {
    TempFolderFixture::SetUp();
    ASSERT_FALSE(fs::exists(utf8(kpl::getModuleDir()) + "profile"))
        << "a profile folder next to the test would be read instead of the test's own settings";
    theApp().clear();
    useInlineSoundQueue();
  }

  void TearDown() override {
    theApp().ExitInstance();
    theApp().clear();
    TempFolderFixture::TearDown();
  }

  fs::path settingsFile() const { return m_config / "korrimand.Quillrest" / "Quillrest.xml"; }

  void writeSettings(const Settings& settings) {
    fs::create_directories(settingsFile().parent_path());
    apptest::writeBytes(settingsFile(),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n <workTime>" +
                            std::to_string(settings.workTime) + "</workTime>\r\n <relaxTime>" +
                            std::to_string(settings.relaxTime) + "</relaxTime>\r\n <homeMode>" +
                            (settings.homeMode ? "1" : "0") + "</homeMode>\r\n</profile>\r\n");
  }

  // The real sound instance goes; the recording one takes the slot.
  void useRecordingSound() {
    releaseSoundInstance(theApp());
    theApp().setSound(&m_sound);
  }

  // clear() puts the program's own sound thread back: tests that start again after it call this again.
  void useInlineSoundQueue() { theApp().setSoundQueue(std::make_unique<InlineSoundQueue>()); }

  void start(const Settings& settings = Settings()) {
    writeSettings(settings);
    useInlineSoundQueue();
    ASSERT_TRUE(theApp().InitInstance()) << m_fake.dump();
    useRecordingSound();
  }

  CkplToolDlg& dlg() { return *theApp().m_mainWindow; }
  const ui::fake::WindowState& window() { return m_fake.state(dlg()); }
  const ui::fake::TrayState& tray() {
    static const ui::fake::TrayState none;
    const ui::fake::TrayState* state = m_fake.tray(c_icon);
    EXPECT_NE(state, nullptr) << "no tray icon was ever made";
    return state != nullptr ? *state : none;
  }

  // One second passes and the timers fire once.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      ++apptest::g_now;
      m_fake.advanceTick();
    }
  }

  void chooseFromTrayMenu(int command) {
    m_fake.queueMenuChoice(command);
    ASSERT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::RightButtonDown));
    m_fake.runPending();
  }
  // The tray host shows the icon's menu itself (a StatusNotifierItem host).
  void chooseFromHostMenu(int command) {
    ASSERT_TRUE(m_fake.chooseTrayMenuItem(c_icon, command));
    m_fake.runPending();
  }

  // Position of the first record (window, op) in the timeline; -1 when there is none.
  int indexOf(const std::string& name, const std::string& op) const {
    const std::vector<ui::fake::Record>& records = m_fake.records();
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].window == name && records[i].op == op) return static_cast<int>(i);
    }
    return -1;
  }

  ui::fake::FakeBackend m_fake;
  ui::fake::FakeDesktop m_desktop{m_fake};
  RecordingSound m_sound{m_fake};
};

}  // namespace apptest
