/*
 * Builds a Sound on the rig's pulse device for each test and takes it down before the rig, whose
 * device it uses.
 */
#include "audio_fixture.h"

namespace kpl::test {

void AudioFolderTest::SetUp() {
  const std::string missing = PulseRig::missingTools();
  ASSERT_TRUE(missing.empty()) << missing << " missing: run scripts/install-deps.sh";
  ASSERT_FALSE(folder.empty());
  sound = new Sound(rig->pulseDevice);
  void* out = nullptr;
  ASSERT_EQ(1, sound->queryInterface(u"ISound", &out));
}

void AudioFolderTest::TearDown() {
  if (sound != nullptr) sound->release();
  sound = nullptr;
  rig.reset();
}

std::int32_t AudioFolderTest::open(const std::string& path) {
  const std::u16string wide(path.begin(), path.end());
  return sound->open(wide.c_str());
}

void SoundBackendTest::SetUp() {
  AudioFolderTest::SetUp();
  // A failed ASSERT in the base SetUp only returns from that function, so without this check the
  // rig would start hearing regardless.
  if (HasFatalFailure()) return;
  const std::string why = rig->startHearing();
  ASSERT_TRUE(why.empty()) << why;
}

}  // namespace kpl::test
