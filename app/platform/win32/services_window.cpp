#include "services_window.h"

#include <utility>

namespace platform::win32 {

namespace {

constexpr wchar_t c_className[] = L"QuillrestDesktopServices";
// Private to this window class.
constexpr UINT c_msgRunPosted = WM_APP + 0x7f0;

}  // namespace

ServicesWindow::ServicesWindow(MessageHandler handler)
    : m_handler(std::move(handler)),
      m_window(c_className, [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        result = 0;
        if (message == c_msgRunPosted) {
          runOnePosted();
          return true;
        }
        return m_handler(message, wParam, lParam);
      }) {}

void ServicesWindow::post(std::function<void()> task) {
  m_posted.push_back(std::move(task));
  PostMessageW(m_window.handle(), c_msgRunPosted, 0, 0);
}

void ServicesWindow::runOnePosted() {
  if (m_posted.empty()) return;
  // Taken off first: the task may run a loop that runs the next one.
  const std::function<void()> task = std::move(m_posted.front());
  m_posted.pop_front();
  task();
}

}  // namespace platform::win32
