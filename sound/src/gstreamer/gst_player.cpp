#include "gst_player.h"

#include <limits>
#include <utility>

#include "gst_sound_errors.h"

namespace kpl {

namespace {

// playbin's GstPlayFlags: decode audio only (no video window for cover art, no
// subtitles) and keep the volume in software.
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagSoftVolume = 1u << 4;

// Below the device's wait for an answer, so that a slow preroll is reported as such.
constexpr GstClockTime kReadyTimeout = 3 * GST_SECOND;

// Only the end of a stream, errors and finished state changes matter; dropping
// everything else keeps a bus that nobody polls for minutes from growing.
GstBusSyncReply keepWhatMatters(GstBus*, GstMessage* message, gpointer) {
  const GstMessageType kept =
      static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE);
  if ((GST_MESSAGE_TYPE(message) & kept) != 0) return GST_BUS_PASS;
  // A dropped message is the handler's to free; each one holds a reference to
  // the element that posted it, so forgetting it keeps the whole pipeline alive.
  gst_message_unref(message);
  return GST_BUS_DROP;
}

uintc errorOfStream(const GError* error) {
  if (error->domain == GST_RESOURCE_ERROR) {
    switch (error->code) {
      case GST_RESOURCE_ERROR_NOT_FOUND:
        return kSoundFileNotFound;
      case GST_RESOURCE_ERROR_OPEN_READ:
      case GST_RESOURCE_ERROR_READ:
      case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
      case GST_RESOURCE_ERROR_NOT_AUTHORIZED:
        return kSoundCannotRead;
      default:
        return kSoundDeviceFailed;
    }
  }
  if (error->domain == GST_STREAM_ERROR) {
    switch (error->code) {
      case GST_STREAM_ERROR_TYPE_NOT_FOUND:
      case GST_STREAM_ERROR_WRONG_TYPE:
      case GST_STREAM_ERROR_CODEC_NOT_FOUND:
      case GST_STREAM_ERROR_DECODE:
      case GST_STREAM_ERROR_DEMUX:
      case GST_STREAM_ERROR_FORMAT:
      case GST_STREAM_ERROR_NOT_IMPLEMENTED:
        return kSoundUnsupportedFormat;
      default:
        return kSoundDeviceFailed;
    }
  }
  if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) {
    return kSoundUnsupportedFormat;
  }
  return kSoundDeviceFailed;
}

// Folds over a bin's elements; FALSE (stop) at the first fakesink.
gboolean isNotFakeSink(const GValue* item, GValue*, gpointer) {
  GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(item)));
  return factory == c_null || g_strcmp0(GST_OBJECT_NAME(factory), "fakesink") != 0;
}

bool isFakeOutput(GstElement* sink) {
  if (!GST_IS_BIN(sink)) return false;
  GstIterator* children = gst_bin_iterate_recurse(GST_BIN(sink));
  const bool fake = gst_iterator_fold(children, isNotFakeSink, c_null, c_null) == GST_ITERATOR_OK;
  gst_iterator_free(children);
  return fake;
}

uintc toMilliseconds(gint64 ns) {
  const gint64 ms = ns / static_cast<gint64>(GST_MSECOND);
  if (ms <= 0) return 0;
  return ms > std::numeric_limits<uintc>::max() ? std::numeric_limits<uintc>::max() : static_cast<uintc>(ms);
}

}  // namespace

uintc GstPlayer::create(const std::string& uri, std::unique_ptr<GstPlayer>* out) {
  GstElement* playbin = gst_element_factory_make("playbin", c_null);
  if (playbin == c_null) return kSoundSystemUnavailable;
  GstElement* sink = gst_element_factory_make("autoaudiosink", c_null);
  if (sink == c_null) {
    gst_object_unref(playbin);
    return kSoundNoAudioOutput;
  }
  g_object_set(playbin, "uri", uri.c_str(), "flags", kPlayFlagAudio | kPlayFlagSoftVolume, "audio-sink", sink,
               c_null);
  std::unique_ptr<GstPlayer> player(new GstPlayer(uri, playbin, sink));
  if (uintc error = player->preroll()) return error;
  // Only the first preroll is asked: once a loop is queued the stream counts
  // may belong to the next stream, still being set up.
  if (uintc error = player->checkPlayable()) return error;
  *out = std::move(player);
  return 0;
}

