// The Linux desktop: the Qt back end and the X11 desktop services, with Qt's
// event loop driving the services' connection.

#include <cstdlib>
#include <string>

#include "platform/create_desktop.h"
#include "qt_x11_backend.h"
#include "qt_x11_desktop.h"

namespace platform {

Desktop createDesktop(int& argc, char** argv) {
  Desktop desktop;
  // The desktop services speak X11: hotkey, panels and windows by title act
  // on the X server, XWayland in a Wayland session. Qt would choose its
  // native Wayland platform there by itself, and the program's own windows
  // would then live outside the server that those services see. A platform
  // the user names is left alone.
  setenv("QT_QPA_PLATFORM", "xcb", 0);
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
  desktop.backend = std::make_unique<qt_x11::QtX11Backend>(argc, argv);
  desktop.services = std::make_unique<qt_x11::QtX11Desktop>(connection);
  return desktop;
}

}  // namespace platform
