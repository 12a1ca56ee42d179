#pragma once
// The sound queue of the running program: one thread of its own, started when
// work arrives and ended after a few idle seconds, so that the tray program
// costs no thread for sound while it is quiet. Jobs run one at a time, so the
// sound instance is never used from two threads at once.
//
// The thread shares its state with this object and keeps it alive itself: an
// abandoned thread that comes back from a hung call finds the state still there,
// sees that it was abandoned and ends without running anything more.

#include <memory>

#include "sound_queue.h"

class SoundWorker final : public SoundQueue {
 public:
  static constexpr std::chrono::milliseconds c_idleLinger{3000};

  explicit SoundWorker(std::chrono::milliseconds idleLinger = c_idleLinger);
  // Asks an idle thread to end now; waits for nothing.
  ~SoundWorker() override;

  void post(Kind kind, Job job) override;
  bool finish(std::chrono::milliseconds limit) override;

  // True while a thread exists (running a job or lingering for the next one).
  bool hasThread() const;

 private:
  struct State;
  // The thread's body; it holds its own reference to the state.
  static void runJobs(const std::shared_ptr<State>& state);
  std::shared_ptr<State> m_state;
};
