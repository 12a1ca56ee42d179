/*
 * Turns the calls on a device into jobs for one worker thread and waits a limited time for each
 * job's reply, except in close, which posts and returns. open and play go on through the
 * connection's whenReady, because they need the server's context or the news that there is none;
 * the other waiting calls use ask, which answers straight from the player. Once built, the player
 * map, the id counter and the connection are touched by jobs alone, so they need no lock.
 */
#include "pulse_sound_device.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "call_reply.h"
#include "kpl/string_kpl.h"
#include "pulse_connection.h"
#include "pulse_player.h"
#include "pulse_sound_errors.h"
#include "pulse_worker.h"
#include "sound_device_factory.h"

namespace kpl {

namespace {

template <typename Work>
uintc guarded(Work work) noexcept {
  return guardedCall(kSoundDeviceFailed, work);
}

// Fixes kSoundNotReady as the error of a reply that does not come in time; value is null for calls
// that return nothing but an error.
uintc awaitAnswer(CallReply& reply, uintc* value) { return kpl::awaitAnswer(reply, kSoundNotReady, value); }

}  // namespace

// The worker, and what only jobs on the worker touch.
struct PulseSoundDevice::Table {
  // Declared first because the connection below is built from its loop's interface.
  std::unique_ptr<PulseWorker> worker{new PulseWorker};
  std::unique_ptr<PulseConnection> connection{new PulseConnection(worker->api())};
  std::map<uintc, std::unique_ptr<PulsePlayer>> players;
  uintc lastId = 0;

  ~Table() {
    // The streams and the connection go on the worker, before the loop they use.
    worker->post([this] {
      // Players go before the connection because their streams belong to its context. Capturing
      // this is sound: the reset below joins the thread before the members are destroyed.
      players.clear();
      connection.reset();
    });
    worker.reset();  // runs that last job, then ends the thread
  }

  uintc nextFreeId() {
    // Skips 0, which open reports on failure and which ++ reaches after the largest value, and ids
    // still open: with lastId 4 and device 5 open, 6 is returned.
    do {
      ++lastId;
    } while (lastId == 0 || players.count(lastId) != 0);
    return lastId;
  }

  PulsePlayer* find(uintc id) {
    auto found = players.find(id);
    return found == players.end() ? c_null : found->second.get();
  }

  // Runs work(player of id) on the worker and waits for its answer.
  template <typename Work>
  uintc ask(uintc id, Work work, uintc* value) {
    // Shared, and captured by value with id and work, because a caller whose wait runs out returns
    // while the job may still be queued.
    auto reply = std::make_shared<CallReply>();
    worker->post([this, id, work, reply] {
      PulsePlayer* player = find(id);
      reply->deliver(player == c_null ? CallAnswer{kSoundInvalidDevice, 0} : work(*player));
    });
    return awaitAnswer(*reply, value);
  }

  // Asks the player of id to act: stop, pause or resume.
  uintc control(uintc id, uintc (PulsePlayer::*action)()) {
    return guarded([&]() -> uintc {
      return ask(
          id,
          [action](PulsePlayer& player) {
            return CallAnswer{(player.*action)(), 0};
          },
          c_null);
    });
  }

