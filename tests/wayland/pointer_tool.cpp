// test_wayland_pointer hold | click X Y : a virtual pointer on the session's seat for the
// end-to-end tests. "hold" keeps one until it is killed, so that the seat has a pointer and
// clients take theirs at once (a headless seat has none); "click" moves to X,Y of the layout
// (LAYOUT_WIDTH x LAYOUT_HEIGHT in the environment, default 2560x800) and clicks the left button.
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "virtual_pointer.h"

namespace {

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const bool hold = argc == 2 && std::strcmp(argv[1], "hold") == 0;
  const bool click = argc == 4 && std::strcmp(argv[1], "click") == 0;
  if (!hold && !click) {
    std::fprintf(stderr, "usage: %s hold | click X Y\n", argv[0]);
    return 2;
  }
  wayland::test::VirtualPointer pointer(fromEnvironment("LAYOUT_WIDTH", 2560),
                                        fromEnvironment("LAYOUT_HEIGHT", 800));
  if (!pointer.ok()) {
    std::fprintf(stderr, "%s: the compositor offers no virtual pointer\n", argv[0]);
    return 1;
  }
  if (hold) {
    for (;;) pause();
  }
  pointer.moveTo(std::atoi(argv[2]), std::atoi(argv[3]));
  // The client under the pointer hears of it before the button.
  usleep(100000);
  pointer.click(BTN_LEFT);
  return 0;
}
