#pragma once
// The sound device of the platform the module is built for. Each platform's
// back end implements it; the module and its object know only the interface.

#include "sound_device.h"

namespace kpl {

// Made on first use and kept for the life of the process: objects of the
// module may still close their devices while the process exits. Throws when
// the device cannot be set up (no memory, no thread).
SoundDevice& platformSoundDevice();

}  // namespace kpl
