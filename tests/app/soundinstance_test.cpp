// The sound slot and its three actions, the instance from the real sound
// component, and the program without the component: silent, nothing else changes.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "kpl/path_kpl.h"
#include "kplsound/isound.h"
#include "kpltoolapp.h"
#include "restcycle.h"
#include "soundinstance.h"
#include "support/environment.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using apptest::Call;
using apptest::folder;
using apptest::utf8;

// Records the calls the program makes; counts references like a component object.
class FakeSound final : public kpl::ISound {
 public:
  std::int32_t queryInterface(const kpl::wchar*, void** out) override {
    *out = nullptr;
    return 0;
  }
  std::int32_t addRef() override { return ++references; }
  std::int32_t release() override {
    calls.push_back("release");
    return references--;
  }
  std::int32_t open(const kpl::wchar* path) override {
    calls.push_back("open " + utf8(kpl::String(path)));
    return 1;
  }
  void close() override { calls.push_back("close"); }
  std::int32_t play(std::int32_t repeat) override {
    calls.push_back("play " + std::to_string(repeat));
    return 1;
  }
  std::int32_t stop() override { return record("stop"); }
  std::int32_t isStopped() override { return record("isStopped"); }
  std::int32_t pause() override { return record("pause"); }
  std::int32_t resume() override { return record("resume"); }
  std::int32_t isPaused() override { return record("isPaused"); }
  std::uint64_t getPosition() override { return static_cast<std::uint64_t>(record("getPosition")); }
  std::uint64_t getLength() override { return static_cast<std::uint64_t>(record("getLength")); }

  std::int32_t references = 1;
  std::vector<std::string> calls;

 private:
  std::int32_t record(const char* what) {
    calls.push_back(what);
    return 1;
  }
};

enum class Action { c_playOnce, c_playLooping, c_stopSound };

struct ActionRow {
  const char* name;
  Action action;
  std::vector<std::string> calls;
};

std::ostream& operator<<(std::ostream& out, const ActionRow& row) { return out << row.name; }

void run(CkplToolApp& app, Action action, const kpl::String& path) {
  switch (action) {
    case Action::c_playOnce:
      app.PlayOnce(path);
      break;
    case Action::c_playLooping:
      app.PlayLooping(path);
      break;
    case Action::c_stopSound:
      app.StopSound();
      break;
  }
}

class SoundAction : public ::testing::TestWithParam<ActionRow> {};

TEST_P(SoundAction, CallsTheInstance) {
  FakeSound sound;
  CkplToolApp app;
  app.setSound(&sound);
  run(app, GetParam().action, kpl::String(u"/音乐/relax.mp3"));
  // The action ran on the sound thread; finishing waits for it and releases the instance.
  ASSERT_TRUE(app.FinishSounds());
  std::vector<std::string> expected = GetParam().calls;
  expected.push_back("release");
  EXPECT_EQ(sound.calls, expected);
  EXPECT_EQ(sound.references, 0);
}

