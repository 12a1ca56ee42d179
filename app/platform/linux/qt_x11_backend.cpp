/*
 * Builds the optional helpers around the Qt back end: first those that need the compositor, then
 * those that need Qt's xcb connection. Each group is left out when its connection is missing, so
 * the pointers to them may be null.
 */
#include "qt_x11_backend.h"

#include <QGuiApplication>

#include "output_power.h"
#include "overlay_mirror.h"
#include "qt_wayland_connection.h"
#include "tray_host_watch.h"
#include "xcb_pointer_grab.h"

namespace platform::qt_x11 {

QtX11Backend::QtX11Backend(int& argc, char** argv, std::unique_ptr<wayland::Connection> wayland)
    : QtBackend(argc, argv) {
  if (wayland != nullptr) {
    // Made first because the output power and the overlays both use the connection it owns; it is
    // also declared before them, so it is destroyed after them.
    m_wayland = std::make_unique<QtWaylandConnection>(std::move(wayland));
    wayland::Connection& connection = m_wayland->connection();
    if (connection.offers().outputPower) m_outputPower = std::make_unique<wayland::OutputPower>(connection);
    if (connection.offers().layerShell) {
      m_overlays = std::make_unique<OverlayMirror>(connection, [this] {
        if (m_outputPower != nullptr) m_outputPower->wake();
      });
      setWindowMirror(m_overlays.get());
    }
  }
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  m_pointerGrab = std::make_unique<XcbPointerGrab>(connection);
  ui::qt::installPointerGrab(m_pointerGrab.get());
  m_trayHostWatch = std::make_unique<TrayHostWatch>(*this, connection);
}

QtX11Backend::~QtX11Backend() {
  // Both pointers are withdrawn here, while the members they point to still exist.
  if (m_pointerGrab != nullptr) ui::qt::installPointerGrab(nullptr);
  setWindowMirror(nullptr);
}

}  // namespace platform::qt_x11
