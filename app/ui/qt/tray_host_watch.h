#pragma once
// Notices a tray host that starts (or restarts) on the X11 desktop: it
// announces itself with a MANAGER client message on the root window for the
// _NET_SYSTEM_TRAY_S<n> selection. The tray icons then hear of it, after Qt
// has re-embedded them. Elsewhere (other platforms) it notices nothing.

#include <QAbstractNativeEventFilter>
#include <cstdint>

namespace ui::qt {

class QtBackend;

class TrayHostWatch : public QAbstractNativeEventFilter {
 public:
  explicit TrayHostWatch(QtBackend& backend);
  ~TrayHostWatch() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QtBackend& m_backend;
  std::uint32_t m_managerAtom = 0;
  std::uint32_t m_trayAtom = 0;
};

}  // namespace ui::qt
