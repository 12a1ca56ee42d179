// A stand-in for the program in the middle of a rest: hides the panels,
// switches the display off, then waits to be killed without putting anything
// back. The panel tests start it and kill it with SIGKILL.

#include <unistd.h>

#include <cstdio>

#include "x11_desktop.h"

int main() {
  std::unique_ptr<ui::x11::X11Desktop> desktop = ui::x11::X11Desktop::open();
  if (!desktop) return 1;
  if (!desktop->hidePanels()) return 2;
  desktop->setDisplayPower(false);
  std::puts("hidden");
  std::fflush(stdout);
  for (;;) pause();
}