  // Asks the player of id a number: its position or length.
  uintc query(uintc id, uintc (PulsePlayer::*question)(uintc*), uintc* value) {
    return guarded([&]() -> uintc {
      return ask(
          id,
          [question](PulsePlayer& player) {
            // The number goes into the answer, not through the caller's pointer, which may be gone
            // by the time a late job runs.
            CallAnswer answer{0, 0};
            answer.error = (player.*question)(&answer.value);
            return answer;
          },
          value);
    });
  }
};

PulseSoundDevice::PulseSoundDevice() : m_table(new Table) {}

// Defined here because unique_ptr needs the complete Table to delete it, and the header only
// declares it.
PulseSoundDevice::~PulseSoundDevice() = default;

uintc PulseSoundDevice::open(const wchar* path, uintc* id) {
  *id = 0;
  return guarded([&]() -> uintc {
    const String wide(path);
    std::string utf8(StringC::wstrToUtf8(wide).narrowData());
    auto reply = std::make_shared<CallReply>();
    Table* table = m_table.get();
    table->worker->post([table, utf8, reply] {
      if (reply->abandoned()) return;
      std::unique_ptr<SoundFile> file;
      if (const uintc error = SoundFile::open(utf8, &file)) {
        reply->deliver({error, 0});
        return;
      }
      // A captured unique_ptr would make the callback below move-only; a shared_ptr keeps it
      // copyable.
      std::shared_ptr<SoundFile> opened(std::move(file));
      table->connection->whenReady([table, reply, opened](pa_context* context) mutable {
        if (context == c_null) {
          reply->deliver({kSoundNoAudioOutput, 0});
          return;
        }
        const uintc newId = table->nextFreeId();
        // A caller that gave up never learns the id: the file is closed here.
        if (!reply->deliver({0, newId})) return;
        // Added after the answer, yet a caller that uses the id at once still finds the player:
        // its job has to wait until this callback leaves the worker thread.
        table->players.emplace(newId, std::make_unique<PulsePlayer>(std::move(opened)));
      });
    });
    return awaitAnswer(*reply, id);
  });
}

bool PulseSoundDevice::errorText(uintc error, wchar* buffer, uintc capacity) {
  const char16_t* text = pulseSoundErrorText(error);
  const bool known = text != c_null;
  if (!known) text = u"Unknown sound device error.";
  copyErrorText(text, buffer, capacity);
  return known;
}

uintc PulseSoundDevice::close(uintc id) {
  return guarded([&]() -> uintc {
    Table* table = m_table.get();
    // Erasing an unknown id does nothing, so close returns 0 for it too. A play still waiting for
    // its stream is answered with kSoundInvalidDevice by the player's destructor.
    table->worker->post([table, id] { table->players.erase(id); });
    return 0u;
  });
}

uintc PulseSoundDevice::play(uintc id, bool repeat) {
  return guarded([&]() -> uintc {
    auto reply = std::make_shared<CallReply>();
    Table* table = m_table.get();
    table->worker->post([table, id, repeat, reply] {
      if (reply->abandoned()) return;
      // Checked before the connection is asked for, so an unknown id fails without waiting for the
      // server.
      if (table->find(id) == c_null) {
        reply->deliver({kSoundInvalidDevice, 0});
        return;
      }
      table->connection->whenReady([table, id, repeat, reply](pa_context* context) {
        // Found again: the device may have been closed while the server connected.
        PulsePlayer* player = table->find(id);
        if (player == c_null) {
          reply->deliver({kSoundInvalidDevice, 0});
          return;
        }
        player->play(context, repeat, [reply](uintc error) { return reply->deliver({error, 0}); });
      });
    });
    return awaitAnswer(*reply, c_null);
  });
}

uintc PulseSoundDevice::stop(uintc id) { return m_table->control(id, &PulsePlayer::stop); }

uintc PulseSoundDevice::pause(uintc id) { return m_table->control(id, &PulsePlayer::pause); }

uintc PulseSoundDevice::resume(uintc id) { return m_table->control(id, &PulsePlayer::resume); }

uintc PulseSoundDevice::mode(uintc id, Mode* mode) {
  return guarded([&]() -> uintc {
    uintc value = 0;
    const uintc error = m_table->ask(
        id,
        [](PulsePlayer& player) {
          return CallAnswer{0, static_cast<uintc>(player.mode())};
        },
        &value);
    // On failure *mode keeps the value the caller gave it.
    if (error == 0) *mode = static_cast<Mode>(value);
    return error;
  });
}

uintc PulseSoundDevice::position(uintc id, uintc* milliseconds) {
  return m_table->query(id, &PulsePlayer::position, milliseconds);
}

uintc PulseSoundDevice::length(uintc id, uintc* milliseconds) {
  return m_table->query(id, &PulsePlayer::length, milliseconds);
}

// The first call makes the device and its thread. If that throws, the static stays uninitialised
// and the next call tries again.
SoundDevice& platformSoundDevice() {
  // Never destroyed: objects of the module may still close their devices while
  // the process exits.
  static PulseSoundDevice* const device = new PulseSoundDevice;
  return *device;
}

}  // namespace kpl
