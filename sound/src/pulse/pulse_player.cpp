#include "pulse_player.h"

#include <pulse/channelmap.h>
#include <pulse/operation.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "pulse_sound_errors.h"

namespace kpl {

namespace {

// The latency asked of the server, from the write to the loudspeaker, asked
// for in quarters. The server keeps about a quarter of it in the device and
// half in the stream, so a pause or a stop is heard within 0.1 s; the worker
// fills a quarter at a time, about 10 times a second, and a worker late by
// 0.2 s still does not run the stream dry.
constexpr pa_usec_t kLatencyUs = 400 * PA_USEC_PER_MSEC;

uintc toMilliseconds(sf_count_t frames, int rate) {
  const sf_count_t ms = frames * 1000 / rate;
  if (ms <= 0) return 0;
  return ms > std::numeric_limits<uintc>::max() ? std::numeric_limits<uintc>::max() : static_cast<uintc>(ms);
}

void forget(pa_operation* operation) {
  if (operation != c_null) pa_operation_unref(operation);
}

// A stream given up while the server was still making it cannot be
// disconnected yet; the context keeps it until it is made, then it goes.
void disconnectWhenMade(pa_stream* stream, void*) {
  if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
}

}  // namespace

PulsePlayer::PulsePlayer(std::shared_ptr<SoundFile> file) : m_file(std::move(file)) {}

PulsePlayer::~PulsePlayer() {
  answerPending(kSoundInvalidDevice);
  dropStream();
}

void PulsePlayer::answerPending(uintc error) {
  if (!m_pending) return;
  const PlayAnswer answer = std::move(m_pending);
  m_pending = nullptr;
  answer(error);
}

void PulsePlayer::play(pa_context* context, bool repeat, PlayAnswer answer) {
  m_looping = repeat;
  switch (m_state) {
    case State::paused:
      cork(false);
      m_state = State::playing;
      [[fallthrough]];
    case State::playing:
      if (repeat && m_fileWritten) continueLooping();
      answer(0);
      return;
    case State::starting:
      // A play before asked for the stream being made; its caller has given up.
      answerPending(kSoundNotReady);
      endStream();
      break;
    case State::stopped:
      break;
  }
  if (m_startFrame >= m_file->frames()) m_startFrame = 0;
  m_file->seek(m_startFrame);
  m_pending = std::move(answer);
  if (context == c_null || !startStream(context)) answerPending(kSoundNoAudioOutput);
}

bool PulsePlayer::startStream(pa_context* context) {
  pa_sample_spec spec{};
  spec.format = PA_SAMPLE_FLOAT32NE;
  spec.rate = static_cast<std::uint32_t>(m_file->rate());
  spec.channels = static_cast<std::uint8_t>(m_file->channels());
  pa_channel_map map{};
  pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
  m_stream = pa_stream_new(context, "sound", &spec, &map);
  if (m_stream == c_null) return false;
  pa_stream_set_state_callback(m_stream, onStreamState, this);
  pa_stream_set_write_callback(m_stream, onWrite, this);
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kLatencyUs, &spec));
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = static_cast<std::uint32_t>(pa_usec_to_bytes(kLatencyUs / 4, &spec));
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  // The latency is that of the whole way, so that the sound server does not
  // render far ahead of the loudspeaker: a resume is then heard at once.
  const auto flags =
      static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY |
                                     PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
  m_written = 0;
  m_wrapped = false;
  m_fileWritten = false;
  if (pa_stream_connect_playback(m_stream, c_null, &buffer, flags, c_null, c_null) < 0) {
    dropStream();
    return false;
  }
  m_state = State::starting;
  return true;
}

void PulsePlayer::onStreamState(pa_stream* stream, void* self) {
  auto* player = static_cast<PulsePlayer*>(self);
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
      if (player->m_state != State::starting) return;
      if (player->m_pending && player->m_pending(0)) {
        player->m_pending = nullptr;
        player->cork(false);
        player->m_state = State::playing;
      } else {
        // Its caller has given up: the call failed, so nothing may be heard of it.
        player->m_pending = nullptr;
        player->endStream();
      }
      break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      player->answerPending(kSoundNoAudioOutput);
      player->endStream();
      break;
    default:
      break;
  }
}

void PulsePlayer::onWrite(pa_stream*, std::size_t bytes, void* self) {
  static_cast<PulsePlayer*>(self)->fill(bytes);
}

