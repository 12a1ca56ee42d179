#pragma once
// The rig of the Linux sound device: tones made by sox (MP3 by lame) in a
// temporary folder, and a private PulseAudio null sink whose monitor is
// recorded and measured.

#include <memory>
#include <string>
#include <vector>

#include "pulse/pulse_sound_device.h"
#include "sound_rig.h"
#include "support/pulse_server.h"

namespace kpl::test {

class PulseRig final : public SoundRig {
 public:
  // Makes the temporary folder.
  PulseRig();
  // Ends the recorder and the server, and removes the folder.
  ~PulseRig() override;

  SoundDevice& device() override { return pulseDevice; }
  std::u16string tone(double seconds, ToneFormat format) override;
  std::u16string shippedSound(const std::string& file) override;
  // Starts the server and the recorder.
  std::string startHearing() override;
  std::vector<SoundRun> heard() override;

  // The tools the rig runs that this machine lacks, "" when none.
  static std::string missingTools();
  // A tone of seconds in format, made in the folder as name.
  std::string makeTone(const std::string& name, double seconds, ToneFormat format);

  std::string folder;
  PulseSoundDevice pulseDevice;
  std::unique_ptr<PulseServer> server;
  std::unique_ptr<Recorder> recorder;
};

}  // namespace kpl::test