GstPlayer::GstPlayer(std::string uri, GstElement* playbin, GstElement* sink)
    : m_uri(std::move(uri)), m_playbin(playbin), m_sink(sink), m_bus(gst_element_get_bus(playbin)) {
  gst_bus_set_sync_handler(m_bus, keepWhatMatters, c_null, c_null);
  g_signal_connect(m_playbin, "about-to-finish", G_CALLBACK(onAboutToFinish), this);
}

GstPlayer::~GstPlayer() {
  // READY first: it joins the streaming threads, also those of a next loop
  // being set up, while the sound output is still there to answer them (the
  // pulse sink drops its connection only on the way to NULL). After it the
  // signal handler cannot run any more. A pipeline already down (a failed
  // preroll) is not taken up to READY, which would open the output again.
  m_looping = false;
  GstState current = GST_STATE_NULL;
  gst_element_get_state(m_playbin, &current, c_null, 0);  // timeout 0: the state now, no waiting
  if (current != GST_STATE_NULL) gst_element_set_state(m_playbin, GST_STATE_READY);
  gst_element_set_state(m_playbin, GST_STATE_NULL);
  gst_bus_set_sync_handler(m_bus, c_null, c_null, c_null);
  gst_object_unref(m_bus);
  gst_object_unref(m_playbin);
}

void GstPlayer::onAboutToFinish(GstElement* playbin, gpointer self) {
  auto* player = static_cast<GstPlayer*>(self);
  player->m_drained = true;
  if (player->m_looping) {
    g_object_set(playbin, "uri", player->m_uri.c_str(), c_null);
    player->m_queued = true;
  }
}

uintc GstPlayer::errorOf(GstMessage* message) const {
  GError* error = c_null;
  gst_message_parse_error(message, &error, c_null);
  // The output refusing to open means there is nowhere to play to, whatever the
  // sink calls it.
  const bool fromSink = GST_MESSAGE_SRC(message) == GST_OBJECT(m_sink) ||
                        gst_object_has_as_ancestor(GST_MESSAGE_SRC(message), GST_OBJECT(m_sink));
  const uintc result = fromSink ? kSoundNoAudioOutput : errorOfStream(error);
  g_error_free(error);
  return result;
}

uintc GstPlayer::waitAsyncDone() {
  const GstMessageType wanted = static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR);
  GstMessage* message = gst_bus_timed_pop_filtered(m_bus, kReadyTimeout, wanted);
  if (message == c_null) return kSoundNotReady;
  const uintc result = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR ? errorOf(message) : 0;
  gst_message_unref(message);
  return result;
}

uintc GstPlayer::setState(GstState state) {
  switch (gst_element_set_state(m_playbin, state)) {
    case GST_STATE_CHANGE_FAILURE: {
      GstMessage* message = gst_bus_pop_filtered(m_bus, GST_MESSAGE_ERROR);
      if (message == c_null) return kSoundDeviceFailed;
      const uintc result = errorOf(message);
      gst_message_unref(message);
      return result;
    }
    default:
      return 0;
  }
}

uintc GstPlayer::preroll() {
  const GstStateChangeReturn change = gst_element_set_state(m_playbin, GST_STATE_PAUSED);
  uintc result = 0;
  if (change == GST_STATE_CHANGE_ASYNC) {
    result = waitAsyncDone();
  } else if (change == GST_STATE_CHANGE_FAILURE) {
    GstMessage* message = gst_bus_pop_filtered(m_bus, GST_MESSAGE_ERROR);
    result = message != c_null ? errorOf(message) : kSoundDeviceFailed;
    if (message != c_null) gst_message_unref(message);
  }
  if (result != 0) gst_element_set_state(m_playbin, GST_STATE_NULL);
  return result;
}

uintc GstPlayer::checkPlayable() {
  // A file without an audio stream (text, a picture) prerolls without error.
  gint audioStreams = 0;
  g_object_get(m_playbin, "n-audio", &audioStreams, c_null);
  if (audioStreams == 0) return kSoundUnsupportedFormat;
  // With no sound server or device to open, autoaudiosink quietly plays into
  // a fakesink.
  return isFakeOutput(m_sink) ? kSoundNoAudioOutput : 0u;
}

