#pragma once
// Xlib reports protocol errors through one process-wide handler whose default
// ends the process. Other programs' windows vanish at any moment, and a grab
// fails when someone else holds the key, so errors on our own connections are
// recorded instead; errors on any other connection (the toolkit's) still go to
// the handler that was installed before ours.

#include <X11/Xlib.h>

namespace ui::x11 {

class XErrorTrap {
 public:
  // Routes the errors of `display` here from now on, until forget().
  static void adopt(Display* display);
  static void forget(Display* display);

  // Starts collecting the errors of requests issued from now on.
  explicit XErrorTrap(Display* display);
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  ~XErrorTrap();

  // Waits until the server has handled every request so far and returns the
  // first error code among those issued since construction (Success if none).
  int sync();

 private:
  Display* m_display;
};

}  // namespace ui::x11
