#include "mci_rig.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "sound_waits.h"

namespace kpl::test {

namespace {

constexpr int kRecordingRate = 44100;
// Wine's output runs dry now and then on a busy machine; silences this short
// are its, not the device's.
constexpr double kDropout = 0.25;

// A Linux path named in the environment, as Wine reaches it; "" when unset.
std::string linuxPath(const char* variable) {
  const char* value = std::getenv(variable);
  return value == nullptr || *value == 0 ? "" : std::string("Z:") + value;
}

std::u16string wide(const std::string& path) { return std::u16string(path.begin(), path.end()); }

}  // namespace

const RigTraits& rigTraits() {
  // The digital video device plays WAV and MP3 files. Wine's keeps the
  // encoder's padding of an MP3, which a loop then plays too, and loses
  // about 0.15 s of every sound it starts.
  static const RigTraits traits{{ToneFormat::wav, ToneFormat::mp3}, 0.3, 150.0, 0.2};
  return traits;
}

std::unique_ptr<SoundRig> newSoundRig() { return std::make_unique<MciRig>(); }

std::u16string MciRig::tone(double seconds, ToneFormat format) {
  const std::string path = linuxPath("KPLSOUND_TONES") + "/" + toneName(seconds, format);
  EXPECT_TRUE(std::filesystem::exists(path)) << path << ": mci_sound_test.sh makes no such tone";
  return wide(path);
}

std::u16string MciRig::shippedSound(const std::string& file) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  const std::filesystem::path path = std::filesystem::path(exe).parent_path() / "resource" / file;
  const std::wstring text = path.wstring();
  return std::u16string(text.begin(), text.end());
}

std::string MciRig::startHearing() {
  const std::string recording = linuxPath("KPLSOUND_RECORDING");
  if (recording.empty()) return "KPLSOUND_RECORDING is not set: run the test through mci_sound_test.sh";
  std::error_code error;
  m_heardFrom = std::filesystem::file_size(recording, error);
  if (error) return recording + ": " + error.message();
  m_heardFrom -= m_heardFrom % sizeof(std::int16_t);
  return "";
}

std::vector<SoundRun> MciRig::heard() {
  sleepFor(0.4);
  std::ifstream in(linuxPath("KPLSOUND_RECORDING"), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(m_heardFrom));
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof(sample))) samples.push_back(sample);
  return bridgeGaps(soundRuns(samples, kRecordingRate), kDropout);
}

}  // namespace kpl::test