uintc GstPlayer::seekTo(gint64 startNs) {
  const GstSeekFlags flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  if (!gst_element_seek_simple(m_playbin, GST_FORMAT_TIME, flags, startNs)) return kSoundDeviceFailed;
  return waitAsyncDone();
}

uintc GstPlayer::rearm(gint64 startNs) {
  gst_element_set_state(m_playbin, GST_STATE_READY);
  gst_bus_set_flushing(m_bus, TRUE);
  gst_bus_set_flushing(m_bus, FALSE);
  m_drained = false;
  m_queued = false;
  m_atEnd = false;
  m_failed = false;
  if (uintc error = preroll()) return error;
  return startNs > 0 ? seekTo(startNs) : 0;
}

void GstPlayer::pollBus() {
  while (GstMessage* message = gst_bus_pop(m_bus)) {
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_EOS:
        // Left in PLAYING the sink would hold a finished stream; PAUSED is what a
        // stopped device is.
        gst_element_set_state(m_playbin, GST_STATE_PAUSED);
        m_atEnd = true;
        m_mode = SoundDevice::Mode::stopped;
        break;
      case GST_MESSAGE_ERROR:
        gst_element_set_state(m_playbin, GST_STATE_PAUSED);
        m_failed = true;
        m_mode = SoundDevice::Mode::stopped;
        break;
      default:
        break;
    }
    gst_message_unref(message);
  }
}

gint64 GstPlayer::currentPositionNs() const {
  gint64 position = 0;
  if (!gst_element_query_position(m_playbin, GST_FORMAT_TIME, &position) || position < 0) return 0;
  return position;
}

uintc GstPlayer::play(bool repeat) {
  pollBus();
  // Set before any restart, so that a file read to its end while prerolling is
  // queued again when it is to loop.
  m_looping = repeat;
  const bool stale = m_atEnd || m_failed || (repeat ? m_drained && !m_queued : m_queued.load());
  if (stale) {
    const gint64 start = m_atEnd ? 0 : currentPositionNs();
    if (uintc error = rearm(start)) {
      m_failed = true;  // so that the next play tries afresh
      m_mode = SoundDevice::Mode::stopped;
      return error;
    }
  }
  if (uintc error = setState(GST_STATE_PLAYING)) return error;
  m_mode = SoundDevice::Mode::playing;
  return 0;
}

uintc GstPlayer::stop() {
  pollBus();
  if (m_mode == SoundDevice::Mode::stopped) return 0;
  if (uintc error = setState(GST_STATE_PAUSED)) return error;
  m_mode = SoundDevice::Mode::stopped;
  return 0;
}

uintc GstPlayer::pause() {
  pollBus();
  if (m_mode != SoundDevice::Mode::playing) return 0;
  if (uintc error = setState(GST_STATE_PAUSED)) return error;
  m_mode = SoundDevice::Mode::paused;
  return 0;
}

uintc GstPlayer::resume() {
  pollBus();
  if (m_mode != SoundDevice::Mode::paused) return 0;
  if (uintc error = setState(GST_STATE_PLAYING)) return error;
  m_mode = SoundDevice::Mode::playing;
  return 0;
}

SoundDevice::Mode GstPlayer::mode() {
  pollBus();
  return m_mode;
}

uintc GstPlayer::length(uintc* milliseconds) {
  pollBus();
  if (m_durationNs < 0 && !gst_element_query_duration(m_playbin, GST_FORMAT_TIME, &m_durationNs)) {
    m_durationNs = -1;
    return kSoundQueryFailed;
  }
  *milliseconds = toMilliseconds(m_durationNs);
  return 0;
}

uintc GstPlayer::position(uintc* milliseconds) {
  pollBus();
  if (m_atEnd) return length(milliseconds);
  gint64 position = 0;
  if (!gst_element_query_position(m_playbin, GST_FORMAT_TIME, &position) || position < 0) {
    return kSoundQueryFailed;
  }
  *milliseconds = toMilliseconds(position);
  return 0;
}

}  // namespace kpl
