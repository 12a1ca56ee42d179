#include "control_window.h"

namespace platform::win32_control {

ControlWindow::ControlWindow(control::Target& target) : m_target(target) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &ControlWindow::windowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = c_className;
  RegisterClassExW(&windowClass);
  // A top-level tool window that is never shown: FindWindow sees it, the taskbar and Alt+Tab do not.
  CreateWindowExW(WS_EX_TOOLWINDOW, c_className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this);
}

ControlWindow::~ControlWindow() {
  if (m_window != nullptr) DestroyWindow(m_window);
}

LRESULT CALLBACK ControlWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creator =
        static_cast<ControlWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    creator->m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
  }
  auto* self = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->m_window = nullptr;
  }
  if (message == c_msgCommand) return self->carryOut(wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ControlWindow::carryOut(WPARAM command, LPARAM seconds) {
  switch (command) {
    case c_status:
      return static_cast<LRESULT>(control::packStatus(m_target.status()));
    case c_delay:
      if (seconds <= 0 || seconds > static_cast<LPARAM>(c_maxDelaySeconds)) return 0;
      m_target.delay(static_cast<uintc>(seconds));
      return c_done;
    case c_delayPeriod:
      m_target.delayPeriod();
      return c_done;
    case c_restNow:
      m_target.restNow();
      return c_done;
    case c_quit:
      m_target.quit();
      return c_done;
    case c_show:
      // The client lets this copy take the foreground; the window comes forward in its own turn.
      m_target.showStatusWindow();
      return c_done;
    default:
      return 0;
  }
}

}  // namespace platform::win32_control
