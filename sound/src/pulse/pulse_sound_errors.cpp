/*
 * Maps the device's error numbers to fixed English texts for the user.
 */
#include "pulse_sound_errors.h"

namespace kpl {

const char16_t* pulseSoundErrorText(uintc error) {
  switch (error) {
    case kSoundInvalidDevice:
      return u"The sound device is not open.";
    case kSoundFileNotFound:
      return u"The sound file was not found.";
    case kSoundCannotRead:
      return u"The sound file cannot be read.";
    case kSoundUnsupportedFormat:
      return u"The file is not in a supported audio format.";
    case kSoundNoAudioOutput:
      return u"No audio output is available.";
    case kSoundNotReady:
      return u"The audio system did not respond in time.";
    case kSoundDeviceFailed:
      return u"The audio device failed.";
    case kSoundNotAFile:
      return u"The sound path names a folder, a pipe or a device, not a file.";
    // Null lets the caller tell an unknown number from a known one and choose its own text: 0x107,
    // which the enum leaves out, ends here, and so does 0.
    default:
      return c_null;
  }
}

}  // namespace kpl
