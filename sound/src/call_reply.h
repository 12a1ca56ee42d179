#pragma once
// The answer of one call of a sound device whose work runs on a thread of its
// own, shared by the job that works on it and the caller waiting for it. A
// caller that gives up abandons the reply: the job learns it when it delivers,
// and undoes what it did, so that a call reported as failed has no effect
// later.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "kpl/types_kpl.h"
#include "sound_device.h"

namespace kpl {

// An error number and, for a query or an open, the value asked for.
struct CallAnswer {
  uintc error;
  uintc value;
};

class CallReply {
 public:
  // For the job: hands answer to the caller; false when the caller has given up.
  bool deliver(const CallAnswer& answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_abandoned || m_done) return false;
    m_answer = answer;
    m_done = true;
    m_ready.notify_one();
    return true;
  }

  // For the job, before it starts anything: whether the caller has given up.
  bool abandoned() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_abandoned;
  }

  // For the caller: the answer, when it comes within timeout. Otherwise false,
  // and a later deliver is refused.
  bool await(std::chrono::milliseconds timeout, CallAnswer* answer) {
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_ready.wait_for(guard, timeout, [this] { return m_done; })) {
      m_abandoned = true;
      return false;
    }
    *answer = m_answer;
    return true;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_ready;
  bool m_done = false;
  bool m_abandoned = false;
  CallAnswer m_answer{0, 0};
};

// Waits for reply within the call budget: notReady when it does not come, else
// its error; *value (may be null) gets the value of a successful answer.
inline uintc awaitAnswer(CallReply& reply, uintc notReady, uintc* value) {
  CallAnswer answer{0, 0};
  if (!reply.await(kSoundCallBudget, &answer)) return notReady;
  if (answer.error == 0 && value != c_null) *value = answer.value;
  return answer.error;
}

// Nothing may be thrown out of a device (it is called across the module's
// boundary): a failure to allocate or to post a job is the error failed.
template <typename Work>
uintc guardedCall(uintc failed, Work work) noexcept {
  try {
    return work();
  } catch (...) {
    return failed;
  }
}

}  // namespace kpl
