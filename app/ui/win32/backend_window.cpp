/*
 * Creates the back end's hidden window and turns its messages into Listener calls. The object's
 * address travels through the creation parameters into the window's user data, where windowProc
 * finds it for later messages. The destructor clears it again before the window goes.
 */
#include "backend_window.h"

namespace ui::win32 {
namespace {

constexpr const wchar_t* c_className = L"QuillrestBackendWindow";

void registerClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = c_className;
  // A second back end in the process finds the class registered already.
  RegisterClassExW(&windowClass);
}

}  // namespace

BackendWindow::BackendWindow(Listener& listener)
    : m_listener(listener), m_taskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")) {
  registerClass(&windowProc);
  m_window = CreateWindowExW(WS_EX_TOOLWINDOW, c_className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             GetModuleHandleW(nullptr), this);
}

BackendWindow::~BackendWindow() {
  if (m_window == nullptr) return;
  // DestroyWindow sends messages while it runs; with the user data cleared they get the default
  // handling and no longer reach this object or its listener.
  SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
  DestroyWindow(m_window);
}

LRESULT CALLBACK BackendWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<BackendWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages arrive before WM_NCCREATE, when there is no object yet. WM_NCCREATE itself needs
  // the default handling, because its result decides whether the creation goes on.
  if (self == nullptr || message == WM_NCCREATE) return DefWindowProcW(window, message, wParam, lParam);
  return self->handleMessage(message, wParam, lParam);
}

LRESULT BackendWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case c_msgRunPostedTask:
      m_listener.runPostedTask();
      return 0;
    case c_msgTrayCallback:
      m_listener.trayCallback(wParam, lParam);
      return 0;
    case c_msgTerminate:
      m_listener.terminationRequested();
      return 0;
    case WM_QUERYENDSESSION:
      // Agrees to the end of the session but does not act yet: another program may still refuse,
      // and WM_ENDSESSION tells the outcome.
      return TRUE;
    case WM_ENDSESSION:
      // The process may be ended as soon as this returns: the handler runs now.
      if (wParam != FALSE) m_listener.terminationRequested();
      return 0;
    default:
      // The number of a registered message is known only at run time, so it cannot be a case
      // label. It is 0 if the registration failed, and then WM_NULL must not be taken for it.
      if (message == m_taskbarCreated && message != 0) {
        m_listener.trayHostCreated();
        return 0;
      }
      return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

}  // namespace ui::win32
