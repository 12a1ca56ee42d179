#pragma once
// The samples of a beep: a sine tone, faded in and out over a few
// milliseconds so that it starts and stops without a click.

#include <cstdint>
#include <vector>

#include "kpl/types_kpl.h"

namespace ui::x11 {

constexpr uintc c_toneSampleRate = 48000;
constexpr double c_toneAmplitude = 0.5;  // of full scale
constexpr uintc c_toneFadeMs = 5;

// Signed 16-bit mono samples at `sampleRate`, durationMs long.
std::vector<std::int16_t> sineTone(uintc frequencyHz, uintc durationMs, uintc sampleRate = c_toneSampleRate);

}  // namespace ui::x11
