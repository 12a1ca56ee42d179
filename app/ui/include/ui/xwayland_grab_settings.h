#pragma once
// On a Wayland desktop the program's windows run on XWayland, and there the
// compositor decides whether an X11 window may hold the keyboard. GNOME's
// mutter lets one do so only when two of its settings say so: a switch that
// allows XWayland grabs at all, and a list of rules naming the programs that
// may grab. This is the program's access to those two settings.

#include <string>
#include <vector>

namespace ui {

struct XWaylandGrabKeys {
  // org.gnome.mutter.wayland xwayland-allow-grabs
  bool allowGrabs = false;
  // org.gnome.mutter.wayland xwayland-grab-access-rules: glob patterns (* and ?)
  // matched against an X11 window's resource name and class; a leading "!"
  // denies instead. UTF-8.
  std::vector<std::string> accessRules;

  bool operator==(const XWaylandGrabKeys& other) const {
    return allowGrabs == other.allowGrabs && accessRules == other.accessRules;
  }
};

class XWaylandGrabSettings {
 public:
  XWaylandGrabSettings() = default;
  XWaylandGrabSettings(const XWaylandGrabSettings&) = delete;
  XWaylandGrabSettings& operator=(const XWaylandGrabSettings&) = delete;
  virtual ~XWaylandGrabSettings() = default;

  // Neither call waits for another process: the settings are read from the
  // desktop's local copy and written without waiting for the answer, so both
  // may run on the user-interface thread. false when the desktop has no such
  // settings (or refuses the write); keys are then left as they were.
  virtual bool read(XWaylandGrabKeys& keys) = 0;
  virtual bool write(const XWaylandGrabKeys& keys) = 0;
};

}  // namespace ui
