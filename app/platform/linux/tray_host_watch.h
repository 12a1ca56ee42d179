#pragma once
// Notices a tray host that starts (or restarts) on the X11 desktop: it
// announces itself with a MANAGER client message on the root window for the
// _NET_SYSTEM_TRAY_S<n> selection. The tray icons then hear of it, after Qt
// has re-embedded them.

#include <QAbstractNativeEventFilter>
#include <cstdint>

// X headers after Qt's.
#include <xcb/xcb.h>

namespace ui::qt {
class QtBackend;
}

namespace platform::qt_x11 {

class TrayHostWatch : public QAbstractNativeEventFilter {
 public:
  // Watches the events of Qt's own connection to the server.
  TrayHostWatch(ui::qt::QtBackend& backend, xcb_connection_t* connection);
  ~TrayHostWatch() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  ui::qt::QtBackend& m_backend;
  std::uint32_t m_managerAtom = 0;
  std::uint32_t m_trayAtom = 0;
};

}  // namespace platform::qt_x11
