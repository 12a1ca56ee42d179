#pragma once
// ISound, the interface of the sound component kplsound-1: one object plays one
// audio file at a time. Obtain it with
//
//     kplICreateInstance(u"kplsound", u"1", 0, u"ISound", &out)
//
// and release() it once when done. Failures of open and play return 0 with the
// reason (device error number and text) as the calling thread's last error
// (kplIGetLastError / kplIGetLastErrorStr). Use an object from one thread at a time.

#include <cstdint>

#include "kplinterface/iclass.h"

namespace kpl {

class ISound : public IClass {
 public:
  // Closes what is open, then opens the audio file at path: 1, or 0 with the last error set.
  virtual std::int32_t open(const wchar* path) = 0;
  // Stops and closes the open file, if any.
  virtual void close() = 0;
  // Starts playing from the current position without waiting; non-zero repeat
  // loops until stopped or closed. 1 when started or nothing is open, 0 with the
  // last error set.
  virtual std::int32_t play(std::int32_t repeat) = 0;
  // 0 when the device refused, else 1.
  virtual std::int32_t stop() = 0;
  // 1 when stopped or when the device cannot tell (nothing open, for one).
  virtual std::int32_t isStopped() = 0;
  virtual std::int32_t pause() = 0;
  virtual std::int32_t resume() = 0;
  // 1 when paused or when the device cannot tell.
  virtual std::int32_t isPaused() = 0;
  // Milliseconds; 0 when the device cannot tell.
  virtual std::uint64_t getPosition() = 0;
  virtual std::uint64_t getLength() = 0;

 protected:
  ISound() = default;
  ISound(const ISound&) = default;
  ISound& operator=(const ISound&) = default;
  ~ISound() = default;
};

}  // namespace kpl
