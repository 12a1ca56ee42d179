#include "sound_kpl.h"

#include <new>
#include <string_view>

#include "kpl/assert_kpl.h"
#include "kplinterface/kplinterface.h"

namespace kpl {

namespace {

// The length of the buffer a device error text is fetched into.
constexpr uintc kErrorTextCapacity = 256;

bool isName(const wchar* name, std::u16string_view expected) {
  return name != c_null && std::u16string_view(name) == expected;
}

}  // namespace

Sound::Sound(SoundDevice& device) : m_refer(0), m_record(new DeviceRecord{0, 0}), m_device(device) {}

Sound::~Sound() {
  closeDevice();
  delete m_record;
}

std::int32_t Sound::queryInterface(const wchar* name, void** out) {
  if (!KPL_ASSERT(out != c_null)) return 0;
  *out = c_null;
  if (!isName(name, u"IClass") && !isName(name, u"ISound")) return 0;
  *out = static_cast<ISound*>(this);
  addRef();
  return 1;
}

std::int32_t Sound::addRef() { return ++m_refer; }

std::int32_t Sound::release() {
  const std::int32_t before = m_refer--;
  if (m_refer == 0) delete this;
  return before;
}

void Sound::recordError(uintc error) {
  wchar text[kErrorTextCapacity] = {};
  m_device.errorText(error, text, kErrorTextCapacity);
  kplISetLastError(static_cast<std::int32_t>(error), text);
}

void Sound::closeDevice() {
  stop();
  if (m_record->closeId != 0) m_device.close(m_record->closeId);
  m_record->closeId = 0;
  m_record->playId = 0;
}

std::int32_t Sound::open(const wchar* path) {
  close();
  uintc id = 0;
  const uintc error = m_device.open(path, &id);
  m_record->closeId = id;
  m_record->playId = id;
  if (error != 0) {
    recordError(error);
    return 0;
  }
  // The name is kept, never read: a copy that finds no memory costs nothing but
  // the copy, and must not throw out of the module.
  try {
    m_fileName = path;
  } catch (const std::bad_alloc&) {
  }
  return 1;
}

void Sound::close() { closeDevice(); }

std::int32_t Sound::play(std::int32_t repeat) {
  if (m_record->closeId == 0 || m_record->playId == 0) return 1;
  const uintc error = m_device.play(m_record->playId, repeat != 0);
  if (error != 0) {
    recordError(error);
    return 0;
  }
  return 1;
}

std::int32_t Sound::stop() {
  if (m_record->playId == 0) return 1;
  return m_device.stop(m_record->playId) == 0 ? 1 : 0;
}

std::int32_t Sound::pause() {
  if (m_record->playId == 0) return 1;
  return m_device.pause(m_record->playId) == 0 ? 1 : 0;
}

std::int32_t Sound::resume() {
  if (m_record->playId == 0) return 1;
  return m_device.resume(m_record->playId) == 0 ? 1 : 0;
}

// The queries ask the device even when nothing is open; it refuses id 0, and
// a refused query answers stopped, paused, 0 and 0.
std::int32_t Sound::isStopped() {
  SoundDevice::Mode mode = SoundDevice::Mode::stopped;
  if (m_device.mode(m_record->playId, &mode) != 0) return 1;
  return mode == SoundDevice::Mode::stopped ? 1 : 0;
}

std::int32_t Sound::isPaused() {
  SoundDevice::Mode mode = SoundDevice::Mode::paused;
  if (m_device.mode(m_record->playId, &mode) != 0) return 1;
  return mode == SoundDevice::Mode::paused ? 1 : 0;
}

std::uint64_t Sound::getPosition() {
  uintc milliseconds = 0;
  if (m_device.position(m_record->playId, &milliseconds) != 0) return 0;
  return milliseconds;
}

std::uint64_t Sound::getLength() {
  uintc milliseconds = 0;
  if (m_device.length(m_record->playId, &milliseconds) != 0) return 0;
  return milliseconds;
}

}  // namespace kpl
