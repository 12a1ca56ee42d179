#pragma once
// The tones a PC speaker beep accepts.

#include "kpl/types_kpl.h"

namespace platform::win32 {

constexpr bool isSoundableTone(uintc frequencyHz, uintc durationMs) {
  return frequencyHz >= 37 && frequencyHz <= 32767 && durationMs > 0;
}

}  // namespace platform::win32
