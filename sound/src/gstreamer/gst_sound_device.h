#pragma once
// The sound device of Linux desktops: each open device is a GStreamer playbin
// that plays into the desktop's sound server. Ids count up from 1 and skip ids
// still in use. Safe to use from several threads.
//
// The pipelines live on a worker thread of the device, and every call waits for
// the worker's answer for a few seconds at most: a sound server that hangs makes
// calls fail with kSoundNotReady instead of stopping the caller's thread. close
// does not wait at all.

#include <memory>

#include "sound_device.h"

namespace kpl {

class GstSoundDevice final : public SoundDevice {
 public:
  GstSoundDevice();
  ~GstSoundDevice() override;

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

// The device of the sound module, made on first use and kept for the life of
// the process.
SoundDevice& gstreamerSoundDevice();

}  // namespace kpl
