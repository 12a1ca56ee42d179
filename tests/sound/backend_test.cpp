// kpl::Sound over the GStreamer device, playing into a private PulseAudio null
// sink whose monitor is recorded and measured: what is heard, for how long,
// and what the state queries answer meanwhile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>

#include "gstreamer/gst_sound_device.h"
#include "gstreamer/gst_sound_errors.h"
#include "kplinterface/kplinterface.h"
#include "sound_kpl.h"
#include "sound_runs.h"
#include "support/child_process.h"
#include "support/pulse_server.h"

namespace kpl::test {
namespace {

namespace fs = std::filesystem;

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Each byte becomes one UTF-16 unit, so the result is right for ASCII text only.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Polls until the object reports stopped, for up to seconds.
bool waitStopped(ISound& sound, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The deadline is looked at only after an answer of 0, so a sound that has stopped counts as
  // stopped even when the answer comes late. A call that blocks can stretch the wait beyond the
  // given seconds.
  while (sound.isStopped() == 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    sleepFor(0.02);
  }
  return true;
}

// Formats runs for failure messages: a run from 0.1 s lasting 1.5 s gives " [0.100000 +1.500000]".
// The leading space lets the text follow a message directly.
std::string describe(const std::vector<SoundRun>& runs) {
  std::string text;
  for (const SoundRun& run : runs)
    text += " [" + std::to_string(run.start) + " +" + std::to_string(run.seconds) + "]";
  return text.empty() ? " none" : text;
}

// A temporary folder, the tools the tests cannot do without, and a kpl::Sound
// over a fresh GStreamer device.
class AudioFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing tool ends the set-up here, before a folder or a sound exists, so TearDown has to
    // cope with both being absent.
    for (const char* tool : {"pulseaudio", "parecord", "sox", "lame"}) {
      ASSERT_FALSE(findTool(tool).empty()) << tool << " is missing: run scripts/install-deps.sh";
    }
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/kplsound-test-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder = pattern;
    sound = new Sound(device);
    void* out = nullptr;
    ASSERT_EQ(1, sound->queryInterface(u"ISound", &out));
  }

  void TearDown() override {
    // Runs after a failed SetUp too, when sound may still be null.
    if (sound != nullptr) sound->release();
    // With an error code remove_all reports a failed removal instead of throwing, so a leftover
    // folder does not fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // A sine tone of seconds as WAV, or as MP3 encoded from it by lame.
  std::string makeTone(const std::string& name, double seconds, bool mp3) {
    const std::string wav = folder + "/" + name + ".wav";
    // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and this
    // method returns the path. If a tool fails, the test goes on and fails again at the open.
    EXPECT_EQ(0, runTool({"sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", wav, "synth",
                          std::to_string(seconds), "sine", "440", "vol", "0.5"}));
    if (!mp3) return wav;
    const std::string encoded = folder + "/" + name + ".mp3";
    EXPECT_EQ(0, runTool({"lame", "--quiet", wav, encoded}));
    return encoded;
  }

  std::int32_t open(const std::string& path) { return sound->open(wide(path).c_str()); }

  std::string folder;
  // The sound works through this device, so the device must outlive it: as a member it is
  // destroyed with the fixture, after TearDown has released the sound.
  GstSoundDevice device;
  Sound* sound = nullptr;
};

// Adds a private sound server and a recorder of its output to the folder and the sound. A test
// plays something, then calls heard() once, since that ends the recording, and compares the
// measured runs with what it asked for.
class SoundBackendTest : public AudioFolderTest {
 protected:
  void SetUp() override {
    AudioFolderTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check a
    // server would be started with no folder to live in.
    if (HasFatalFailure()) return;
    server.reset(new PulseServer(folder));
    ASSERT_TRUE(server->waitReady()) << "pulseaudio did not start:\n" << server->log();
    recorder.reset(new Recorder(folder + "/recording.raw"));
    ASSERT_TRUE(recorder->waitRecording()) << "parecord records nothing";
  }

  void TearDown() override {
    // The sound goes first, while its server still runs, so releasing it does not depend on a
    // server that has gone. The recorder ends before the server it records from.
    AudioFolderTest::TearDown();
    recorder.reset();
    server.reset();
  }

  // Lets the output drain, ends the recording and measures it.
  std::vector<SoundRun> heard() {
    // The last samples may still be on their way through the server when the device reports
    // stopped; ending the recording at once would shorten the last run.
    sleepFor(0.4);
    recorder->stop();
    return soundRuns(recorder->samples(), recorder->rate());
  }

