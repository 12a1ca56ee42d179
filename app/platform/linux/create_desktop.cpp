// The Linux desktop: the Qt back end and the X11 desktop services, with Qt's
// event loop driving the services' connection.

#include <cstdlib>
#include <string>

#include "kpl/log_kpl.h"
#include "platform/create_desktop.h"
#include "qt_x11_backend.h"
#include "qt_x11_desktop.h"
#include "session_report.h"
#include "wayland_connection.h"

namespace platform {

Desktop createDesktop(int& argc, char** argv) {
  Desktop desktop;
  // The desktop services speak X11: hotkey, panels and windows by title act
  // on the X server, XWayland in a Wayland session. Qt would choose its
  // native Wayland platform there by itself, and the program's own windows
  // would then live outside the server that those services see. A platform
  // the user names is left alone; an empty name counts as none, as Qt reads it.
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (chosen == nullptr || *chosen == '\0') setenv("QT_QPA_PLATFORM", "xcb", 1);
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    desktop.error = "no display (DISPLAY is not set)";
    return desktop;
  }
  // Opened before Qt's own connection: Qt's xcb platform ends the process when
  // the server does not answer, instead of saying so.
  Display* connection = XOpenDisplay(display);
  if (connection == nullptr) {
    desktop.error = std::string("cannot open the X display \"") + display + "\"";
    return desktop;
  }
  // The compositor's own offers, beside XWayland: they decide what a rest can hold.
  std::unique_ptr<wayland::Connection> compositor =
      isWaylandSession() ? wayland::Connection::open() : nullptr;
  const wayland::Offers offers = compositor != nullptr ? compositor->offers() : wayland::Offers{};
  const DesktopSession session =
      detectSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"),
                    std::getenv("XDG_CURRENT_DESKTOP"), compositor != nullptr ? &offers : nullptr);
  kpl::logInfo("%s", describeSession(session).c_str());
  if (!offers.layerShell && !offers.outputPower) compositor.reset();
  auto backend = std::make_unique<qt_x11::QtX11Backend>(argc, argv, std::move(compositor));
  desktop.services = std::make_unique<qt_x11::QtX11Desktop>(connection, backend->outputPower());
  desktop.backend = std::move(backend);
  return desktop;
}

}  // namespace platform
