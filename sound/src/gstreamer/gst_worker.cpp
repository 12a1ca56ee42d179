#include "gst_worker.h"

#include <utility>

namespace kpl {

GstWorker::GstWorker() : m_thread([this] { run(); }) {}

GstWorker::~GstWorker() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_quit = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void GstWorker::post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_jobs.push_back(std::move(job));
  }
  m_wake.notify_one();
}

void GstWorker::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> guard(m_lock);
      m_wake.wait(guard, [this] { return m_quit || !m_jobs.empty(); });
      if (m_jobs.empty()) return;  // quitting, and nothing is left to do
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    // A job that throws (out of memory) answers nothing; its caller stops waiting in time.
    try {
      job();
    } catch (...) {
    }
  }
}

}  // namespace kpl
