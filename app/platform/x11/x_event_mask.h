#pragma once
// A connection has one event mask per window, shared by every part of the
// services that listens there (the window titles and the full-screen watch
// both want the root's property changes). Each part adds its bits to the mask
// and later takes away only the ones it added.

#include <X11/Xlib.h>

namespace ui::x11 {

// Adds `mask` to what the connection selects on `window`; returns the bits
// that were not selected before (0 when the window is gone: the caller
// traps that error).
long addEventMask(Display* display, Window window, long mask);
// Takes `bits` out of what the connection selects on `window`.
void removeEventMask(Display* display, Window window, long bits);

}  // namespace ui::x11
