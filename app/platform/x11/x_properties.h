#pragma once
// The atoms the desktop services use, and readers for the window properties
// (EWMH and ICCCM) they look at. Reads of vanished windows give empty results
// (the connection is adopted by XErrorTrap, so the error itself is swallowed).

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace ui::x11 {

struct XAtoms {
  Atom netClientList;
  Atom netActiveWindow;
  Atom netWmName;
  Atom netWmPid;
  Atom netWmState;
  Atom netWmStateFullscreen;
  Atom netWmStateAbove;
  Atom netWmStateHidden;
  Atom netWmWindowType;
  Atom netWmWindowTypeDock;
  Atom netWmWindowTypeDesktop;
  Atom netSupportingWmCheck;
  Atom utf8String;

  static XAtoms intern(Display* display);
};

// Format-32 items of a property of the given type; empty when missing.
std::vector<unsigned long> readLongs(Display* display, Window window, Atom property, Atom type);

std::vector<Window> readWindows(Display* display, Window window, Atom property);
// The root's children, bottom to top: the top-level windows of a desktop
// without a window manager (with one, their frames).
std::vector<Window> rootChildren(Display* display, Window root);
std::vector<Atom> readAtoms(Display* display, Window window, Atom property);
std::optional<unsigned long> readCardinal(Display* display, Window window, Atom property);
bool hasAtom(Display* display, Window window, Atom property, Atom value);

// The title as UTF-8: _NET_WM_NAME, else WM_NAME converted from its encoding.
std::optional<std::string> readTitle(Display* display, Window window, const XAtoms& atoms);

}  // namespace ui::x11
