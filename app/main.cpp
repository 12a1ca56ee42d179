// The tray program: the Qt back end and the X11 desktop services under the
// application object, then the event loop until Exit.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "create_desktop_services.h"
#include "create_qt_backend.h"
#include "kpltoolapp.h"
#include "ui/backend.h"

int main(int argc, char** argv) {
  // The code-page conversions follow the user's locale.
  std::setlocale(LC_ALL, "");
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fputs("quillrest: no X display (DISPLAY is not set); start it inside a desktop session\n", stderr);
    return 1;
  }

  int exitCode = 0;
  {
    const std::unique_ptr<ui::Backend> backend = ui::createQtBackend(argc, argv);
    if (backend == nullptr) {
      std::fprintf(stderr, "quillrest: cannot open the X display \"%s\"; start it inside a desktop session\n",
                   display);
      return 1;
    }
    const std::unique_ptr<ui::DesktopServices> desktop = ui::createX11DesktopServices();
    ui::setBackend(backend.get());
    ui::setDesktopServices(desktop.get());
    exitCode = theApp().run();
    if (theApp().soundAbandoned()) {
      // A sound job is stuck inside the sound server's client code and may come
      // back into any of the objects below: end before any of them is destroyed.
      std::fflush(nullptr);
      std::_Exit(exitCode);
    }
    ui::setDesktopServices(nullptr);
    ui::setBackend(nullptr);
  }
  return exitCode;
}
