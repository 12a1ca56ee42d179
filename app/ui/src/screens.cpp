/*
 * Reports the screen rectangles that the desktop services know, including the bounds around all
 * screens, and gives empty results without the services.
 */
#include "ui/screens.h"

#include <algorithm>

#include "ui/backend.h"
#include "ui/desktop_services.h"

namespace ui {

ScreenLayout screenLayout() {
  const DesktopServices* services = currentDesktopServices();
  if (services == c_null) return ScreenLayout{};
  const std::vector<Rect> screens = services->screenRects();
  if (screens.empty()) return ScreenLayout{};
  // Starts from a real screen, since an empty rectangle would pull the origin into the bounds.
  // Screens 0, 0, 1920, 1080 and -1280, 0, 0, 1024 give -1280, 0, 1920, 1080.
  ScreenLayout layout{screens.front(), screens.front()};
  for (const Rect& screen : screens) {
    layout.all.left = std::min(layout.all.left, screen.left);
    layout.all.top = std::min(layout.all.top, screen.top);
    layout.all.right = std::max(layout.all.right, screen.right);
    layout.all.bottom = std::max(layout.all.bottom, screen.bottom);
  }
  return layout;
}

Rect primaryScreenRect() {
  const DesktopServices* services = currentDesktopServices();
  return services != c_null ? services->primaryScreenRect() : Rect{};
}

}  // namespace ui
