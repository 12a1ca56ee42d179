#include "audio_fixture.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/child_process.h"

namespace kpl::test {

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool waitStopped(ISound& sound, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (sound.isStopped() == 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    sleepFor(0.02);
  }
  return true;
}

std::string describe(const std::vector<SoundRun>& runs) {
  std::string text;
  for (const SoundRun& run : runs) {
    text += " [" + std::to_string(run.start) + " +" + std::to_string(run.seconds) + "]";
  }
  return text.empty() ? " none" : text;
}

void AudioFolderTest::SetUp() {
  for (const char* tool : {"pulseaudio", "parecord", "sox", "lame"}) {
    ASSERT_FALSE(findTool(tool).empty()) << tool << " is missing: run scripts/install-deps.sh";
  }
  char pattern[] = "/tmp/kplsound-test-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  folder = pattern;
  sound = new Sound(device);
  void* out = nullptr;
  ASSERT_EQ(1, sound->queryInterface(u"ISound", &out));
}

void AudioFolderTest::TearDown() {
  if (sound != nullptr) sound->release();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::string AudioFolderTest::makeTone(const std::string& name, double seconds, ToneFormat format) {
  const std::string wav = folder + "/" + name + ".wav";
  const char* extension[] = {"wav", "mp3", "flac", "ogg"};
  const std::string path = folder + "/" + name + "." + extension[static_cast<int>(format)];
  // MP3 from lame, which marks its padding so that the decoder drops it; sox
  // writes the others itself.
  const std::string made = format == ToneFormat::mp3 ? wav : path;
  EXPECT_EQ(0, runTool({"sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", made, "synth",
                        std::to_string(seconds), "sine", "440", "vol", "0.5"}));
  if (format == ToneFormat::mp3) {
    EXPECT_EQ(0, runTool({"lame", "--quiet", wav, path}));
  }
  return path;
}

std::int32_t AudioFolderTest::open(const std::string& path) {
  const std::u16string wide(path.begin(), path.end());
  return sound->open(wide.c_str());
}

void SoundBackendTest::SetUp() {
  AudioFolderTest::SetUp();
  if (HasFatalFailure()) return;
  server.reset(new PulseServer(folder));
  ASSERT_TRUE(server->waitReady()) << "pulseaudio did not start:\n" << server->log();
  recorder.reset(new Recorder(folder + "/recording.raw"));
  ASSERT_TRUE(recorder->waitRecording()) << "parecord records nothing";
}

void SoundBackendTest::TearDown() {
  AudioFolderTest::TearDown();
  recorder.reset();
  server.reset();
}

std::vector<SoundRun> SoundBackendTest::heard() {
  sleepFor(0.4);
  recorder->stop();
  return soundRuns(recorder->samples(), recorder->rate());
}

}  // namespace kpl::test
