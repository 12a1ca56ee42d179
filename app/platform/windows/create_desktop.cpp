// The Windows desktop: the Win32 back end and the Win32 desktop services, on
// the one user-interface thread, whose message loop (the back end's) serves
// the windows of both.

#include "platform/create_desktop.h"
#include "win32_backend.h"
#include "win32_desktop.h"

namespace platform {

Desktop createDesktop(int&, char**) {
  Desktop desktop;
  desktop.backend = std::make_unique<ui::win32::Win32Backend>();
  desktop.services = std::make_unique<win32::Win32Desktop>();
  return desktop;
}

}  // namespace platform
