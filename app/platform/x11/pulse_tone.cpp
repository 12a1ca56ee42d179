#include "pulse_tone.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/sample.h>
#include <pulse/stream.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "sine_tone.h"

namespace ui::x11 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr pa_usec_t c_toneLatencyUsec = 100 * 1000;

// One tone's connection: its own loop, context and stream, freed together.
struct ToneConnection {
  ToneConnection() : loop(pa_mainloop_new()) {}
  ToneConnection(const ToneConnection&) = delete;
  ToneConnection& operator=(const ToneConnection&) = delete;
  ~ToneConnection() {
    if (stream) {
      pa_stream_disconnect(stream);
      pa_stream_unref(stream);
    }
    if (context) {
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
    if (loop) pa_mainloop_free(loop);
  }

  pa_mainloop* loop;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
};

// Runs the loop until `done` holds; false when the deadline comes first or the loop fails.
template <class Done>
bool runUntil(pa_mainloop* loop, Clock::time_point deadline, Done done) {
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0) return false;
    if (pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0) return false;
  }
  return true;
}

bool connectContext(ToneConnection& tone, Clock::time_point deadline) {
  tone.context = pa_context_new(pa_mainloop_get_api(tone.loop), "Quillrest");
  if (!tone.context || pa_context_connect(tone.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    return false;
  pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
  const bool settled = runUntil(tone.loop, deadline, [&] {
    state = pa_context_get_state(tone.context);
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
  });
  return settled && state == PA_CONTEXT_READY;
}

bool connectStream(ToneConnection& tone, Clock::time_point deadline) {
  const pa_sample_spec spec{PA_SAMPLE_S16NE, c_toneSampleRate, 1};
  tone.stream = pa_stream_new(tone.context, "beep", &spec, nullptr);
  // A short buffer: with the server's default of 2 s the tone would be
  // reported as played only seconds after it was heard, and a busy machine
  // could run past the drain budget and cut it off.
  pa_buffer_attr buffer;
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(c_toneLatencyUsec, &spec));
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = static_cast<std::uint32_t>(-1);
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  if (!tone.stream || pa_stream_connect_playback(tone.stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY,
                                                 nullptr, nullptr) < 0)
    return false;
  pa_stream_state_t state = PA_STREAM_UNCONNECTED;
  const bool settled = runUntil(tone.loop, deadline, [&] {
    state = pa_stream_get_state(tone.stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
  });
  return settled && state == PA_STREAM_READY;
}

bool playToEnd(ToneConnection& tone, uintc frequencyHz, uintc durationMs, Clock::time_point deadline) {
  const std::vector<std::int16_t> samples = sineTone(frequencyHz, durationMs);
  if (pa_stream_write(tone.stream, samples.data(), samples.size() * sizeof(samples[0]), nullptr, 0,
                      PA_SEEK_RELATIVE) < 0)
    return false;
  // Drain answers once the server has played the last sample.
  int drained = -1;
  pa_operation* drain = pa_stream_drain(
      tone.stream, [](pa_stream*, int success, void* result) { *static_cast<int*>(result) = success; },
      &drained);
  if (!drain) return false;
  const bool answered = runUntil(tone.loop, deadline, [&] { return drained >= 0; });
  // Cancelled when given up on, so that the callback cannot run after `drained` is gone.
  if (!answered) pa_operation_cancel(drain);
  pa_operation_unref(drain);
  return answered && drained == 1;
}

}  // namespace

bool playPulseTone(uintc frequencyHz, uintc durationMs) {
  const Clock::time_point setupDeadline = Clock::now() + c_toneSetupBudget;
  ToneConnection tone;
  if (!tone.loop || !connectContext(tone, setupDeadline) || !connectStream(tone, setupDeadline)) return false;
  return playToEnd(tone, frequencyHz, durationMs,
                   Clock::now() + std::chrono::milliseconds(durationMs) + c_toneDrainBudget);
}

}  // namespace ui::x11
