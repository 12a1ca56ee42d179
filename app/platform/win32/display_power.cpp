#include "display_power.h"

#include <windows.h>

namespace platform::win32 {

namespace {

// The monitor power command's arguments.
constexpr LPARAM c_monitorOff = 2;
constexpr LPARAM c_monitorOn = -1;

void nudgeInput() {
  // Recent systems ignore the "on" command; input wakes the displays, and a
  // move by nothing leaves the pointer where it is.
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof input);
  // Restarts the display's idle timer, which also switches it on.
  SetThreadExecutionState(ES_DISPLAY_REQUIRED);
}

}  // namespace

void setDisplaysOn(bool on) {
  PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_MONITORPOWER, on ? c_monitorOn : c_monitorOff);
  if (on) nudgeInput();
}

}  // namespace platform::win32
