#pragma once
// The desktop services of an X11 desktop, fed by the Qt event loop: hotkey and
// full-screen handlers run from that loop. Needs a QCoreApplication (or
// QGuiApplication) alive for as long as the result; null when no X display can
// be reached (for example on Qt's offscreen platform without $DISPLAY).

#include <memory>

#include "ui/desktop_services.h"

namespace ui {

std::unique_ptr<DesktopServices> createX11DesktopServices();

}  // namespace ui
