#include "gst_sound_device.h"

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "gst_player.h"
#include "gst_sound_errors.h"
#include "gst_worker.h"

namespace kpl {

namespace {

// How long a caller waits for an answer. Opening and playing may preroll a
// pipeline, which itself gives up after GstPlayer's preroll timeout; the rest
// only change or read a state. A sound server that hangs costs the caller no
// more than this, however long the worker then waits for it.
constexpr std::chrono::milliseconds kPrepareTimeout{4000};
constexpr std::chrono::milliseconds kControlTimeout{1000};

bool startGstreamer() {
  static const bool started = gst_init_check(c_null, c_null, c_null) != FALSE;
  return started;
}

// A file:// URI for path, or the empty string when path is empty or not UTF-16.
std::string uriOf(const std::u16string& path) {
  if (path.empty()) return std::string();
  gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(path.c_str()), -1, c_null, c_null, c_null);
  if (utf8 == c_null) return std::string();
  gchar* uri = gst_filename_to_uri(utf8, c_null);
  g_free(utf8);
  if (uri == c_null) return std::string();
  std::string result(uri);
  g_free(uri);
  return result;
}

// What a job answers: an error number and, for a query, the value asked for.
struct Answer {
  uintc error;
  uintc value;
};

// Nothing may be thrown out of the device (it is called across the module's
// boundary): a failure to allocate or to start a job is a device failure.
template <typename Work>
uintc guarded(Work work) noexcept {
  try {
    return work();
  } catch (...) {
    return kSoundDeviceFailed;
  }
}

}  // namespace

// Everything here but the worker itself is touched by jobs on the worker only.
struct GstSoundDevice::Table {
  std::map<uintc, std::unique_ptr<GstPlayer>> players;
  uintc lastId = 0;
  GstWorker worker;  // last: it is stopped before the players go

  uintc nextFreeId() {
    do {
      ++lastId;
    } while (lastId == 0 || players.count(lastId) != 0);
    return lastId;
  }

  // Runs work(player of id) on the worker and waits up to timeout for its answer;
  // *value gets the value of a successful answer.
  template <typename Work>
  uintc ask(uintc id, std::chrono::milliseconds timeout, Work work, uintc* value) {
    auto reply = std::make_shared<GstReply<Answer>>();
    worker.post([this, id, work, reply] {
      auto found = players.find(id);
      reply->deliver(found == players.end() ? Answer{kSoundInvalidDevice, 0} : work(*found->second));
    });
    Answer answer{};
    if (!reply->await(timeout, &answer)) return kSoundNotReady;
    if (answer.error == 0 && value != c_null) *value = answer.value;
    return answer.error;
  }
};

GstSoundDevice::GstSoundDevice() : m_table(new Table) {}

GstSoundDevice::~GstSoundDevice() = default;

uintc GstSoundDevice::open(const wchar* path, uintc* id) {
  *id = 0;
  return guarded([&]() -> uintc {
    std::u16string copy = path != c_null ? std::u16string(path) : std::u16string();
    auto reply = std::make_shared<GstReply<Answer>>();
    Table* table = m_table.get();
    table->worker.post([table, copy, reply] {
      if (!startGstreamer()) {
        reply->deliver({kSoundSystemUnavailable, 0});
        return;
      }
      const std::string uri = uriOf(copy);
      if (uri.empty()) {
        reply->deliver({kSoundFileNotFound, 0});
        return;
      }
      std::unique_ptr<GstPlayer> player;
      const uintc error = GstPlayer::create(uri, &player);
      const uintc newId = error == 0 ? table->nextFreeId() : 0;
      // A caller that gave up never learns the id: the player goes down here.
      if (reply->deliver({error, newId}) && error == 0) table->players.emplace(newId, std::move(player));
    });
    Answer answer{};
    if (!reply->await(kPrepareTimeout, &answer)) return kSoundNotReady;
    *id = answer.value;
    return answer.error;
  });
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
  // The caller does not wait: taking a pipeline down waits for the sound server.
  return guarded([&]() -> uintc {
    Table* table = m_table.get();
    table->worker.post([table, id] {
      auto found = table->players.find(id);
      if (found == table->players.end()) return;
      const std::unique_ptr<GstPlayer> closing = std::move(found->second);
      table->players.erase(found);
    });
    return 0u;
  });
}

uintc GstSoundDevice::play(uintc id, bool repeat) {
  return guarded([&]() -> uintc {
    return m_table->ask(
        id, kPrepareTimeout,
        [repeat](GstPlayer& player) {
          return Answer{player.play(repeat), 0};
        },
        c_null);
  });
}

uintc GstSoundDevice::stop(uintc id) {
  return guarded([&]() -> uintc {
    return m_table->ask(
        id, kControlTimeout,
        [](GstPlayer& player) {
          return Answer{player.stop(), 0};
        },
        c_null);
  });
}

uintc GstSoundDevice::pause(uintc id) {
  return guarded([&]() -> uintc {
    return m_table->ask(
        id, kControlTimeout,
        [](GstPlayer& player) {
          return Answer{player.pause(), 0};
        },
        c_null);
  });
}

uintc GstSoundDevice::resume(uintc id) {
  return guarded([&]() -> uintc {
    return m_table->ask(
        id, kControlTimeout,
        [](GstPlayer& player) {
          return Answer{player.resume(), 0};
        },
        c_null);
  });
}

uintc GstSoundDevice::mode(uintc id, Mode* mode) {
  return guarded([&]() -> uintc {
    uintc value = 0;
    const uintc error = m_table->ask(
        id, kControlTimeout,
        [](GstPlayer& player) {
          return Answer{0, static_cast<uintc>(player.mode())};
        },
        &value);
    if (error == 0) *mode = static_cast<Mode>(value);
    return error;
  });
}

uintc GstSoundDevice::position(uintc id, uintc* milliseconds) {
  return guarded([&]() -> uintc {
    return m_table->ask(
        id, kControlTimeout,
        [](GstPlayer& player) {
          Answer answer{0, 0};
          answer.error = player.position(&answer.value);
          return answer;
        },
        milliseconds);
  });
}

uintc GstSoundDevice::length(uintc id, uintc* milliseconds) {
  return guarded([&]() -> uintc {
    return m_table->ask(
        id, kControlTimeout,
        [](GstPlayer& player) {
          Answer answer{0, 0};
          answer.error = player.length(&answer.value);
          return answer;
        },
        milliseconds);
  });
}

SoundDevice& gstreamerSoundDevice() {
  // Never destroyed: objects of the module may still close their devices while
  // the process exits.
  static GstSoundDevice* const device = new GstSoundDevice;
  return *device;
}

}  // namespace kpl