  std::unique_ptr<PulseServer> server;
  std::unique_ptr<Recorder> recorder;
};

struct Format {
  const char* name;
  bool mp3;
};

// gtest finds PrintTo by the argument's type; without it, it would print the raw bytes of the
// struct, pointers included.
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

class SoundFormatTest : public SoundBackendTest, public ::testing::WithParamInterface<Format> {};

TEST_P(SoundFormatTest, PlaysOnceForTheFileLengthThenReportsStopped) {
  ASSERT_EQ(1, open(makeTone("tone", 1.5, GetParam().mp3)));
  EXPECT_EQ(1, sound->isStopped());  // open, not yet playing
  EXPECT_EQ(0, sound->isPaused());
  // The tolerance leaves room for MP3 padding: a frame holds 1152 samples, about 26 ms at 44.1
  // kHz, so 60 ms is a little over two frames.
  EXPECT_NEAR(1500.0, double(sound->getLength()), 60.0);
  EXPECT_LE(sound->getPosition(), 20u);

  ASSERT_EQ(1, sound->play(0));
  // Playing must be reported as soon as play returns. Otherwise waitStopped below could succeed
  // before the sound had even begun.
  EXPECT_EQ(0, sound->isStopped());
  EXPECT_EQ(0, sound->isPaused());
  ASSERT_TRUE(waitStopped(*sound, 5.0)) << "still playing long after the end";
  // At the end the position stays at the length and does not fall back to 0.
  EXPECT_NEAR(double(sound->getLength()), double(sound->getPosition()), 60.0);

  const std::vector<SoundRun> runs = heard();
  ASSERT_EQ(1u, runs.size()) << describe(runs);
  EXPECT_NEAR(1.5, runs[0].seconds, 0.1) << describe(runs);
}

TEST_P(SoundFormatTest, LoopPlaysOnPastTheEndWithoutAGapUntilClose) {
  ASSERT_EQ(1, open(makeTone("tone", 1.0, GetParam().mp3)));
  ASSERT_EQ(1, sound->play(1));
  // 3.4 s of a 1.0 s tone is three full rounds and part of a fourth, so the seam between end and
  // start is crossed three times.
  sleepFor(3.4);
  EXPECT_EQ(0, sound->isStopped());
  EXPECT_EQ(0, sound->isPaused());
  // About 400 ms is expected here; a position counted over all rounds would be near 3400 and fail.
  EXPECT_LT(sound->getPosition(), sound->getLength());  // within the current round
  sound->close();
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(0u, sound->getLength());

  const std::vector<SoundRun> runs = heard();
  ASSERT_EQ(1u, runs.size()) << "a gap or an early end:" << describe(runs);
  EXPECT_NEAR(3.4, runs[0].seconds, 0.25) << describe(runs);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFormatTest,
                         ::testing::Values(Format{"wav", false}, Format{"mp3", true}),
                         [](const ::testing::TestParamInfo<Format>& param) { return param.param.name; });

TEST_F(SoundBackendTest, PauseSilencesAndResumeGoesOnWhereItStopped) {
  ASSERT_EQ(1, open(makeTone("tone", 2.0, false)));
  ASSERT_EQ(1, sound->play(0));
  sleepFor(0.6);
  ASSERT_EQ(1, sound->pause());
  EXPECT_EQ(1, sound->isPaused());
  EXPECT_EQ(0, sound->isStopped());
  const std::uint64_t pausedAt = sound->getPosition();
  // The wide tolerance covers the start of the output and the timing of the sleep; the check after
  // the pause is stricter, because the position must then stand still.
  EXPECT_NEAR(600.0, double(pausedAt), 150.0);
  sleepFor(1.0);
  EXPECT_NEAR(double(pausedAt), double(sound->getPosition()), 30.0);
  EXPECT_EQ(1, sound->isPaused());

  ASSERT_EQ(1, sound->resume());
  EXPECT_EQ(0, sound->isPaused());
  EXPECT_EQ(0, sound->isStopped());
  ASSERT_TRUE(waitStopped(*sound, 5.0));

  const std::vector<SoundRun> runs = heard();
  ASSERT_EQ(2u, runs.size()) << describe(runs);
  // About 0.6 s before the pause and 1.4 s after it: the sum shows that resuming neither skips nor
  // repeats a part of the file.
  EXPECT_NEAR(2.0, runs[0].seconds + runs[1].seconds, 0.12) << describe(runs);
  // The silence between the runs must match the pause of 1.0 s.
  EXPECT_NEAR(1.0, runs[1].start - (runs[0].start + runs[0].seconds), 0.2) << describe(runs);
}

TEST_F(SoundBackendTest, PlayAfterTheEndStartsTheFileAgain) {
  ASSERT_EQ(1, open(makeTone("tone", 0.8, true)));
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(1, sound->play(0));
    EXPECT_EQ(0, sound->isStopped());
    ASSERT_TRUE(waitStopped(*sound, 5.0)) << "round " << round;
    // Leaves silence between the rounds, so that the recording shows two runs and not one long
    // one.
    sleepFor(0.3);
  }
  const std::vector<SoundRun> runs = heard();
  ASSERT_EQ(2u, runs.size()) << describe(runs);
  EXPECT_NEAR(0.8, runs[0].seconds, 0.1) << describe(runs);
  EXPECT_NEAR(0.8, runs[1].seconds, 0.1) << describe(runs);
}

