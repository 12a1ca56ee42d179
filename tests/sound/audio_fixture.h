#pragma once
// What the tests of the Linux sound device share: a temporary folder with
// tones made by sox, a kpl::Sound over a fresh device, and (SoundBackendTest)
// a private PulseAudio null sink whose monitor is recorded and measured.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pulse/pulse_sound_device.h"
#include "sound_kpl.h"
#include "sound_runs.h"
#include "support/pulse_server.h"

namespace kpl::test {

void sleepFor(double seconds);
// Polls until sound reports stopped, for up to seconds.
bool waitStopped(ISound& sound, double seconds);
// The runs as text for a failure message.
std::string describe(const std::vector<SoundRun>& runs);

// The file formats a tone is made in.
enum class ToneFormat { wav, mp3, flac, ogg };

class AudioFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A 440 Hz sine tone of seconds in format, made in the folder.
  std::string makeTone(const std::string& name, double seconds, ToneFormat format);
  std::int32_t open(const std::string& path);

  std::string folder;
  PulseSoundDevice device;
  Sound* sound = nullptr;
};

class SoundBackendTest : public AudioFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Lets the output drain, ends the recording and measures it.
  std::vector<SoundRun> heard();

  std::unique_ptr<PulseServer> server;
  std::unique_ptr<Recorder> recorder;
};

}  // namespace kpl::test
