#pragma once
// Xlib reports protocol errors through one process-wide handler whose default
// ends the process. Other programs' windows vanish at any moment, and a grab
// fails when someone else holds the key, so errors on our own (adopted)
// connections never end the process: an error of a request issued inside a
// trap's scope is the trap's to see; any other is written to the log. Errors
// on any other connection (the toolkit's) still go to the handler that was
// installed before ours.
//
// Traps nest: an error belongs to the innermost trap open when its request
// was issued. The outer trap does not see the inner one's errors, and a
// closed trap's errors that arrive late are neither the outer's nor logged.

#include <X11/Xlib.h>

namespace ui::x11 {

class XErrorTrap {
 public:
  // Routes the errors of `display` here from now on, until forget().
  static void adopt(Display* display);
  static void forget(Display* display);

  // Starts collecting the errors of requests issued from now on (adopting the display).
  explicit XErrorTrap(Display* display);
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  ~XErrorTrap();

  // Waits until the server has handled every request so far and returns the
  // first error code among those of this trap (Success if none).
  int sync();

 private:
  Display* m_display;
};

}  // namespace ui::x11