TEST_F(SoundBackendTest, StopSilencesALoopAndReportsStopped) {
  ASSERT_EQ(1, open(makeTone("tone", 1.0, false)));
  ASSERT_EQ(1, sound->play(1));
  // Stops in the second round, so it is the repeating that is ended and not a first pass.
  sleepFor(1.5);
  ASSERT_EQ(1, sound->stop());
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(0, sound->isPaused());
  // A full round's length: a loop that went on in spite of the stop would show up in the state or
  // lengthen the run.
  sleepFor(1.0);
  EXPECT_EQ(1, sound->isStopped());

  const std::vector<SoundRun> runs = heard();
  ASSERT_EQ(1u, runs.size()) << describe(runs);
  EXPECT_NEAR(1.5, runs[0].seconds, 0.2) << describe(runs);
}

TEST_F(SoundBackendTest, ANewOpenEndsThePreviousSound) {
  ASSERT_EQ(1, open(makeTone("long", 5.0, false)));
  ASSERT_EQ(1, sound->play(0));
  sleepFor(0.8);
  // The short tone is made before open is called, so the long one plays on while sox and lame
  // work. That time varies, which is why only a range for the total is checked below.
  ASSERT_EQ(1, open(makeTone("short", 0.5, true)));
  EXPECT_EQ(1, sound->isStopped());
  ASSERT_EQ(1, sound->play(0));
  ASSERT_TRUE(waitStopped(*sound, 5.0));

  // The long tone is cut at the second open; the short one follows.
  const std::vector<SoundRun> runs = heard();
  ASSERT_FALSE(runs.empty());
  double total = 0;
  for (const SoundRun& run : runs) total += run.seconds;
  // About 0.8 s and 0.5 s make 1.3 s plus the encoding time; a long tone that was not cut would
  // add up to 5 s. The number of runs is left open, as the two tones may follow closely.
  EXPECT_LT(total, 2.0) << describe(runs);
  EXPECT_GT(total, 1.0) << describe(runs);
}

struct OpenFailure {
  const char* name;
  const char* file;  // made in the folder: "missing", "text" or "folder"; "" is the empty path
  uintc error;
};

void PrintTo(const OpenFailure& f, std::ostream* os) { *os << f.name; }

// Runs with a working server, so that the file is the only reason for an open to fail.
class SoundOpenFailureTest : public SoundBackendTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(SoundOpenFailureTest, GivesZeroAndTheDeviceErrorAndStaysHarmless) {
  const std::string kind = GetParam().file;
  // Stays empty for the empty path case, which matches none of the kinds below.
  std::string path;
  if (kind == "missing") path = folder + "/missing.mp3";
  if (kind == "text") {
    path = folder + "/notes.mp3";
    std::ofstream(path) << "These are notes, not music.\n";
  }
  if (kind == "folder") path = folder;
  // Clears the last error, so that what is read below comes from this open.
  kplISetLastError(0, u"");

  EXPECT_EQ(0, open(path));
  EXPECT_EQ(std::int32_t(GetParam().error), kplIGetLastError());
  EXPECT_EQ(std::u16string(gstSoundErrorText(GetParam().error)), kplIGetLastErrorStr());
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(1, sound->play(0));  // nothing open: nothing to start
  EXPECT_EQ(0u, sound->getLength());
}

INSTANTIATE_TEST_SUITE_P(Files, SoundOpenFailureTest,
                         ::testing::Values(OpenFailure{"MissingFile", "missing", kSoundFileNotFound},
                                           OpenFailure{"TextNamedMp3", "text", kSoundUnsupportedFormat},
                                           OpenFailure{"Folder", "folder", kSoundCannotRead},
                                           OpenFailure{"EmptyPath", "", kSoundFileNotFound}),
                         [](const ::testing::TestParamInfo<OpenFailure>& param) { return param.param.name; });

