#include "ui/x11/x11_panels.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "ui/x11/x_error_trap.h"

namespace ui::x11 {

X11Panels::X11Panels(Display* display, Window root, const XAtoms& atoms)
    : m_display(display), m_root(root), m_atoms(atoms) {}

X11Panels::~X11Panels() { show(); }

std::vector<Window> X11Panels::currentPanels() const {
  std::vector<Window> panels;
  for (Window window : readWindows(m_display, m_root, m_atoms.netClientList)) {
    if (hasAtom(m_display, window, m_atoms.netWmWindowType, m_atoms.netWmWindowTypeDock)) {
      panels.push_back(window);
    }
  }
  return panels;
}

bool X11Panels::hide() {
  XErrorTrap trap(m_display);
  const int screen = DefaultScreen(m_display);
  for (Window window : currentPanels()) {
    // The window manager may not have let go of a panel hidden a moment ago.
    const bool hidden = std::any_of(m_hidden.begin(), m_hidden.end(),
                                    [window](const HiddenPanel& panel) { return panel.window == window; });
    if (hidden) continue;
    int x = 0;
    int y = 0;
    Window child = None;
    if (!XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child)) continue;
    HiddenPanel panel{window, x, y, readAtoms(m_display, window, m_atoms.netWmState)};
    XWithdrawWindow(m_display, window, screen);
    m_hidden.push_back(std::move(panel));
  }
  trap.sync();
  return !m_hidden.empty();
}

void X11Panels::show() {
  if (m_hidden.empty()) return;
  XErrorTrap trap(m_display);
  for (const HiddenPanel& panel : m_hidden) {
    // A withdrawn window is the client's again: the state set now is what the
    // window manager finds when it manages the panel anew.
    if (!panel.state.empty()) {
      XChangeProperty(m_display, panel.window, m_atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(panel.state.data()),
                      static_cast<int>(panel.state.size()));
    }
    XMapWindow(m_display, panel.window);
    // The window manager places a newly mapped panel itself; move it back.
    XMoveWindow(m_display, panel.window, panel.x, panel.y);
  }
  m_hidden.clear();
  // Errors here are panels that quit while hidden.
  trap.sync();
}

}  // namespace ui::x11
