#pragma once
// The Qt back end on an X11 desktop: Qt's widgets, plus the two things Qt does
// not get right there, answered on Qt's own xcb connection: the pointer grab
// and the news of a tray host that (re)appears. On Qt's offscreen platform
// (no xcb connection) it is the plain Qt back end.

#include <memory>

#include "qt_backend.h"
#include "wayland_connection.h"

namespace wayland {
class OutputPower;
}  // namespace wayland

namespace platform::qt_x11 {

class OverlayMirror;
class QtWaylandConnection;
class TrayHostWatch;
class XcbPointerGrab;

class QtX11Backend final : public ui::qt::QtBackend {
 public:
  // `wayland`: the session's compositor, or null.
  QtX11Backend(int& argc, char** argv, std::unique_ptr<wayland::Connection> wayland = nullptr);
  ~QtX11Backend() override;

  // Null unless the compositor offers output power.
  wayland::OutputPower* outputPower() const { return m_outputPower.get(); }

 private:
  std::unique_ptr<XcbPointerGrab> m_pointerGrab;
  std::unique_ptr<TrayHostWatch> m_trayHostWatch;
  std::unique_ptr<QtWaylandConnection> m_wayland;
  std::unique_ptr<wayland::OutputPower> m_outputPower;
  // Wakes the outputs on input: declared after them, so it goes first.
  std::unique_ptr<OverlayMirror> m_overlays;
};

}  // namespace platform::qt_x11
