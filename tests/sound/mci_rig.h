#pragma once
// The rig of the Windows sound device under Wine. The test driver
// (mci_sound_test.sh) makes the tones, starts a private PulseAudio null sink
// that Wine plays into and records its monitor into a file: those are Linux
// programs, which a Windows program can neither start nor wait for. It names
// them in the environment: KPLSOUND_TONES, the tones' folder, and
// KPLSOUND_RECORDING, the recording (Linux paths, reached through Wine's Z:).

#include <cstdint>
#include <string>
#include <vector>

#include "mci/mci_sound_device.h"
#include "sound_rig.h"

namespace kpl::test {

class MciRig final : public SoundRig {
 public:
  SoundDevice& device() override { return m_device; }
  std::u16string tone(double seconds, ToneFormat format) override;
  std::u16string shippedSound(const std::string& file) override;
  // Hears what the recording holds from here on.
  std::string startHearing() override;
  std::vector<SoundRun> heard() override;

 private:
  MciSoundDevice m_device;
  std::uintmax_t m_heardFrom = 0;  // the byte of the recording where hearing started
};

}  // namespace kpl::test
