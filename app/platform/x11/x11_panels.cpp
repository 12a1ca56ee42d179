#include "x11_panels.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "x_error_trap.h"

namespace ui::x11 {

X11Panels::X11Panels(Display* display, Window root, const XAtoms& atoms)
    : m_display(display), m_root(root), m_atoms(atoms), m_file(DisplayString(display)) {}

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
  std::vector<HiddenPanel> hidden = m_hidden;
  for (Window window : currentPanels()) {
    // The window manager may not have let go of a panel hidden a moment ago.
    const bool known = std::any_of(hidden.begin(), hidden.end(),
                                   [window](const HiddenPanel& panel) { return panel.window == window; });
    if (known) continue;
    int x = 0;
    int y = 0;
    Window child = None;
    if (!XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child)) continue;
    hidden.push_back(HiddenPanel{window, x, y, readAtoms(m_display, window, m_atoms.netWmState)});
  }
  if (hidden.size() > m_hidden.size()) {
    // On disk before they go: from here on a crash still leaves a way back.
    save(hidden);
    const int screen = DefaultScreen(m_display);
    for (std::size_t i = m_hidden.size(); i < hidden.size(); ++i)
      XWithdrawWindow(m_display, hidden[i].window, screen);
    m_hidden = std::move(hidden);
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
  m_file.remove();
}

void X11Panels::save(const std::vector<HiddenPanel>& panels) const {
  std::vector<SavedPanel> saved;
  for (const HiddenPanel& panel : panels) {
    SavedPanel entry{panel.window, panel.x, panel.y, {}};
    for (Atom atom : panel.state) {
      char* name = XGetAtomName(m_display, atom);
      if (name == nullptr) continue;
      entry.state.emplace_back(name);
      XFree(name);
    }
    saved.push_back(std::move(entry));
  }
  m_file.write(saved);
}

bool X11Panels::isWithdrawnPanel(Window window) const {
  XWindowAttributes attributes{};
  // The id of a panel that has quit may belong to another window by now.
  return XGetWindowAttributes(m_display, window, &attributes) != 0 && attributes.map_state == IsUnmapped &&
         hasAtom(m_display, window, m_atoms.netWmWindowType, m_atoms.netWmWindowTypeDock);
}

bool X11Panels::recoverAbandoned() {
  const std::optional<PanelState> state = m_file.read();
  if (!state || isProcessAlive(state->owner)) return false;
  XErrorTrap trap(m_display);
  for (const SavedPanel& saved : state->panels) {
    if (!isWithdrawnPanel(saved.window)) continue;
    HiddenPanel panel{saved.window, saved.x, saved.y, {}};
    for (const std::string& name : saved.state)
      panel.state.push_back(XInternAtom(m_display, name.c_str(), False));
    m_hidden.push_back(std::move(panel));
  }
  trap.sync();
  show();
  m_file.remove();
  return true;
}

}  // namespace ui::x11
