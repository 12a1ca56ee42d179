#pragma once
// Hiding the desktop's panels. Panels are the managed windows of type DOCK
// (the window manager's own dock container is not managed, so it is never
// touched). Withdrawing a panel frees the space its strut reserves; the window
// manager forgets its state and position, so both are saved and put back. They
// are saved on disk too (PanelStateFile), so that panels a crashed instance
// left hidden come back at the next start.

#include <X11/Xlib.h>

#include <vector>

#include "panel_state_file.h"
#include "x_properties.h"

namespace ui::x11 {

class X11Panels {
 public:
  X11Panels(Display* display, Window root, const XAtoms& atoms);
  X11Panels(const X11Panels&) = delete;
  X11Panels& operator=(const X11Panels&) = delete;
  // Panels still hidden come back.
  ~X11Panels();

  // Withdraws every panel on the desktop; false when there is none, hidden or not.
  bool hide();
  // Maps the withdrawn panels again at their old positions.
  void show();
  // Puts back the panels that a process which has ended left hidden; true
  // when there were such panels.
  bool recoverAbandoned();

  bool isHidingAny() const { return !m_hidden.empty(); }

 private:
  struct HiddenPanel {
    Window window;
    int x;
    int y;
    std::vector<Atom> state;
  };

  std::vector<Window> currentPanels() const;
  void save(const std::vector<HiddenPanel>& panels) const;
  bool isWithdrawnPanel(Window window) const;

  Display* m_display;
  Window m_root;
  const XAtoms& m_atoms;
  PanelStateFile m_file;
  std::vector<HiddenPanel> m_hidden;
};

}  // namespace ui::x11