// The number of files this process has open.
std::size_t openFileCount() {
  // The iterator's own descriptor is counted too, but in every call alike, so differences between
  // two counts are right.
  return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

// Every open builds a pipeline with its own bus and sound server connection;
// closing, failing or reopening must take all of it down again.
TEST_F(SoundBackendTest, OpensLeaveNothingBehind) {
  const std::string tone = makeTone("tone", 0.3, true);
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
  openEach();  // the first round loads what stays loaded
  const std::size_t before = openFileCount();
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) openEach();
  // One file left open per round would give before + 10 and fail; a few that come and go
  // independently of the rounds are tolerated.
  EXPECT_LT(openFileCount(), before + kRounds) << "files are left open by every round";
}

// A sound server that stops answering: libpulse waits half a minute for each
// answer, the caller of the device only a few seconds.
TEST_F(SoundBackendTest, AHangingServerHoldsNoCallForLong) {
  constexpr double kWellBelowTheServerTimeout = 8.0;
  const std::string tone = makeTone("tone", 3.0, false);
  ASSERT_EQ(1, open(tone));
  ASSERT_EQ(1, sound->play(1));
  sleepFor(0.5);
  // Frozen while the loop plays, so stop and close meet a stream that is still running.
  server->freeze();
  sleepFor(0.2);

  struct Call {
    const char* name;
    std::function<void()> run;
  };
  const Call calls[] = {
      {"stop", [this] { sound->stop(); }},
      {"close", [this] { sound->close(); }},
      {"open",
       [&] {
         kplISetLastError(0, u"");
         EXPECT_EQ(0, open(tone));
         EXPECT_EQ(std::int32_t(kSoundNotReady), kplIGetLastError());
       }},
      {"isStopped", [this] { EXPECT_EQ(1, sound->isStopped()); }},
  };
  // Each call is timed alone, and the order matters: the failed open leaves nothing open, so
  // isStopped must then answer 1.
  for (const Call& call : calls) {
    const auto start = std::chrono::steady_clock::now();
    call.run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), kWellBelowTheServerTimeout) << call.name;
  }

  // Once the server answers again, so does the device.
  server->thaw();
  // The sound has to be opened again, because the attempt during the freeze left none open.
  ASSERT_EQ(1, open(tone)) << "last error " << kplIGetLastError();
  ASSERT_EQ(1, sound->play(0));
  EXPECT_EQ(0, sound->isStopped());
}

// No server at all: the program must stay silent, not fail.
class SoundWithoutServerTest : public AudioFolderTest {
 protected:
  void SetUp() override {
    AudioFolderTest::SetUp();
    // Set after the base SetUp, which makes the folder, and before any open. No socket exists at
    // this path, so there is nothing to connect to.
    setenv("PULSE_SERVER", ("unix:" + folder + "/no-server-here").c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process; left set, it would reach the tests that run
    // later in it.
    unsetenv("PULSE_SERVER");
    AudioFolderTest::TearDown();
  }
};

TEST_F(SoundWithoutServerTest, OpenGivesZeroWithNoAudioOutput) {
  kplISetLastError(0, u"");
  EXPECT_EQ(0, open(makeTone("tone", 0.5, true)));
  EXPECT_EQ(std::int32_t(kSoundNoAudioOutput), kplIGetLastError());
  EXPECT_EQ(std::u16string(gstSoundErrorText(kSoundNoAudioOutput)), kplIGetLastErrorStr());
  EXPECT_EQ(1, sound->play(1));
  EXPECT_EQ(1, sound->isStopped());
}

// The sounds the program ships, as the build copies them next to it.
struct ShippedSound {
  const char* file;
  std::uint64_t minMs;
  std::uint64_t maxMs;
};

void PrintTo(const ShippedSound& s, std::ostream* os) { *os << s.file; }

class ShippedSoundTest : public SoundBackendTest, public ::testing::WithParamInterface<ShippedSound> {};

TEST_P(ShippedSoundTest, OpensWithItsLength) {
  // Found through the running executable, so the test does not depend on the working directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  const std::string path = (exe.parent_path() / "resource" / GetParam().file).string();
  ASSERT_EQ(1, open(path)) << path;
  EXPECT_GE(sound->getLength(), GetParam().minMs);
  EXPECT_LE(sound->getLength(), GetParam().maxMs);
}

INSTANTIATE_TEST_SUITE_P(Resource, ShippedSoundTest,
                         ::testing::Values(ShippedSound{"relax.mp3", 30000, 60000},
                                           ShippedSound{"relaxNotice.mp3", 200, 3000},
                                           ShippedSound{"relaxEnd.mp3", 500, 5000}),
                         [](const ::testing::TestParamInfo<ShippedSound>& param) {
                           // gtest allows no dot in a test name, so "relaxNotice.mp3" becomes
                           // "relaxNotice".
                           const std::string file = param.param.file;
                           return file.substr(0, file.find('.'));
                         });

}  // namespace
}  // namespace kpl::test
