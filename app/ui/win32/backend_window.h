#pragma once
// The back end's own hidden window. It is a top-level window (never shown),
// not a message-only one, because the shell's "TaskbarCreated" and the
// session's end are broadcast to top-level windows only. It receives the
// posted tasks, the tray icons' callbacks and the requests to end.

#include <windows.h>

namespace ui::win32 {

class BackendWindow {
 public:
  class Listener {
   public:
    virtual void runPostedTask() = 0;
    virtual void trayCallback(WPARAM wParam, LPARAM lParam) = 0;
    virtual void trayHostCreated() = 0;
    // The session or the console asks the program to end.
    virtual void terminationRequested() = 0;

   protected:
    virtual ~Listener() = default;
  };

  // The messages that the back end posts or has the shell send here.
  static constexpr UINT c_msgRunPostedTask = WM_APP + 1;
  static constexpr UINT c_msgTerminate = WM_APP + 2;
  static constexpr UINT c_msgTrayCallback = WM_APP + 100;

  explicit BackendWindow(Listener& listener);
  BackendWindow(const BackendWindow&) = delete;
  BackendWindow& operator=(const BackendWindow&) = delete;
  ~BackendWindow();

  HWND handle() const { return m_window; }

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  Listener& m_listener;
  UINT m_taskbarCreated;
  HWND m_window = nullptr;
};

}  // namespace ui::win32
