#pragma once
// The error numbers of the Linux sound device, one per kind of failure. Their
// texts come from errorText().

#include "kpl/types_kpl.h"

namespace kpl {

enum PulseSoundError : uintc {
  kSoundInvalidDevice = 0x101,      // no open device has this id
  kSoundFileNotFound = 0x102,       // missing file, empty or malformed path
  kSoundCannotRead = 0x103,         // exists but cannot be read (rights, a read error)
  kSoundUnsupportedFormat = 0x104,  // not audio, damaged, or a format libsndfile cannot decode
  kSoundNoAudioOutput = 0x105,      // no sound server to play into, or it refused the stream
  kSoundNotReady = 0x106,           // the sound server did not answer within the call budget
  kSoundDeviceFailed = 0x108,       // anything else: no memory, no thread
  kSoundNotAFile = 0x10A,           // a folder, a pipe or a device file
};

// The text of error, or null for a number the device does not know.
const char16_t* pulseSoundErrorText(uintc error);

}  // namespace kpl
