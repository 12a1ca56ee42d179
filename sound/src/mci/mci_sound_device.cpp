#include "mci_sound_device.h"

#include <algorithm>
#include <map>
#include <string>

#include "call_reply.h"
#include "mci_commands.h"
#include "mci_worker.h"
#include "sound_device_factory.h"

namespace kpl {

namespace {

// MCI's own numbers for what goes wrong around its commands, so that
// mciGetErrorStringW has a text for every error the device gives.
constexpr uintc kNotReady = MCIERR_DEVICE_NOT_READY;  // no answer within the call budget
constexpr uintc kFailed = MCIERR_OUT_OF_MEMORY;       // a job could not be made or posted
constexpr uintc kNoDevice = MCIERR_INVALID_DEVICE_ID;

template <typename Work>
uintc guarded(Work work) noexcept {
  return guardedCall(kFailed, work);
}

SoundDevice::Mode modeOf(DWORD_PTR mciMode) {
  switch (mciMode) {
    case MCI_MODE_PAUSE:
      return SoundDevice::Mode::paused;
    case MCI_MODE_PLAY:
    case MCI_MODE_SEEK:
      return SoundDevice::Mode::playing;
    default:  // stopped, open, not ready
      return SoundDevice::Mode::stopped;
  }
}

CallAnswer statusAnswer(MCIDEVICEID id, DWORD item) {
  DWORD_PTR answer = 0;
  const uintc error = mci::status(id, item, &answer);
  return CallAnswer{error, static_cast<uintc>(answer)};
}

}  // namespace

// The worker, and what only jobs on the worker touch.
struct MciSoundDevice::Table {
  struct Opened {
    bool repeatsByItself;
    HWND notifyWindow;
    bool looping = false;  // asked to loop, and not stopped since
    bool ended = false;    // the last play ran to the end of the file
    bool held = false;     // stopped by a pause
  };

  std::map<uintc, Opened> devices;
  std::unique_ptr<MciWorker> worker{new MciWorker([this](WPARAM flags, uintc id) { onNotify(flags, id); })};

  ~Table() {
    worker->post([this] {
      while (!devices.empty()) closeDevice(devices.begin()->first);
    });
    worker.reset();  // runs that last job, then ends the thread
  }

  uintc openDevice(const wchar_t* path, MCIDEVICEID* id) {
    if (const uintc error = mci::openFile(path, id)) return error;
    HWND window = worker->newNotifyWindow(*id);
    if (window == c_null) {
      mci::close(*id);
      *id = 0;
      return kFailed;
    }
    devices[*id] = Opened{mci::repeatsByItself(*id), window};
    return 0;
  }

  void closeDevice(uintc id) {
    Opened* device = find(id);
    if (device == c_null) return;
    mci::close(static_cast<MCIDEVICEID>(id));
    DestroyWindow(device->notifyWindow);
    devices.erase(id);
  }

  Opened* find(uintc id) {
    auto found = devices.find(id);
    return found == devices.end() ? c_null : &found->second;
  }

  // How a play ended. A device that cannot loop by itself plays again from the
  // start; others remember to start there next time.
  void onNotify(WPARAM flags, uintc id) {
    Opened* device = find(id);
    if (device == c_null) return;
    if (flags == MCI_NOTIFY_FAILURE) device->looping = false;
    if (flags != MCI_NOTIFY_SUCCESSFUL) return;
    if (!device->looping) {
      device->ended = true;
    } else if (!device->repeatsByItself) {
      device->looping = mci::play(static_cast<MCIDEVICEID>(id), true, false, device->notifyWindow) == 0;
    }
  }

  static void keep(MCIDEVICEID, Opened&) {}

  // Runs work(id, device of id) on the worker, unless the caller has given up
  // before, and waits for its answer. When the caller gave up while work ran,
  // undo(id, device) takes back what it did.
  template <typename Work, typename Undo = decltype(&keep)>
  uintc ask(uintc id, Work work, uintc* value, Undo undo = &keep) {
    return guarded([&]() -> uintc {
      auto reply = std::make_shared<CallReply>();
      worker->post([this, id, work, undo, reply] {
        if (reply->abandoned()) return;
        Opened* device = find(id);
        if (device == c_null) {
          reply->deliver({kNoDevice, 0});
          return;
        }
        const auto mciId = static_cast<MCIDEVICEID>(id);
        if (!reply->deliver(work(mciId, *device))) undo(mciId, *device);
      });
      return awaitAnswer(*reply, kNotReady, value);
    });
  }

  // Stops where the device is by pausing it, which keeps the position:
  // Wine's digital video device goes back to where the play started on
  // MCI_STOP. The device then reports stopped.
  static uintc hold(MCIDEVICEID id, Opened& device) {
    device.looping = false;
    DWORD_PTR mciMode = 0;
    if (const uintc error = mci::status(id, MCI_STATUS_MODE, &mciMode)) return error;
    if (modeOf(mciMode) == Mode::stopped) return 0;
    device.held = true;
    return mciMode == MCI_MODE_PAUSE ? 0 : mci::simple(id, MCI_PAUSE);
  }

