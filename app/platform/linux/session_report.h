#pragma once
// What kind of desktop session the program starts in, and what that allows
// a rest: X11, or Wayland with the compositor's offers. Said once, in one line
// of the log at start, so that a user whose rests do not hold the keyboard can
// read why.

#include <string>

#include "wayland_connection.h"

namespace platform {

// How a rest keeps the keys away from other programs in this session.
enum class RestHold {
  x11Grab,      // an X11 session: the lock screen grabs the keyboard and the pointer
  layerShell,   // a wlroots compositor: overlay-layer surfaces that take every key
  mutterGrabs,  // GNOME (mutter): XWayland grabs, where mutter's settings allow them
  none,         // a Wayland compositor that offers no way
};

struct DesktopSession {
  bool wayland = false;
  // XDG_CURRENT_DESKTOP, "unknown" when unset.
  std::string desktop;
  // False when a Wayland session's compositor could not be reached.
  bool compositorReached = false;
  wayland::Offers offers;
  RestHold hold = RestHold::x11Grab;
};

// From the session's variables (null: unset) and, in a Wayland session, what
// its compositor offers (null: not reached).
DesktopSession detectSession(const char* waylandDisplay, const char* sessionType, const char* currentDesktop,
                             const wayland::Offers* offers);
// The same from this process's environment.
bool isWaylandSession();

// The log line: "session: ...; rests hold the keyboard: ...; display power: ...".
std::string describeSession(const DesktopSession& session);

}  // namespace platform
