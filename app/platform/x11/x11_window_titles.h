#pragma once
// The titles of the desktop's top-level windows, kept between calls so that
// asking once a second costs no round trip to the server while nothing
// changes: the window manager's client list is read again only after the
// root reports a change of it (the root's PropertyChangeMask must be
// selected), and a window's title is read once, when it first appears there.
// Without a window manager every child of the root is read on every call.

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "x_properties.h"

namespace ui::x11 {

class X11WindowTitles {
 public:
  X11WindowTitles(Display* display, Window root, const XAtoms& atoms);

  // The windows whose UTF-8 title is exactly one of `wanted`.
  std::vector<Window> find(const std::vector<std::string>& wanted);
  void noteEvent(const XEvent& event);

 private:
  bool hasWindowManager() const;
  void refresh();

  Display* m_display;
  Window m_root;
  const XAtoms& m_atoms;
  bool m_listDue = true;
  std::map<Window, std::optional<std::string>> m_titles;
};

}  // namespace ui::x11
