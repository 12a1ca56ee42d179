#pragma once
// A window of the program's own class that is never shown: a top-level tool
// window, so that it has no taskbar button and no Alt+Tab entry, yet the
// system's broadcasts reach it and FindWindow finds it by its class. It needs
// no loop of its own: whatever loop runs on the thread that made it
// dispatches its messages.

#include <windows.h>

#include <functional>

namespace platform::win32 {

class HiddenWindow {
 public:
  // Sees each message first; true when it handled the message, `result` then being the answer.
  using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

  // `className` names the window class; a literal, as it must outlive the window.
  HiddenWindow(const wchar_t* className, Handler handler);
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;
  ~HiddenWindow();

  // nullptr when the window could not be made.
  HWND handle() const { return m_window; }

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  Handler m_handler;
  HWND m_window = nullptr;
};

}  // namespace platform::win32
