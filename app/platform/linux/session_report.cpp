/*
 * Works out the kind of session from environment values and the compositor's offers, then words
 * the result for the log. detectSession makes the decisions and fills a DesktopSession;
 * describeSession and its helpers only turn that into text.
 */
#include "session_report.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

bool listsGnome(const std::string& desktops) {
  // A colon-separated list ("ubuntu:GNOME"); GNOME Classic names itself "GNOME-Classic:GNOME".
  std::size_t start = 0;
  // Compares whole entries: in "ubuntu:GNOME" the first is characters 0 to 5, the next starts at 7
  // and ends at the string's length, 12, as no colon follows. After the last entry start is one
  // past the length, which ends the loop.
  while (start <= desktops.size()) {
    const std::size_t end = std::min(desktops.find(':', start), desktops.size());
    if (desktops.compare(start, end - start, "GNOME") == 0) return true;
    start = end + 1;
  }
  return false;
}

// A layer shell and a seat with one output give "layer shell, seat, 1 output"; without any of the
// flags only the count of outputs remains.
std::string offered(const wayland::Offers& offers) {
  std::string text;
  const auto add = [&text](bool has, const char* what) {
    if (!has) return;
    if (!text.empty()) text += ", ";
    text += what;
  };
  add(offers.layerShell, "layer shell");
  add(offers.outputPower, "output power");
  add(offers.seat, "seat");
  add(offers.xdgOutput, "output layout");
  add(offers.shortcutsInhibit, "key binding hold");
  if (!text.empty()) text += ", ";
  return text + std::to_string(offers.outputs) + (offers.outputs == 1 ? " output" : " outputs");
}

std::string holdText(const DesktopSession& session) {
  switch (session.hold) {
    case RestHold::x11Grab:
      return "yes (X11 keyboard grab)";
    case RestHold::layerShell:
      return "yes (layer shell)";
    case RestHold::mutterGrabs:
      return "only where mutter allows XWayland grabs (GNOME)";
    case RestHold::none:
      break;
  }
  const std::string why = session.compositorReached
                              ? "this compositor offers no way (" + session.desktop + ")"
                              : "the compositor cannot be reached";
  return "no: " + why + "; the lock screen covers the screen but keys reach other windows";
}

std::string powerText(const DesktopSession& session) {
  if (!session.wayland) return "as the X server allows (DPMS or screen saver)";
  // The same preference as in QtX11Desktop::setDisplayPower: the compositor's output power comes
  // before mutter.
  if (session.offers.outputPower) return "yes (output power)";
  if (session.hold == RestHold::mutterGrabs) return "through mutter (GNOME)";
  return "no: XWayland has no DPMS and the compositor offers no output power";
}

}  // namespace

DesktopSession detectSession(const char* waylandDisplay, const char* sessionType, const char* currentDesktop,
                             const wayland::Offers* offers) {
  DesktopSession session;
  // Either variable is enough: a non-empty WAYLAND_DISPLAY, or a session type of exactly
  // "wayland".
  session.wayland = isSet(waylandDisplay) || (isSet(sessionType) && std::strcmp(sessionType, "wayland") == 0);
  session.desktop = isSet(currentDesktop) ? currentDesktop : "unknown";
  // An X11 session keeps the default hold, x11Grab, and any offers are ignored.
  if (!session.wayland) return session;
  session.compositorReached = offers != nullptr;
  if (offers != nullptr) session.offers = *offers;
  // GNOME is decided by name, even if its compositor was not reached. Elsewhere a missing
  // compositor leaves the default offers. The layer shell counts only together with a seat,
  // because the keys arrive through the seat.
  if (listsGnome(session.desktop)) {
    session.hold = RestHold::mutterGrabs;
  } else if (session.offers.layerShell && session.offers.seat) {
    session.hold = RestHold::layerShell;
  } else {
    session.hold = RestHold::none;
  }
  return session;
}

bool isWaylandSession() {
  // The desktop name and the offers do not affect the wayland flag, so this can be asked before a
  // connection to the compositor is opened.
  return detectSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"), nullptr, nullptr)
      .wayland;
}

std::string describeSession(const DesktopSession& session) {
  std::string text = "session: ";
  if (!session.wayland) {
    text += "X11 (" + session.desktop + ")";
  } else if (session.compositorReached) {
    text += "Wayland, compositor " + session.desktop + " (offers " + offered(session.offers) +
            "), windows on XWayland";
  } else {
    text += "Wayland, compositor " + session.desktop + " not reached, windows on XWayland";
  }
  return text + "; rests hold the keyboard: " + holdText(session) + "; display power: " + powerText(session);
}

}  // namespace platform
