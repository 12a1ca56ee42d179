#pragma once
// Ctrl+C, Ctrl+Break and the closing of the program's console (and the end
// of the session for a console program) as a request to end, posted to the
// message loop. The system calls the handler on a thread of its own; for a
// closing console it ends the process when the handler returns, so the
// handler waits (a few seconds at most) until the loop has ended.

#include <windows.h>

namespace ui::win32 {

class ConsoleTermination {
 public:
  // Posts `message` to `target` for each request.
  ConsoleTermination(HWND target, UINT message);
  ConsoleTermination(const ConsoleTermination&) = delete;
  ConsoleTermination& operator=(const ConsoleTermination&) = delete;
  ~ConsoleTermination();

  // The message loop has ended: a waiting handler may return.
  void loopEnded();

 private:
  static BOOL WINAPI handler(DWORD event);

  HWND m_target;
  UINT m_message;
  HANDLE m_loopEnded;
};

}  // namespace ui::win32
