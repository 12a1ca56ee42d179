#pragma once
// The jobs callers post to a sound device's worker thread, run there in the
// order they were posted. Safe to post from any thread.

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace kpl {

class JobQueue {
 public:
  void push(std::function<void()> job) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_jobs.push_back(std::move(job));
  }

  // Runs the jobs pushed so far; those pushed meanwhile wait for the next run.
  void runPushed() {
    std::deque<std::function<void()>> jobs;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      jobs.swap(m_jobs);
    }
    for (std::function<void()>& job : jobs) {
      // A job that throws (out of memory) answers nothing; its caller stops waiting in time.
      try {
        job();
      } catch (...) {
      }
    }
  }

  bool empty() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_jobs.empty();
  }

 private:
  std::mutex m_lock;
  std::deque<std::function<void()>> m_jobs;
};

}  // namespace kpl
