#pragma once
// The running copy's end of the commands on Windows: a hidden window, found by
// its class, whose messages are handled on the UI thread. A command
// is one sent message; its result is the answer (the packed status for
// Status), so a client may wait while the running copy never does.

#include <windows.h>

#include "control.h"
#include "hidden_window.h"

namespace platform::win32_control {

constexpr wchar_t c_className[] = L"net.korrimand.Quillrest1";
// Private to this window class: wParam the command, lParam its seconds.
constexpr UINT c_msgCommand = WM_APP + 1;
enum Command : WPARAM { c_status, c_delay, c_delayPeriod, c_restNow, c_quit, c_show };
// What a carried-out command other than Status answers (a window that does not know the message answers 0).
constexpr LRESULT c_done = 1;

class ControlWindow {
 public:
  explicit ControlWindow(control::Target& target);

  bool created() const { return m_window.handle() != nullptr; }

 private:
  LRESULT carryOut(WPARAM command, LPARAM seconds);

  control::Target& m_target;
  // Last: made once the target is set.
  platform::win32::HiddenWindow m_window;
};

}  // namespace platform::win32_control
