#pragma once
// The one factory of each platform (app/platform/linux/, later win32/): the
// toolkit back end and the desktop services that belong together there, so
// that main() names neither toolkit nor platform.

#include <memory>
#include <string>

#include "ui/backend.h"
#include "ui/desktop_services.h"

namespace platform {

struct Desktop {
  // Declared first so that it goes last: the services run on its event loop.
  std::unique_ptr<ui::Backend> backend;
  std::unique_ptr<ui::DesktopServices> services;
  // Why the program cannot start here; empty when both are there.
  std::string error;
};

Desktop createDesktop(int& argc, char** argv);

}  // namespace platform
