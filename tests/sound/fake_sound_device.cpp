/*
 * Stands in for a sound device in tests: calls are written to a list in order, and the answers
 * come from fields the test sets beforehand. Calls on an opened sound go through one helper, which
 * logs them and refuses id 0 before any set error applies. Nothing is played and no state changes
 * by itself: play leaves the mode as it was.
 */
#include "fake_sound_device.h"

#include <algorithm>

namespace kpl::test {

namespace {

std::string narrow(const wchar* text) {
  std::string result;
  for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

}  // namespace

uintc FakeSoundDevice::record(const std::string& call, uintc deviceId, uintc error) {
  // The id comes last, so a repeating play of id 7 is logged as "play loop 7".
  calls.push_back(call + " " + std::to_string(deviceId));
  return deviceId == 0 ? kNoDevice : error;
}

uintc FakeSoundDevice::open(const wchar* path, uintc* outId) {
  calls.push_back("open " + narrow(path));
  *outId = openError == 0 ? id : 0;
  return openError;
}

std::u16string FakeSoundDevice::textOf(uintc error) const {
  std::u16string text = textPrefix;
  for (char c : std::to_string(error)) text += static_cast<char16_t>(c);
  return text;
}

bool FakeSoundDevice::errorText(uintc error, wchar* buffer, uintc capacity) {
  calls.push_back("errorText " + std::to_string(error) + " " + std::to_string(capacity));
  const std::u16string text = textOf(error);
  // Cuts the text to leave room for the terminating zero, so capacity must be at least 1: with 8,
  // "device text 901" becomes "device ".
  const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
  return true;
}

uintc FakeSoundDevice::close(uintc deviceId) { return record("close", deviceId, 0); }

uintc FakeSoundDevice::play(uintc deviceId, bool repeat) {
  return record(repeat ? "play loop" : "play once", deviceId, playError);
}

uintc FakeSoundDevice::stop(uintc deviceId) { return record("stop", deviceId, controlError); }
uintc FakeSoundDevice::pause(uintc deviceId) { return record("pause", deviceId, controlError); }
uintc FakeSoundDevice::resume(uintc deviceId) { return record("resume", deviceId, controlError); }

uintc FakeSoundDevice::mode(uintc deviceId, Mode* outMode) {
  const uintc error = record("mode", deviceId, queryError);
  // On an error the caller's variable stays untouched, as in position and length.
  if (error == 0) *outMode = currentMode;
  return error;
}

uintc FakeSoundDevice::position(uintc deviceId, uintc* milliseconds) {
  const uintc error = record("position", deviceId, queryError);
  if (error == 0) *milliseconds = positionMs;
  return error;
}

uintc FakeSoundDevice::length(uintc deviceId, uintc* milliseconds) {
  const uintc error = record("length", deviceId, queryError);
  if (error == 0) *milliseconds = lengthMs;
  return error;
}

}  // namespace kpl::test
