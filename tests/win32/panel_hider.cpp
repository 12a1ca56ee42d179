// A stand-in for the program in the middle of a rest: hides the taskbars,
// says so, then runs its loop until it is killed, putting nothing back. The
// panel tests start it and end it with TerminateProcess.

#include <cstdio>

#include "win32_desktop.h"

int main() {
  platform::win32::Win32Desktop desktop;
  if (!desktop.hidePanels()) return 2;
  std::puts("hidden");
  std::fflush(stdout);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
