/*
 * Runs a libpulse main loop on its own thread and feeds it jobs from other threads. post queues a
 * job and then adds 1 to an eventfd; the loop sees the descriptor become readable and onPosted
 * runs the queue.
 */
#include "pulse_worker.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <system_error>
#include <utility>

namespace kpl {

namespace {

pa_mainloop* newLoop() {
  pa_mainloop* loop = pa_mainloop_new();
  if (loop == c_null) throw std::bad_alloc();
  return loop;
}

int newEventFd(pa_mainloop* loop) {
  const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd >= 0) return fd;
  // The constructor is failing, so the destructor will not run and the loop must be freed here.
  pa_mainloop_free(loop);
  throw std::system_error(errno, std::generic_category(), "eventfd");
}

}  // namespace

PulseWorker::PulseWorker()
    : m_loop(newLoop()),
      m_posted(newEventFd(m_loop)),
      m_postedEvent(api()->io_new(api(), m_posted, PA_IO_EVENT_INPUT, onPosted, this)) {
  try {
    m_thread = std::thread([this] { run(); });
  } catch (...) {
    pa_mainloop_free(m_loop);  // frees m_postedEvent too
    ::close(m_posted);
    throw;
  }
}

PulseWorker::~PulseWorker() {
  // Set before the wake-up below, so that the pass it causes sees the flag even when no job is
  // queued.
  m_quit = true;
  const std::uint64_t one = 1;
  (void)!write(m_posted, &one, sizeof(one));
  m_thread.join();
  pa_mainloop_free(m_loop);
  ::close(m_posted);
}

void PulseWorker::post(std::function<void()> job) {
  m_jobs.push(std::move(job));
  // Only fails when the counter is full, and then the loop is woken already.
  const std::uint64_t one = 1;
  (void)!write(m_posted, &one, sizeof(one));
}

void PulseWorker::onPosted(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
  std::uint64_t count = 0;
  (void)!read(fd, &count, sizeof(count));
  // The read above has set the counter back to 0, so three posts may cost one pass, and a post
  // made from now on wakes the loop again.
  static_cast<PulseWorker*>(self)->runPosted();
}

void PulseWorker::runPosted() {
  m_jobs.runPushed();
  // Jobs posted while quitting have woken the loop again, and run first.
  if (m_quit && m_jobs.empty()) pa_mainloop_quit(m_loop, 0);
}

void PulseWorker::run() {
  pthread_setname_np(pthread_self(), "kplsound");
  pa_mainloop_run(m_loop, c_null);
}

}  // namespace kpl