  // Pause and resume leave a stopped device stopped.
  uintc control(uintc id, UINT command) {
    return ask(
        id,
        [command](MCIDEVICEID mciId, Opened& device) {
          if (command == MCI_STOP) return CallAnswer{hold(mciId, device), 0};
          return CallAnswer{device.held ? 0 : mci::simple(mciId, command), 0};
        },
        c_null);
  }
};

MciSoundDevice::MciSoundDevice() : m_table(new Table) {}

MciSoundDevice::~MciSoundDevice() = default;

uintc MciSoundDevice::open(const wchar* path, uintc* id) {
  *id = 0;
  return guarded([&]() -> uintc {
    const std::wstring file(reinterpret_cast<const wchar_t*>(path));
    auto reply = std::make_shared<CallReply>();
    Table* table = m_table.get();
    table->worker->post([table, file, reply] {
      if (reply->abandoned()) return;
      MCIDEVICEID opened = 0;
      if (const uintc error = table->openDevice(file.c_str(), &opened)) {
        reply->deliver({error, 0});
        return;
      }
      // A caller that gave up never learns the id: the device is closed here.
      if (!reply->deliver({0, opened})) table->closeDevice(opened);
    });
    return awaitAnswer(*reply, kNotReady, id);
  });
}

bool MciSoundDevice::errorText(uintc error, wchar* buffer, uintc capacity) {
  wchar_t text[MAXERRORLENGTH] = {};
  const bool known = mciGetErrorStringW(error, text, MAXERRORLENGTH) != FALSE;
  copyErrorText(known ? reinterpret_cast<const wchar*>(text) : u"Unknown sound device error.", buffer,
                capacity);
  return known;
}

// The device goes whatever the caller does, but the caller waits for that
// (within the budget): a process that ends right after a close would
// otherwise end while the device tears down its playback on the worker, and
// under Wine a process that exited midway through that crashed.
uintc MciSoundDevice::close(uintc id) {
  return guarded([&]() -> uintc {
    auto reply = std::make_shared<CallReply>();
    Table* table = m_table.get();
    table->worker->post([table, id, reply] {
      table->closeDevice(id);
      reply->deliver({0, 0});
    });
    awaitAnswer(*reply, kNotReady, c_null);
    return 0u;
  });
}

uintc MciSoundDevice::play(uintc id, bool repeat) {
  return m_table->ask(
      id,
      [repeat](MCIDEVICEID mciId, Table::Opened& device) {
        const bool fromStart = device.ended;
        device.ended = false;
        device.held = false;
        device.looping = repeat;
        const uintc error =
            mci::play(mciId, fromStart, repeat && device.repeatsByItself, device.notifyWindow);
        if (error != 0) device.looping = false;
        return CallAnswer{error, 0};
      },
      c_null, [](MCIDEVICEID mciId, Table::Opened& device) { Table::hold(mciId, device); });
}

uintc MciSoundDevice::stop(uintc id) { return m_table->control(id, MCI_STOP); }

uintc MciSoundDevice::pause(uintc id) { return m_table->control(id, MCI_PAUSE); }

uintc MciSoundDevice::resume(uintc id) { return m_table->control(id, MCI_RESUME); }

uintc MciSoundDevice::mode(uintc id, Mode* mode) {
  uintc value = 0;
  const uintc error = m_table->ask(
      id,
      [](MCIDEVICEID mciId, Table::Opened& device) {
        DWORD_PTR mciMode = 0;
        const uintc failed = mci::status(mciId, MCI_STATUS_MODE, &mciMode);
        Mode answer = modeOf(mciMode);
        // Between a round's end and the play that its notification starts.
        if (answer == Mode::stopped && device.looping) answer = Mode::playing;
        if (device.held) answer = Mode::stopped;
        return CallAnswer{failed, static_cast<uintc>(answer)};
      },
      &value);
  if (error == 0) *mode = static_cast<Mode>(value);
  return error;
}

uintc MciSoundDevice::position(uintc id, uintc* milliseconds) {
  return m_table->ask(
      id,
      [](MCIDEVICEID mciId, Table::Opened& device) {
        // A play that ran to its end is at the end, whatever the device says
        // (Wine's digital video device goes back to where the play started),
        // and no position is past it (the same device counts an MP3's padding).
        const CallAnswer length = statusAnswer(mciId, MCI_STATUS_LENGTH);
        if (device.ended || length.error != 0) return length;
        CallAnswer position = statusAnswer(mciId, MCI_STATUS_POSITION);
        position.value = std::min(position.value, length.value);
        return position;
      },
      milliseconds);
}

uintc MciSoundDevice::length(uintc id, uintc* milliseconds) {
  return m_table->ask(
      id, [](MCIDEVICEID mciId, Table::Opened&) { return statusAnswer(mciId, MCI_STATUS_LENGTH); },
      milliseconds);
}

SoundDevice& platformSoundDevice() {
  // Never destroyed: objects of the module may still close their devices while
  // the process exits.
  static MciSoundDevice* const device = new MciSoundDevice;
  return *device;
}

}  // namespace kpl
