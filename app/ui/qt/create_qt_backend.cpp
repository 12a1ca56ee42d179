#include "create_qt_backend.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "qt_backend.h"

namespace ui {
namespace {

// Only the xcb platform needs a display; offscreen and others start anywhere.
bool usesXcb() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform == nullptr || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0;
}

bool displayReachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

}  // namespace

std::unique_ptr<Backend> createQtBackend(int& argc, char** argv) {
  if (usesXcb() && !displayReachable()) return nullptr;
  return std::make_unique<qt::QtBackend>(argc, argv);
}

}  // namespace ui
