#pragma once
// The sound device of Windows: the Media Control Interface of winmm. Device
// ids are MCI's own, error numbers and texts MCI's too. Safe to use from
// several threads.
//
// All MCI commands are sent from one worker thread, and every call waits for
// its answer for kSoundCallBudget at most: a driver that hangs makes calls fail
// with MCIERR_DEVICE_NOT_READY instead of holding the caller, and what such a
// call asked for does not happen later; only a close happens all the same. One thread
// is also what MCI wants: a device belongs to the thread that opened it, and
// its notifications go to a window of that thread.

#include <memory>

#include "sound_device.h"

namespace kpl {

class MciSoundDevice final : public SoundDevice {
 public:
  // Starts the worker thread; throws when it cannot.
  MciSoundDevice();
  ~MciSoundDevice() override;

  uintc open(const wchar* path, uintc* id) override;
  bool errorText(uintc error, wchar* buffer, uintc capacity) override;
  uintc close(uintc id) override;
  uintc play(uintc id, bool repeat) override;
  uintc stop(uintc id) override;
  uintc pause(uintc id) override;
  uintc resume(uintc id) override;
  uintc mode(uintc id, Mode* mode) override;
  uintc position(uintc id, uintc* milliseconds) override;
  uintc length(uintc id, uintc* milliseconds) override;

 private:
  struct Table;
  std::unique_ptr<Table> m_table;
};

}  // namespace kpl
