#pragma once
// A sound device that records every call as text ("play 7 loop") and answers
// as the test sets it up. Like a real device it refuses id 0.

#include <string>
#include <vector>

#include "sound_device.h"

namespace kpl::test {

class FakeSoundDevice final : public SoundDevice {
 public:
  static constexpr uintc kNoDevice = 901;  // the answer to any call for id 0

  // What the next calls answer.
  uintc id = 7;
  uintc openError = 0;
  uintc playError = 0;
  uintc controlError = 0;  // stop, pause, resume
  uintc queryError = 0;
  Mode currentMode = Mode::stopped;
  uintc positionMs = 0;
  uintc lengthMs = 0;
  std::u16string textPrefix = u"device text ";

  std::vector<std::string> calls;

  uintc open(const wchar* path, uintc* outId) override;
  bool errorText(uintc error, wchar* buffer, uintc capacity) override;
  uintc close(uintc deviceId) override;
  uintc play(uintc deviceId, bool repeat) override;
  uintc stop(uintc deviceId) override;
  uintc pause(uintc deviceId) override;
  uintc resume(uintc deviceId) override;
  uintc mode(uintc deviceId, Mode* outMode) override;
  uintc position(uintc deviceId, uintc* milliseconds) override;
  uintc length(uintc deviceId, uintc* milliseconds) override;

  // The text errorText gives for error.
  std::u16string textOf(uintc error) const;

 private:
  uintc record(const std::string& call, uintc deviceId, uintc error);
};

}  // namespace kpl::test
