#pragma once
// What the tests of the Linux sound device beyond the contract share: the
// Linux rig and a kpl::Sound over its device, and (SoundBackendTest) the rig
// hearing its output.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pulse_rig.h"
#include "sound_kpl.h"
#include "sound_waits.h"

namespace kpl::test {

class AudioFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string makeTone(const std::string& name, double seconds, ToneFormat format) {
    return rig->makeTone(name, seconds, format);
  }
  std::int32_t open(const std::string& path);

  std::unique_ptr<PulseRig> rig{new PulseRig};
  const std::string folder = rig->folder;
  Sound* sound = nullptr;
};

class SoundBackendTest : public AudioFolderTest {
 protected:
  void SetUp() override;

  std::vector<SoundRun> heard() { return rig->heard(); }
};

}  // namespace kpl::test
