#pragma once
// A desktop watch's reports handed on through the event loop, never from
// inside the call that noticed them. A report still on its way when the
// watch stops or gets a new handler is dropped, so a handler never hears of
// a watch it did not arm. Toolkit-free: each back end gives its own post.

#include <cstdint>
#include <functional>
#include <utility>

namespace ui {

class ReportRelay {
 public:
  using Post = std::function<void(std::function<void()> task)>;

  explicit ReportRelay(Post post) : m_post(std::move(post)) {}
  ReportRelay(const ReportRelay&) = delete;
  ReportRelay& operator=(const ReportRelay&) = delete;

  // What the watch is to call for `handler`: each report is posted, then
  // handed on if no later relay() came meanwhile. Empty when handler is, which
  // stops the watch and drops what is on its way.
  template <class Report>
  std::function<void(Report)> relay(std::function<void(Report)> handler) {
    const std::uint64_t generation = ++m_generation;
    if (!handler) return {};
    return [this, generation, handler = std::move(handler)](Report report) {
      m_post([this, generation, handler, report] {
        if (generation == m_generation) handler(report);
      });
    };
  }

 private:
  Post m_post;
  std::uint64_t m_generation = 0;
};

}  // namespace ui
