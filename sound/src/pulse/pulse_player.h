#pragma once
// One open device of the Linux sound device: a decoded file and, while it
// plays or is paused, a playback stream on the sound server that the write
// callback feeds from the decoder. A loop goes on by seeking the decoder back
// to its first frame inside that callback, so the stream never restarts and
// no gap is heard. Used on the worker thread only; nothing here waits.

#include <pulse/context.h>
#include <pulse/stream.h>

#include <functional>
#include <memory>

#include "sound_device.h"
#include "sound_file.h"

namespace kpl {

class PulsePlayer {
 public:
  // Hands a play's result to its caller; false when the caller has given up.
  using PlayAnswer = std::function<bool(uintc error)>;

  explicit PulsePlayer(std::shared_ptr<SoundFile> file);
  PulsePlayer(const PulsePlayer&) = delete;
  PulsePlayer& operator=(const PulsePlayer&) = delete;
  ~PulsePlayer();

  // Plays from the current position (from the start after a play ran to its
  // end), on context (null: no server). A new stream starts corked and is
  // uncorked only when answer(0) finds its caller still waiting; answer is
  // called once, maybe later, when the server has made the stream.
  void play(pa_context* context, bool repeat, PlayAnswer answer);
  // These tell the server and return at once: the server follows in order.
  uintc stop();
  uintc pause();
  uintc resume();

  SoundDevice::Mode mode() const;
  uintc position(uintc* milliseconds);
  uintc length(uintc* milliseconds);

 private:
  enum class State { stopped, starting, playing, paused };

  bool startStream(pa_context* context);
  // Writes up to bytes of decoded audio; at the end of a single play, drains.
  void fill(std::size_t bytes);
  // A loop asked for while the end of a single play drains: go on instead.
  void continueLooping();
  // Ends the stream; the next play starts where the listener is now.
  void endStream();
  void dropStream();
  void cork(bool corked);
  // The frame of the file being heard: what was written minus what the server
  // still holds, from the stream's timing.
  sf_count_t heardFrame();
  // Answers a pending play with error and forgets it.
  void answerPending(uintc error);

  static void onStreamState(pa_stream* stream, void* self);
  static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
  static void onDrained(pa_stream* stream, int success, void* self);

  const std::shared_ptr<SoundFile> m_file;
  pa_stream* m_stream = c_null;
  pa_operation* m_drain = c_null;
  PlayAnswer m_pending;  // the answer of a play whose stream is being made
  State m_state = State::stopped;
  bool m_looping = false;
  bool m_fileWritten = false;   // a single play has written the last frame
  bool m_wrapped = false;       // the stream went on past the end of the file
  sf_count_t m_startFrame = 0;  // where the stream started, or the next one starts
  sf_count_t m_written = 0;     // frames written to the stream
};

}  // namespace kpl