void PulsePlayer::fill(std::size_t bytes) {
  const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(m_file->channels());
  while (bytes >= frameBytes && !m_fileWritten) {
    void* data = c_null;
    std::size_t size = bytes;
    if (pa_stream_begin_write(m_stream, &data, &size) < 0 || data == c_null) return;
    const auto wanted = static_cast<sf_count_t>(std::min(size, bytes) / frameBytes);
    const sf_count_t got =
        wanted > 0 ? m_file->read(static_cast<float*>(data), wanted, m_looping, &m_wrapped) : 0;
    if (got > 0) {
      pa_stream_write(m_stream, data, static_cast<std::size_t>(got) * frameBytes, c_null, 0,
                      PA_SEEK_RELATIVE);
    } else {
      pa_stream_cancel_write(m_stream);
    }
    m_written += got;
    bytes -= std::min(bytes, static_cast<std::size_t>(got) * frameBytes);
    if (got < wanted || wanted == 0) {
      m_fileWritten = true;
      // Drained, the stream has played the last frame: the single play is over.
      m_drain = pa_stream_drain(m_stream, onDrained, this);
    }
  }
}

void PulsePlayer::continueLooping() {
  if (m_drain != c_null) {
    pa_operation_cancel(m_drain);
    forget(m_drain);
    m_drain = c_null;
  }
  m_fileWritten = false;
  const std::size_t writable = pa_stream_writable_size(m_stream);
  if (writable != static_cast<std::size_t>(-1)) fill(writable);
}

void PulsePlayer::onDrained(pa_stream*, int success, void* self) {
  auto* player = static_cast<PulsePlayer*>(self);
  forget(player->m_drain);
  player->m_drain = c_null;
  if (!success) return;
  player->dropStream();
  player->m_startFrame = player->m_file->frames();
  player->m_state = State::stopped;
}

sf_count_t PulsePlayer::heardFrame() {
  if (m_stream == c_null) return m_startFrame;
  pa_usec_t heardUs = 0;
  if (pa_stream_get_time(m_stream, &heardUs) < 0) heardUs = 0;
  const auto heard =
      static_cast<sf_count_t>(heardUs * static_cast<pa_usec_t>(m_file->rate()) / PA_USEC_PER_SEC);
  const sf_count_t frame = m_startFrame + std::min(heard, m_written);
  const sf_count_t length = m_file->frames();
  if (length == 0) return 0;
  return m_wrapped ? frame % length : std::min(frame, length);
}

void PulsePlayer::endStream() {
  m_startFrame = heardFrame();
  dropStream();
  m_state = State::stopped;
}

void PulsePlayer::dropStream() {
  if (m_drain != c_null) {
    pa_operation_cancel(m_drain);
    forget(m_drain);
    m_drain = c_null;
  }
  if (m_stream == c_null) return;
  pa_stream_set_write_callback(m_stream, c_null, c_null);
  const pa_stream_state_t state = pa_stream_get_state(m_stream);
  pa_stream_set_state_callback(m_stream, state == PA_STREAM_CREATING ? disconnectWhenMade : c_null, c_null);
  if (state == PA_STREAM_READY) pa_stream_disconnect(m_stream);
  pa_stream_unref(m_stream);
  m_stream = c_null;
}

void PulsePlayer::cork(bool corked) { forget(pa_stream_cork(m_stream, corked ? 1 : 0, c_null, c_null)); }

uintc PulsePlayer::stop() {
  answerPending(kSoundNotReady);
  if (m_state != State::stopped) endStream();
  return 0;
}

uintc PulsePlayer::pause() {
  if (m_state != State::playing) return 0;
  cork(true);
  m_state = State::paused;
  return 0;
}

uintc PulsePlayer::resume() {
  if (m_state != State::paused) return 0;
  cork(false);
  m_state = State::playing;
  return 0;
}

SoundDevice::Mode PulsePlayer::mode() const {
  switch (m_state) {
    case State::playing:
      return SoundDevice::Mode::playing;
    case State::paused:
      return SoundDevice::Mode::paused;
    default:
      return SoundDevice::Mode::stopped;
  }
}

uintc PulsePlayer::position(uintc* milliseconds) {
  *milliseconds = toMilliseconds(heardFrame(), m_file->rate());
  return 0;
}

uintc PulsePlayer::length(uintc* milliseconds) {
  *milliseconds = toMilliseconds(m_file->frames(), m_file->rate());
  return 0;
}

}  // namespace kpl
