/*
 * Makes an unshown window and passes its messages to a std::function. The object's address travels
 * as the creation parameter to WM_NCCREATE, then stays in the window's user data, where each later
 * message finds it until WM_NCDESTROY.
 */
#include "hidden_window.h"

#include <utility>

namespace platform::win32 {

HiddenWindow::HiddenWindow(const wchar_t* className, Handler handler) : m_handler(std::move(handler)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &HiddenWindow::windowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = className;
  // Fails for a class registered already by an earlier window of it, which has the same procedure.
  RegisterClassExW(&windowClass);
  // Sets m_window from its first message on.
  CreateWindowExW(WS_EX_TOOLWINDOW, className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this);
}

HiddenWindow::~HiddenWindow() {
  // The destruction messages arrive inside this call, so the handler still runs here, and whatever
  // it captured must still be alive.
  if (m_window != nullptr) DestroyWindow(m_window);
}

LRESULT CALLBACK HiddenWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creator =
        static_cast<HiddenWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    creator->m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
  }
  auto* self = reinterpret_cast<HiddenWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // No object is attached before WM_NCCREATE or after WM_NCDESTROY.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Keeps the destructor from destroying a window that is already gone; the handler still gets
    // this last message, with handle() already null.
    self->m_window = nullptr;
  }
  LRESULT result = 0;
  if (self->m_handler(message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace platform::win32
