#pragma once
// The sound device of Linux desktops: libsndfile decodes, libpulse plays into
// the desktop's sound server. Ids count up from 1 and skip ids still in use.
// Safe to use from several threads.
//
// All of its work runs on its one worker thread, and every call waits for the
// worker's answer for kSoundCallBudget at most: a sound server that hangs
// makes calls fail with kSoundNotReady instead of holding the caller, and what
// such a call asked for does not happen later. close does not wait at all.

#include <memory>

#include "sound_device.h"

namespace kpl {

class PulseSoundDevice final : public SoundDevice {
 public:
  // Starts the worker thread; throws when it cannot.
  PulseSoundDevice();
  ~PulseSoundDevice() override;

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
