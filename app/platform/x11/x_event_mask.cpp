/*
 * Changes single bits of a window's event mask by reading the connection's current mask and
 * writing back the combined one.
 */
#include "x_event_mask.h"

namespace ui::x11 {

namespace {

bool currentMask(Display* display, Window window, long& mask) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  mask = attributes.your_event_mask;
  return true;
}

}  // namespace

long addEventMask(Display* display, Window window, long mask) {
  long current = 0;
  if (!currentMask(display, window, current)) return 0;
  const long added = mask & ~current;
  // XSelectInput replaces the whole mask, so the bits already selected are passed along; leaving
  // them out would silence other listeners.
  if (added != 0) XSelectInput(display, window, current | added);
  return added;
}

void removeEventMask(Display* display, Window window, long bits) {
  long current = 0;
  if (bits == 0 || !currentMask(display, window, current)) return;
  if ((current & bits) != 0) XSelectInput(display, window, current & ~bits);
}

}  // namespace ui::x11
