#pragma once
// The running copy's end of the commands on Windows: a window that is never
// shown, found by its class, whose procedure runs on the UI thread. A command
// is one sent message; its result is the answer (the packed status for
// Status), so a client may wait while the running copy never does.

#include <windows.h>

#include "control.h"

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
  ~ControlWindow();
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;

  bool created() const { return m_window != nullptr; }

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT carryOut(WPARAM command, LPARAM seconds);

  control::Target& m_target;
  HWND m_window = nullptr;
};

}  // namespace platform::win32_control
