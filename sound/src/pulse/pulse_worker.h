#pragma once
// The one thread of the Linux sound device. It iterates a plain pa_mainloop
// (pa_threaded_mainloop would start a thread of its own), so the connection to
// the sound server, the decoding and the streams all live on it, and it runs
// the jobs callers post, in the order they were posted. A post wakes the loop
// through an eventfd it watches: pa_mainloop_wakeup is lost when it comes
// before the loop polls. Jobs and callbacks never wait: a server that hangs
// must not hold the thread.

#include <pulse/mainloop.h>

#include <atomic>
#include <functional>
#include <thread>

#include "job_queue.h"
#include "kpl/types_kpl.h"

namespace kpl {

class PulseWorker {
 public:
  // Throws std::bad_alloc or std::system_error when the loop or the thread
  // cannot be made.
  PulseWorker();
  PulseWorker(const PulseWorker&) = delete;
  PulseWorker& operator=(const PulseWorker&) = delete;
  // Lets everything posted run, then ends the thread.
  ~PulseWorker();

  // Runs job on the worker thread after everything posted before it.
  void post(std::function<void()> job);
  // The loop's interface for libpulse; used on the worker thread only.
  pa_mainloop_api* api() { return pa_mainloop_get_api(m_loop); }

 private:
  void run();
  // Runs the jobs posted so far, and ends the loop once the worker is to end.
  void runPosted();
  static void onPosted(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t flags,
                       void* self);

  pa_mainloop* const m_loop;
  const int m_posted;  // eventfd: counts the posts the loop has not seen yet
  pa_io_event* const m_postedEvent;
  JobQueue m_jobs;
  std::atomic<bool> m_quit{false};
  std::thread m_thread;  // last: starts once the members above exist
};

}  // namespace kpl
