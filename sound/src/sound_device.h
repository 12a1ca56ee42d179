#pragma once
// The audio device that kpl::Sound drives: a small media-control service that
// opens a file as a device with an id, plays it without waiting (once or
// looping), and answers questions about it. Every operation returns an error
// number, 0 for success; errorText turns a number into a text for the user.
// No operation throws: the object that drives it is called across a module
// boundary. Each platform has its own back end (libsndfile + libpulse on
// Linux).

#include <chrono>
#include <string_view>

#include "kpl/types_kpl.h"

namespace kpl {

// The longest any call of a device takes, and so the longest that whoever
// waits on a device should wait: a call that has not finished by then fails,
// and what it asked for does not happen later.
inline constexpr std::chrono::milliseconds kSoundCallBudget{2000};

class SoundDevice {
 public:
  enum class Mode { stopped, playing, paused };

  SoundDevice() = default;
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;
  virtual ~SoundDevice();

  // Opens the audio file at path (zero-terminated UTF-16) as a new device,
  // ready to play from its start. On success *id is a non-zero device id; on
  // failure it is 0.
  virtual uintc open(const wchar* path, uintc* id) = 0;
  // Copies the text of error into buffer (capacity elements, terminator
  // included, cut to fit). False for a number the device does not know; the
  // buffer then holds a text saying so.
  virtual bool errorText(uintc error, wchar* buffer, uintc capacity) = 0;
  // Closes device id; its id may be handed out again later.
  virtual uintc close(uintc id) = 0;

  // Starts playing from the current position and returns at once; with repeat
  // the file plays again and again until stopped or closed.
  virtual uintc play(uintc id, bool repeat) = 0;
  virtual uintc stop(uintc id) = 0;
  virtual uintc pause(uintc id) = 0;
  virtual uintc resume(uintc id) = 0;

  virtual uintc mode(uintc id, Mode* mode) = 0;
  // Position and length in milliseconds.
  virtual uintc position(uintc id, uintc* milliseconds) = 0;
  virtual uintc length(uintc id, uintc* milliseconds) = 0;
};

// For errorText: copies text into buffer, cut to capacity elements with the
// terminator; nothing when buffer is null or capacity 0.
void copyErrorText(std::u16string_view text, wchar* buffer, uintc capacity);

}  // namespace kpl
