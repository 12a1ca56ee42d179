#include "gst_sound_device.h"

#include <gst/gst.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "gst_player.h"
#include "gst_sound_errors.h"

namespace kpl {

namespace {

bool startGstreamer() {
  static const bool started = gst_init_check(c_null, c_null, c_null) != FALSE;
  return started;
}

// A file:// URI for path, or the empty string when path is empty or not UTF-16.
std::string uriOf(const wchar* path) {
  if (path == c_null || *path == 0) return std::string();
  gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(path), -1, c_null, c_null, c_null);
  if (utf8 == c_null) return std::string();
  gchar* uri = gst_filename_to_uri(utf8, c_null);
  g_free(utf8);
  if (uri == c_null) return std::string();
  std::string result(uri);
  g_free(uri);
  return result;
}

}  // namespace

struct GstSoundDevice::Table {
  std::mutex lock;
  std::map<uintc, std::unique_ptr<GstPlayer>> players;
  uintc lastId = 0;

  uintc nextFreeId() {
    do {
      ++lastId;
    } while (lastId == 0 || players.count(lastId) != 0);
    return lastId;
  }

  // Runs action on the player of id under the lock, or reports an unknown id.
  template <typename Action>
  uintc with(uintc id, Action action) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = players.find(id);
    if (found == players.end()) return kSoundInvalidDevice;
    return action(*found->second);
  }
};

GstSoundDevice::GstSoundDevice() : m_table(new Table) {}

GstSoundDevice::~GstSoundDevice() = default;

uintc GstSoundDevice::open(const wchar* path, uintc* id) {
  *id = 0;
  if (!startGstreamer()) return kSoundSystemUnavailable;
  const std::string uri = uriOf(path);
  if (uri.empty()) return kSoundFileNotFound;
  // Prerolling takes a while; other devices stay usable meanwhile.
  std::unique_ptr<GstPlayer> player;
  if (uintc error = GstPlayer::create(uri, &player)) return error;
  std::lock_guard<std::mutex> guard(m_table->lock);
  *id = m_table->nextFreeId();
  m_table->players.emplace(*id, std::move(player));
  return 0;
}

bool GstSoundDevice::errorText(uintc error, wchar* buffer, uintc capacity) {
  const char16_t* text = gstSoundErrorText(error);
  const bool known = text != c_null;
  if (!known) text = u"Unknown sound device error.";
  if (buffer == c_null || capacity == 0) return known;
  const std::u16string_view view(text);
  const std::size_t count = std::min<std::size_t>(view.size(), capacity - 1);
  std::copy_n(view.data(), count, buffer);
  buffer[count] = 0;
  return known;
}

uintc GstSoundDevice::close(uintc id) {
  std::unique_ptr<GstPlayer> closing;
  {
    std::lock_guard<std::mutex> guard(m_table->lock);
    auto found = m_table->players.find(id);
    if (found == m_table->players.end()) return kSoundInvalidDevice;
    closing = std::move(found->second);
    m_table->players.erase(found);
  }
  return 0;  // the pipeline is torn down here, outside the lock
}

uintc GstSoundDevice::play(uintc id, bool repeat) {
  return m_table->with(id, [repeat](GstPlayer& player) { return player.play(repeat); });
}

uintc GstSoundDevice::stop(uintc id) {
  return m_table->with(id, [](GstPlayer& player) { return player.stop(); });
}

uintc GstSoundDevice::pause(uintc id) {
  return m_table->with(id, [](GstPlayer& player) { return player.pause(); });
}

uintc GstSoundDevice::resume(uintc id) {
  return m_table->with(id, [](GstPlayer& player) { return player.resume(); });
}

uintc GstSoundDevice::mode(uintc id, Mode* mode) {
  return m_table->with(id, [mode](GstPlayer& player) {
    *mode = player.mode();
    return 0u;
  });
}

uintc GstSoundDevice::position(uintc id, uintc* milliseconds) {
  return m_table->with(id, [milliseconds](GstPlayer& player) { return player.position(milliseconds); });
}

uintc GstSoundDevice::length(uintc id, uintc* milliseconds) {
  return m_table->with(id, [milliseconds](GstPlayer& player) { return player.length(milliseconds); });
}

SoundDevice& gstreamerSoundDevice() {
  // Never destroyed: objects of the module may still close their devices while
  // the process exits.
  static GstSoundDevice* const device = new GstSoundDevice;
  return *device;
}

}  // namespace kpl
