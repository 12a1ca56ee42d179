/*
 * Holds what the platform back ends share: the base destructor and the copying of error texts.
 */
#include "sound_device.h"

#include <algorithm>

namespace kpl {

SoundDevice::~SoundDevice() = default;

void copyErrorText(std::u16string_view text, wchar* buffer, uintc capacity) {
  if (buffer == c_null || capacity == 0) return;
  // Keeps one element for the terminator: capacity 8 takes at most 7 of the text.
  const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
}

}  // namespace kpl
