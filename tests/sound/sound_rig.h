#pragma once
// What the contract tests of a sound device need from the platform it plays
// on: the device, tones to play and ears on its output. Each platform's test
// program links its own rig: pulse_rig.cpp (Linux) or mci_rig.cpp (Windows).

#include <memory>
#include <string>
#include <vector>

#include "sound_device.h"
#include "sound_runs.h"

namespace kpl::test {

// The file formats a tone is made in.
enum class ToneFormat { wav, mp3, flac, ogg };

inline std::string extensionOf(ToneFormat format) {
  const char* extensions[] = {"wav", "mp3", "flac", "ogg"};
  return extensions[static_cast<int>(format)];
}

// The file name of a rig's tone of seconds in format: "tone-1500.mp3".
inline std::string toneName(double seconds, ToneFormat format) {
  return "tone-" + std::to_string(static_cast<int>(seconds * 1000 + 0.5)) + "." + extensionOf(format);
}

class SoundRig {
 public:
  virtual ~SoundRig() = default;

  virtual SoundDevice& device() = 0;
  // The path to open of a 440 Hz sine tone of seconds in format.
  virtual std::u16string tone(double seconds, ToneFormat format) = 0;
  // The path to open of file among the sounds the program ships.
  virtual std::u16string shippedSound(const std::string& file) = 0;
  // Starts hearing the output; "" when it hears, else why it cannot.
  virtual std::string startHearing() = 0;
  // What was heard since, once the output has drained.
  virtual std::vector<SoundRun> heard() = 0;
};

// Where the platform's devices differ: the formats it plays, the longest
// silence in seconds a loop may make where the file starts again, how far in
// milliseconds a position may be from the time played, and how much shorter
// in seconds than played each start of a sound may be heard.
struct RigTraits {
  std::vector<ToneFormat> formats;
  double loopGap;
  double positionSlack;
  double shortfall;
};

const RigTraits& rigTraits();
// A rig over a new device.
std::unique_ptr<SoundRig> newSoundRig();

}  // namespace kpl::test
