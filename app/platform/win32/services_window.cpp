/*
 * Creates the hidden window and routes its messages to the owner's handler. windowProcedure finds
 * its ServicesWindow through the window's user data, set at WM_NCCREATE and cleared at
 * WM_NCDESTROY. post() queues a task together with one message; when a loop dispatches that
 * message, runOnePosted() takes the oldest task, so tasks start in the order they were posted.
 */
#include "services_window.h"

#include <utility>

namespace platform::win32 {

namespace {

constexpr wchar_t c_className[] = L"QuillrestDesktopServices";
// Private to this window class.
constexpr UINT c_msgRunPosted = WM_APP + 0x7f0;

void registerClassOnce(HINSTANCE instance, WNDPROC procedure) {
  // The static local registers the class on the first call only; later calls reuse it.
  static const ATOM atom = [&] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = c_className;
    return RegisterClassExW(&windowClass);
  }();
  static_cast<void>(atom);
}

}  // namespace

ServicesWindow::ServicesWindow(MessageHandler handler) : m_handler(std::move(handler)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  registerClassOnce(instance, &ServicesWindow::windowProcedure);
  // A tool window that is never shown: no taskbar button, no Alt+Tab entry.
  // Sets m_window from its first message on.
  CreateWindowExW(WS_EX_TOOLWINDOW, c_className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this);
}

ServicesWindow::~ServicesWindow() {
  if (m_window != nullptr) DestroyWindow(m_window);
}

void ServicesWindow::post(std::function<void()> task) {
  m_posted.push_back(std::move(task));
  PostMessageW(m_window, c_msgRunPosted, 0, 0);
}

void ServicesWindow::runOnePosted() {
  if (m_posted.empty()) return;
  // Taken off first: the task may run a loop that runs the next one.
  const std::function<void()> task = std::move(m_posted.front());
  m_posted.pop_front();
  task();
}

LRESULT CALLBACK ServicesWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creator =
        static_cast<ServicesWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    creator->m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
  }
  auto* self = reinterpret_cast<ServicesWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Keeps the destructor from destroying a window that is already gone. The local self stays
    // set, so the handler still sees this last message.
    self->m_window = nullptr;
  }
  if (message == c_msgRunPosted) {
    self->runOnePosted();
    return 0;
  }
  // A handled message is answered with 0, so the handler has to return false for WM_NCCREATE,
  // where 0 would cancel the creation.
  if (self->m_handler(message, wParam, lParam)) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace platform::win32
