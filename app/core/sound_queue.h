#pragma once
// Where the program's sound work runs. Every call into the sound instance and
// every tone can wait for the sound server, so the UI thread only hands the
// work over and goes on; the work runs in the order it was handed over.

#include <chrono>
#include <functional>

class SoundQueue {
 public:
  using Job = std::function<void()>;
  enum class Kind {
    // What should be heard from now on (a file, or silence): a newer one
    // replaces any of its kind that has not started, so only the latest intent is carried out.
    c_music,
    // Runs in its turn, whatever comes after it (a tone, the instance's creation and release).
    c_step,
  };

  SoundQueue() = default;
  SoundQueue(const SoundQueue&) = delete;
  SoundQueue& operator=(const SoundQueue&) = delete;
  virtual ~SoundQueue() = default;

  // Queues the job behind the ones before it and returns at once.
  virtual void post(Kind kind, Job job) = 0;
  // Runs what is queued, then ends. False when that took longer than `limit`:
  // the job under way is left to itself, the rest is dropped and nothing posted
  // later runs.
  virtual bool finish(std::chrono::milliseconds limit) = 0;
};
