#include "qt_x11_backend.h"

#include <QGuiApplication>

#include "tray_host_watch.h"
#include "xcb_pointer_grab.h"

namespace platform::qt_x11 {

QtX11Backend::QtX11Backend(int& argc, char** argv) : QtBackend(argc, argv) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  m_pointerGrab = std::make_unique<XcbPointerGrab>(connection);
  ui::qt::installPointerGrab(m_pointerGrab.get());
  m_trayHostWatch = std::make_unique<TrayHostWatch>(*this, connection);
}

QtX11Backend::~QtX11Backend() {
  if (m_pointerGrab != nullptr) ui::qt::installPointerGrab(nullptr);
}

}  // namespace platform::qt_x11
