/*
 * Runs queued jobs one at a time on a detached thread that post starts when none is running and
 * that ends itself once the queue stays empty for the linger time. The object and the thread meet
 * only in State, under its one mutex: threadRunning tells post whether to wake the thread or start
 * one, and finish waits for it to turn false. A finish that runs out of time sets abandoned, which
 * nothing resets, so later posts are dropped.
 */
#include "sound_worker.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

struct SoundWorker::State {
  explicit State(std::chrono::milliseconds linger) : idleLinger(linger) {}

  const std::chrono::milliseconds idleLinger;
  std::mutex mutex;
  std::condition_variable workArrived;
  std::condition_variable threadEnded;
  std::deque<std::pair<Kind, Job>> jobs;
  bool threadRunning = false;
  bool finishing = false;
  bool abandoned = false;
};

SoundWorker::SoundWorker(std::chrono::milliseconds idleLinger)
    : m_state(std::make_shared<State>(idleLinger)) {}

SoundWorker::~SoundWorker() {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->finishing = true;
  m_state->workArrived.notify_all();
}

void SoundWorker::post(Kind kind, Job job) {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  if (m_state->abandoned) return;
  std::deque<std::pair<Kind, Job>>& jobs = m_state->jobs;
  if (kind == Kind::c_music) {
    jobs.erase(
        std::remove_if(jobs.begin(), jobs.end(),
                       [](const std::pair<Kind, Job>& queued) { return queued.first == Kind::c_music; }),
        jobs.end());
  }
  jobs.emplace_back(kind, std::move(job));
  if (m_state->threadRunning) {
    m_state->workArrived.notify_one();
    return;
  }
  // Set here under the mutex, not by the new thread, so a second post arriving before that thread
  // gets going does not start another.
  m_state->threadRunning = true;
  std::thread(&SoundWorker::runJobs, m_state).detach();
}

bool SoundWorker::finish(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(m_state->mutex);
  if (m_state->abandoned) return false;
  m_state->finishing = true;
  m_state->workArrived.notify_all();
  const bool ended = m_state->threadEnded.wait_for(lock, limit, [this] { return !m_state->threadRunning; });
  if (!ended) {
    m_state->abandoned = true;
    m_state->jobs.clear();
    return false;
  }
  // Work posted later starts a new thread: tests start the program many times in one process.
  m_state->finishing = false;
  return true;
}

bool SoundWorker::hasThread() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->threadRunning;
}

void SoundWorker::runJobs(const std::shared_ptr<State>& state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  for (;;) {
    state->workArrived.wait_for(lock, state->idleLinger,
                                [&state] { return !state->jobs.empty() || state->finishing; });
    // Jobs still queued run even when finishing is set. The mutex stays held from this check until
    // threadRunning is false, so a job posted around then is either seen here or starts a new
    // thread.
    if (state->jobs.empty()) break;
    SoundQueue::Job job = std::move(state->jobs.front().second);
    state->jobs.pop_front();
    lock.unlock();
    job();
    // Destroys what the job captured while the mutex is free: a captured object whose destructor
    // posts would otherwise deadlock.
    job = nullptr;
    lock.lock();
    // Given up on while the job hung: nothing more runs, whatever it would reach may be gone.
    if (state->abandoned) break;
  }
  state->threadRunning = false;
  state->threadEnded.notify_all();
}
