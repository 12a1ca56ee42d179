#pragma once
// The error numbers of the GStreamer sound device, one per kind of failure.
// Their texts come from errorText().

#include "kpl/types_kpl.h"

namespace kpl {

enum GstSoundError : uintc {
  kSoundInvalidDevice = 0x101,      // no open device has this id
  kSoundFileNotFound = 0x102,       // missing file, empty or malformed path
  kSoundCannotRead = 0x103,         // exists but cannot be read (rights, a folder)
  kSoundUnsupportedFormat = 0x104,  // not audio, or no decoder for it
  kSoundNoAudioOutput = 0x105,      // no sound server or output device to play into
  kSoundNotReady = 0x106,           // the pipeline did not get ready in time
  kSoundSystemUnavailable = 0x107,  // GStreamer or its playback elements are missing
  kSoundDeviceFailed = 0x108,       // any other failure of the pipeline
  kSoundQueryFailed = 0x109,        // position or length cannot be told
};

// The text of error, or null for a number the device does not know.
const char16_t* gstSoundErrorText(uintc error);

}  // namespace kpl
