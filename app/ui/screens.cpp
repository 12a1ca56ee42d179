/*
 * Answers from the desktop services at each call and caches nothing, so a changed screen layout
 * shows at the next call.
 */
#include "screens.h"

#include <algorithm>

#include "backend.h"

namespace ui {

Rect desktopRect() {
  const DesktopServices* services = currentDesktopServices();
  if (services == c_null) return Rect{};
  const std::vector<Rect> screens = services->screenRects();
  if (screens.empty()) return Rect{};
  // Starts from a real screen, as an empty rectangle would pull the origin into the result.
  // Screens spanning 0 to 1920 and -1280 to 0 across give -1280 to 1920.
  Rect all = screens.front();
  for (const Rect& screen : screens) {
    all.left = std::min(all.left, screen.left);
    all.top = std::min(all.top, screen.top);
    all.right = std::max(all.right, screen.right);
    all.bottom = std::max(all.bottom, screen.bottom);
  }
  return all;
}

Rect primaryScreenRect() {
  const DesktopServices* services = currentDesktopServices();
  return services != c_null ? services->primaryScreenRect() : Rect{};
}

}  // namespace ui
