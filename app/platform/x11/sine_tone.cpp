/*
 * Computes a sine that starts at phase zero, scaled by a linear ramp at both ends.
 */
#include "sine_tone.h"

#include <algorithm>
#include <cmath>

namespace ui::x11 {

std::vector<std::int16_t> sineTone(uintc frequencyHz, uintc durationMs, uintc sampleRate) {
  // Multiplied in 64 bits: 48000 Hz times 90000 ms already exceeds 32.
  const std::size_t count = static_cast<std::size_t>(std::uint64_t(sampleRate) * durationMs / 1000);
  // At 48000 Hz the ramp is 240 samples; a 4 ms tone has 192, so it ramps over 96.
  const std::size_t fade = std::min<std::size_t>(count / 2, std::size_t(sampleRate) * c_toneFadeMs / 1000);
  constexpr double pi = 3.14159265358979323846;
  const double step = 2.0 * pi * frequencyHz / sampleRate;
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    double gain = c_toneAmplitude;
    const std::size_t edge = std::min(i, count - 1 - i);
    if (edge < fade) gain *= double(edge) / double(fade);
    samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * gain * std::sin(step * double(i))));
  }
  return samples;
}

}  // namespace ui::x11
