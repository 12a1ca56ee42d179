// The Linux sound device when things go wrong: files it must refuse, a sound
// server that is missing, frozen or gone, and what it must leave behind.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "audio_fixture.h"
#include "kpl/log_kpl.h"
#include "kplinterface/kplinterface.h"
#include "pulse/pulse_sound_errors.h"
#include "support/log_capture.h"

namespace kpl::test {
namespace {

namespace fs = std::filesystem;

void expectLastError(uintc error) {
  EXPECT_EQ(std::int32_t(error), kplIGetLastError());
  EXPECT_EQ(std::u16string(pulseSoundErrorText(error)), kplIGetLastErrorStr());
}

struct OpenFailure {
  const char* name;
  // Made in the folder: "missing", "text", "cut", "folder", "fifo"; "" is the
  // empty path; anything else is a path as it is.
  const char* file;
  uintc error;
};

void PrintTo(const OpenFailure& f, std::ostream* os) { *os << f.name; }

// Refused before any sound server is asked, so these run without one.
class SoundOpenFailureTest : public AudioFolderTest, public ::testing::WithParamInterface<OpenFailure> {
 protected:
  std::string pathOf(const std::string& kind) {
    if (kind == "missing") return folder + "/missing.mp3";
    if (kind == "text") {
      std::ofstream(folder + "/notes.mp3") << "These are notes, not music.\n";
      return folder + "/notes.mp3";
    }
    if (kind == "cut") {
      // A WAV whose header ends in the middle of its format chunk.
      const std::string wav = makeTone("cut", 0.5, ToneFormat::wav);
      fs::resize_file(wav, 30);
      return wav;
    }
    if (kind == "folder") return folder;
    if (kind == "fifo") {
      // Opened for reading without a writer, a pipe would block; read, it never ends.
      EXPECT_EQ(0, mkfifo((folder + "/pipe.mp3").c_str(), 0600));
      return folder + "/pipe.mp3";
    }
    return kind;
  }
};

TEST_P(SoundOpenFailureTest, GivesZeroAndTheDeviceErrorAndStaysHarmless) {
  const std::string path = pathOf(GetParam().file);
  kplISetLastError(0, u"");

  EXPECT_EQ(0, open(path));
  expectLastError(GetParam().error);
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(1, sound->play(0));  // nothing open: nothing to start
  EXPECT_EQ(0u, sound->getLength());
}

INSTANTIATE_TEST_SUITE_P(Files, SoundOpenFailureTest,
                         ::testing::Values(OpenFailure{"MissingFile", "missing", kSoundFileNotFound},
                                           OpenFailure{"TextNamedMp3", "text", kSoundUnsupportedFormat},
                                           OpenFailure{"CutHeader", "cut", kSoundUnsupportedFormat},
                                           OpenFailure{"Folder", "folder", kSoundNotAFile},
                                           OpenFailure{"Fifo", "fifo", kSoundNotAFile},
                                           OpenFailure{"DeviceFile", "/dev/zero", kSoundNotAFile},
                                           OpenFailure{"EmptyPath", "", kSoundFileNotFound}),
                         [](const ::testing::TestParamInfo<OpenFailure>& param) { return param.param.name; });

// The number of files this process has open.
std::size_t openFileCount() {
  return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

// Every open holds a file, and every play a stream; closing, failing or
// reopening must give all of it back.
TEST_F(SoundBackendTest, OpensLeaveNothingBehind) {
  const std::string tone = makeTone("tone", 0.3, ToneFormat::mp3);
  const std::string text = folder + "/notes.mp3";
  std::ofstream(text) << "These are notes, not music.\n";
  const std::string paths[] = {tone, folder + "/missing.mp3", text};
  auto openEach = [&] {
    for (const std::string& path : paths) {
      if (open(path) == 1) sound->play(0);
    }
    sound->close();
    sound->isStopped();  // answered once the device has done all the closing asked before
  };
  openEach();  // the first round makes the connection, which stays
  const std::size_t before = openFileCount();
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) openEach();
  EXPECT_LT(openFileCount(), before + kRounds) << "files are left open by every round";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A sound server that stops answering: libpulse would wait half a minute for
// its answer, the caller of the device waits the call budget. A play that
// failed so must not start once the server answers again.
TEST_F(SoundBackendTest, AFrozenServerFailsAPlayWithinTheBudgetAndItNeverStartsLater) {
  const double budget = std::chrono::duration<double>(kSoundCallBudget).count();
  const std::string tone = makeTone("tone", 3.0, ToneFormat::wav);
  ASSERT_EQ(1, open(tone));
  ASSERT_EQ(1, sound->play(1));
  sleepFor(0.5);
  ASSERT_EQ(1, sound->stop());
  sleepFor(0.3);
  rig->server->freeze();

  kplISetLastError(0, u"");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, sound->play(1));
  expectLastError(kSoundNotReady);
  EXPECT_LT(secondsSince(start), budget + 1.0);
  // What needs no answer of the server is still answered at once.
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(1, open(tone));
  EXPECT_EQ(0, sound->play(0));
  EXPECT_LT(secondsSince(start), budget + 1.0);

  rig->server->thaw();
  sleepFor(1.0);
  EXPECT_EQ(1, sound->isStopped());
  const std::vector<SoundRun> runs = heard();
  ASSERT_EQ(1u, runs.size()) << "a failed play was heard:" << describe(runs);
  EXPECT_NEAR(0.5, runs[0].seconds, 0.15) << describe(runs);

  // Once the server answers again, so does the device.
  ASSERT_EQ(1, sound->play(0)) << "last error " << kplIGetLastError();
  EXPECT_EQ(0, sound->isStopped());
}

TEST_F(SoundBackendTest, AServerThatWentAwayIsConnectedAnewOnTheNextPlay) {
  const std::string tone = makeTone("tone", 0.8, ToneFormat::wav);
  const std::string socket = "unix:" + folder + "/native";
  ASSERT_EQ(1, open(tone));
  ASSERT_EQ(1, sound->play(1));
  sleepFor(0.3);
  rig->recorder.reset();
  rig->server.reset();
  setenv("PULSE_SERVER", socket.c_str(), 1);
  EXPECT_TRUE(waitStopped(*sound, 5.0)) << "still playing without a server";
  kplISetLastError(0, u"");
  EXPECT_EQ(0, sound->play(0));
  expectLastError(kSoundNoAudioOutput);

  rig->server.reset(new PulseServer(folder));
  ASSERT_TRUE(rig->server->waitReady()) << rig->server->log();
  rig->recorder.reset(new Recorder(folder + "/again.raw"));
  ASSERT_TRUE(rig->recorder->waitRecording());
  ASSERT_EQ(1, open(tone)) << "last error " << kplIGetLastError();
  ASSERT_EQ(1, sound->play(0)) << "last error " << kplIGetLastError();
  ASSERT_TRUE(waitStopped(*sound, 5.0));
  const std::vector<SoundRun> runs = heard();
  ASSERT_EQ(1u, runs.size()) << describe(runs);
  EXPECT_NEAR(0.8, runs[0].seconds, 0.1) << describe(runs);
}

// No server at all: the program stays silent, and its log says why once.
class SoundWithoutServerTest : public AudioFolderTest {
 protected:
  void SetUp() override {
    AudioFolderTest::SetUp();
    setenv("PULSE_SERVER", ("unix:" + folder + "/no-server-here").c_str(), 1);
    m_log = std::make_unique<kpl_test::LogCapture>();
  }
  void TearDown() override {
    m_log.reset();
    unsetenv("PULSE_SERVER");
    AudioFolderTest::TearDown();
  }

  std::unique_ptr<kpl_test::LogCapture> m_log;
};

TEST_F(SoundWithoutServerTest, OpenGivesZeroWithNoAudioOutputAndTheLogSaysSoOnce) {
  const std::string tone = makeTone("tone", 0.5, ToneFormat::mp3);
  for (int attempt = 0; attempt < 3; ++attempt) {
    kplISetLastError(0, u"");
    EXPECT_EQ(0, open(tone)) << "attempt " << attempt;
    expectLastError(kSoundNoAudioOutput);
    EXPECT_EQ(1, sound->play(1));
    EXPECT_EQ(1, sound->isStopped());
  }
  const std::vector<std::string>& lines = m_log->lines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("no sound server")) << lines[0];
}

}  // namespace
}  // namespace kpl::test
