#pragma once
// kpl::Sound, the object behind ISound: one open device of a SoundDevice at a
// time. The device record keeps two ids: the one close() closes and the one
// that play, stop, pause, resume and the queries address; open sets both to
// the new device, close clears both.

#include <cstdint>

#include "kpl/string_kpl.h"
#include "kplsound/isound.h"
#include "sound_device.h"

namespace kpl {

class Sound final : public ISound {
 public:
  // A new object with count 0 and nothing open; device outlives it.
  explicit Sound(SoundDevice& device);
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  std::int32_t queryInterface(const wchar* name, void** out) override;
  std::int32_t addRef() override;
  std::int32_t release() override;

  std::int32_t open(const wchar* path) override;
  void close() override;
  std::int32_t play(std::int32_t repeat) override;
  std::int32_t stop() override;
  std::int32_t isStopped() override;
  std::int32_t pause() override;
  std::int32_t resume() override;
  std::int32_t isPaused() override;
  std::uint64_t getPosition() override;
  std::uint64_t getLength() override;

 private:
  struct DeviceRecord {
    uintc closeId;
    uintc playId;
  };

  // Only release() ends the object.
  ~Sound();

  // Records error and its device text as the calling thread's last error.
  void recordError(uintc error);
  // stop, then close the device of the first word and clear the record.
  void closeDevice();

  std::int32_t m_refer;
  DeviceRecord* m_record;
  String m_fileName;  // the path of the last successful open
  SoundDevice& m_device;
};

}  // namespace kpl