TEST_P(SoundAction, DoesNothingWithAnEmptySlot) {
  CkplToolApp app;
  run(app, GetParam().action, kpl::String(u"/音乐/relax.mp3"));
  EXPECT_EQ(app.sound(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, SoundAction,
    ::testing::Values(ActionRow{"PlayOnce", Action::c_playOnce, {"open /音乐/relax.mp3", "play 0"}},
                      ActionRow{"PlayLooping", Action::c_playLooping, {"open /音乐/relax.mp3", "play 1"}},
                      ActionRow{"StopSound", Action::c_stopSound, {"close"}}),
    apptest::RowName());

TEST(SoundSlot, ReleaseDropsTheOneReferenceOnce) {
  FakeSound sound;
  CkplToolApp app;
  app.setSound(&sound);
  releaseSoundInstance(app);
  EXPECT_EQ(sound.references, 0);
  EXPECT_EQ(app.sound(), nullptr);
  releaseSoundInstance(app);
  EXPECT_EQ(sound.references, 0);
}

TEST(SoundSlot, ClearReleasesTheInstanceAndTheRecord) {
  FakeSound sound;
  CkplToolApp app;
  app.ResetSettings();
  app.NormaliseSettings();
  app.m_exitRequested = true;
  app.setSound(&sound);
  app.clear();
  EXPECT_EQ(sound.references, 0);
  EXPECT_EQ(app.sound(), nullptr);
  EXPECT_TRUE(app.m_relaxMusic.isEmpty());
  EXPECT_EQ(app.m_workTime.size(), 0u);
  EXPECT_FALSE(app.m_homeMode);
  EXPECT_FALSE(app.m_exitRequested);
}

// kplsound-1 lies next to this test program, where the runtime looks for it.
TEST(RealSoundComponent, FillsTheSlotAndReleasesTheOldInstanceFirst) {
  FakeSound previous;
  CkplToolApp app;
  app.setSound(&previous);
  ASSERT_TRUE(acquireSoundInstance(app));
  EXPECT_EQ(previous.references, 0);
  ASSERT_NE(app.sound(), nullptr);
  EXPECT_NE(app.sound(), static_cast<kpl::ISound*>(&previous));

  void* same = nullptr;
  ASSERT_EQ(app.sound()->queryInterface(u"ISound", &same), 1);
  EXPECT_EQ(same, static_cast<void*>(app.sound()));
  // Two references now: ours and the one just taken; release returns the count before.
  EXPECT_EQ(app.sound()->release(), 2);

  // A file that is not there: the action is silent and nothing breaks.
  app.PlayOnce(kpl::String(u"/nonexistent-quillrest/x.mp3"));
  app.StopSound();
  EXPECT_TRUE(app.FinishSounds());
  EXPECT_EQ(app.sound(), nullptr);
}

// Without the sound component (this program copied, with the runtime only,
// into a folder of its own): the slot stays empty and the cycle, persistence
// and company-mode beeps go on. The test runs itself in that copy.
constexpr const char* c_soundlessVariable = "QUILLREST_TEST_WITHOUT_SOUND_COMPONENT";

#ifdef _WIN32
constexpr const char* c_runtimeFile = "kplinterface-1.dll";
constexpr const char* c_soundFile = "kplsound-1.dll";
#else
constexpr const char* c_runtimeFile = "libkplinterface-1.so";
constexpr const char* c_soundFile = "kplsound-1.so";
#endif

// The command line that runs the copy's one test with its output into log.
std::string shellCommand(const fs::path& program, const fs::path& log) {
  const std::string line = "\"" + program.string() +
                           "\" --gtest_filter=SoundComponentMissing.ProgramRunsSilently > \"" + log.string() +
                           "\" 2>&1";
#ifdef _WIN32
  return "\"" + line + "\"";  // cmd takes the outer quotes off, the inner ones stay
#else
  return line;
#endif
}

// The program's exit code from what std::system returned; -1 when it did not exit.
int exitCode(int status) {
#ifdef _WIN32
  return status;
#else
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

class SoundComponentMissing : public apptest::TempFolderFixture {
 protected:
  void checkInsideCopy() {
    CkplToolApp app;
    {
      const kpl_test::LogCapture log;
      EXPECT_FALSE(acquireSoundInstance(app));
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].rfind("warning: no sound component (kplsound-1): ", 0), 0u) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find("; the rests stay silent"), std::string::npos) << log.lines()[0];
    }
    EXPECT_EQ(app.sound(), nullptr);
    app.LoadSettings(folder(m_bin));
    EXPECT_EQ(app.m_workTime.size(), 3120u);
    app.m_homeMode = false;
    app.SaveSettings();
    EXPECT_TRUE(fs::exists(m_config / "korrimand.Quillrest" / "Quillrest.xml"));

    class Host : public apptest::RecordingHost {
     public:
      explicit Host(CkplToolApp& owner) : RecordingHost(20, 5), m_app(owner) {}
      void PlayOnce(CycleSound sound) override {
        RecordingHost::PlayOnce(sound);
        m_app.PlayOnce(m_app.m_relaxEndMusic);
      }

     private:
      CkplToolApp& m_app;
    };
    for (const bool homeMode : {false, true}) {
      app.m_homeMode = homeMode;
      app.m_workTime.setSize(20);
      app.m_relaxTime.setSize(5);
      Host host(app);
      host.settings = app.cycleSettings();
      RestCycle cycle(host);
      for (host.tick = 1; host.tick <= 25; ++host.tick) cycle.Tick();
      const std::vector<Call> expected = {{5, "OpenReminder 15"},
                                          {20, "CloseReminder"},
                                          {20, "OpenLockScreen"},
                                          {25, "CloseLockScreen"},
                                          {25, homeMode ? "PlayOnce end" : "Beep 500 1000"}};
      EXPECT_EQ(host.calls, expected) << "home mode " << homeMode;
    }
    releaseSoundInstance(app);
  }
};

TEST_F(SoundComponentMissing, ProgramRunsSilently) {
  if (std::getenv(c_soundlessVariable) != nullptr) {
    checkInsideCopy();
    return;
  }
  const fs::path self = fs::u8path(utf8(kpl::getModulePath()));
  const fs::path copy = m_root / "soundless";
  fs::create_directories(copy);
  fs::copy_file(self, copy / self.filename());
  fs::copy_file(self.parent_path() / c_runtimeFile, copy / c_runtimeFile);
  ASSERT_TRUE(fs::exists(self.parent_path() / c_soundFile)) << "the real component should be built";
  ASSERT_FALSE(fs::exists(copy / c_soundFile));

  const fs::path log = m_root / "soundless.log";
  kpl::test::ScopedEnv env;
  env.set(c_soundlessVariable, "1");
  const int status = std::system(shellCommand(copy / self.filename(), log).c_str());
  ASSERT_EQ(exitCode(status), 0) << apptest::readBytes(log);
  EXPECT_NE(apptest::readBytes(log).find("[  PASSED  ] 1 test"), std::string::npos)
      << apptest::readBytes(log);
}

}  // namespace
