#pragma once
// Hiding the taskbars: the shell's main one ("Shell_TrayWnd") and those on
// the other monitors ("Shell_SecondaryTrayWnd"). Only those that were shown
// are hidden, and only those come back. Hiding and showing never wait on the
// shell: a hung shell must not hold the rest. Each hidden taskbar carries a
// window property naming the process that hid it, so that a later start puts
// back the taskbars of a process that died without doing so (a crash, a kill).

#include <windows.h>

#include <vector>

namespace platform::win32 {

class Taskbars {
 public:
  Taskbars() = default;
  Taskbars(const Taskbars&) = delete;
  Taskbars& operator=(const Taskbars&) = delete;
  // Taskbars still hidden come back.
  ~Taskbars();

  // Hides every shown taskbar; false when there is none, hidden or not.
  bool hide();
  // Shows again those that hide() hid and that still exist.
  void show();
  // Shows the taskbars that a process which has ended left hidden; true when
  // there were such taskbars.
  bool recoverAbandoned();

 private:
  std::vector<HWND> m_hidden;
};

}  // namespace platform::win32
