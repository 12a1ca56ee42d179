#include "sound_device.h"

namespace kpl {

SoundDevice::~SoundDevice() = default;

}  // namespace kpl
