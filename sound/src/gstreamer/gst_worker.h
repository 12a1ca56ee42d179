#pragma once
// The one thread on which the GStreamer back end does its work. A pipeline's
// state change waits for the sound server, and a server that hangs keeps it
// waiting for half a minute; so callers hand their work over and wait for the
// answer only for a bounded time. Work runs in the order it was posted.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kpl {

class GstWorker {
 public:
  GstWorker();
  GstWorker(const GstWorker&) = delete;
  GstWorker& operator=(const GstWorker&) = delete;
  // Lets everything posted run to its end, then ends the thread.
  ~GstWorker();

  // Runs job on the worker thread after everything posted before it.
  void post(std::function<void()> job);

 private:
  void run();

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  bool m_quit = false;
  std::thread m_thread;  // last: starts once the members above exist
};

// The answer of one job, shared by the job and the caller waiting for it.
template <typename Value>
class GstReply {
 public:
  // For the job: hands value to the caller; false when the caller has given up.
  bool deliver(const Value& value) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_abandoned) return false;
    m_value = value;
    m_done = true;
    m_ready.notify_one();
    return true;
  }

  // For the caller: the value, when it comes within timeout. Otherwise false,
  // and a later deliver is refused.
  bool await(std::chrono::milliseconds timeout, Value* value) {
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_ready.wait_for(guard, timeout, [this] { return m_done; })) {
      m_abandoned = true;
      return false;
    }
    *value = m_value;
    return true;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_ready;
  bool m_done = false;
  bool m_abandoned = false;
  Value m_value{};
};

}  // namespace kpl
