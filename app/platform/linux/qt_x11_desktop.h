#pragma once
// X11Desktop driven by Qt's event loop: a socket notifier reads the connection,
// and before the loop sleeps, events that Xlib has already queued (it reads
// ahead while waiting for replies) or a deferred judgement are handled on a
// queued call, so no handler ever runs inside a desktop-services call. Hotkey
// presses and full-screen reports are posted to the same event queue.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "mutter_display_power.h"
#include "mutter_grab_settings.h"
#include "x11_desktop.h"

namespace wayland {
class OutputPower;
}  // namespace wayland

namespace platform::qt_x11 {

class QtX11Desktop final : public QObject, public ui::x11::X11Desktop {
 public:
  // Takes over the open connection; needs the application object alive for
  // as long as it lives. `outputPower`, where the Wayland compositor offers
  // it, switches the displays instead of the X server, which under XWayland
  // cannot; it must outlive this object.
  explicit QtX11Desktop(Display* display, wayland::OutputPower* outputPower = nullptr);

  ui::XWaylandGrabSettings* xwaylandGrabSettings() override { return m_mutterGrabs.get(); }
  // Through the compositor's output power or mutter where the X server cannot
  // (XWayland), else through the X server.
  void setDisplayPower(bool on) override;
  // Not in a Wayland session: XWayland's idle counter sees only the input that
  // goes to X windows, and would call a user typing elsewhere idle.
  bool watchIdle(uintc thresholdMs, ui::IdleHandler handler) override;

 private:
  void post(std::function<void()> task) override;
  void scheduleIfPending();
  void processQueued();

  QSocketNotifier m_notifier;
  wayland::OutputPower* m_outputPower;
  bool m_scheduled = false;
  bool m_xwayland;
  // Only in a GNOME Wayland session.
  std::unique_ptr<gnome::MutterGrabSettings> m_mutterGrabs;
  std::unique_ptr<gnome::MutterDisplayPower> m_mutterPower;
};

}  // namespace platform::qt_x11
