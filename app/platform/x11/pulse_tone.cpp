#include "pulse_tone.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include "sine_tone.h"

namespace ui::x11 {

bool playPulseTone(uintc frequencyHz, uintc durationMs) {
  const pa_sample_spec spec{PA_SAMPLE_S16NE, c_toneSampleRate, 1};
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "Quillrest", PA_STREAM_PLAYBACK, nullptr, "beep", &spec, nullptr,
                                    nullptr, &error);
  if (!stream) return false;
  const std::vector<std::int16_t> samples = sineTone(frequencyHz, durationMs);
  bool played = pa_simple_write(stream, samples.data(), samples.size() * sizeof(samples[0]), &error) == 0;
  // Drain waits until the server has played the last sample.
  played = played && pa_simple_drain(stream, &error) == 0;
  pa_simple_free(stream);
  return played;
}

}  // namespace ui::x11
