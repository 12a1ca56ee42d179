#pragma once
// The Qt back end on an X11 desktop: Qt's widgets, plus the two things Qt does
// not get right there, answered on Qt's own xcb connection: the pointer grab
// and the news of a tray host that (re)appears. On Qt's offscreen platform
// (no xcb connection) it is the plain Qt back end.

#include <memory>

#include "qt_backend.h"

namespace platform::qt_x11 {

class TrayHostWatch;
class XcbPointerGrab;

class QtX11Backend final : public ui::qt::QtBackend {
 public:
  QtX11Backend(int& argc, char** argv);
  ~QtX11Backend() override;

 private:
  std::unique_ptr<XcbPointerGrab> m_pointerGrab;
  std::unique_ptr<TrayHostWatch> m_trayHostWatch;
};

}  // namespace platform::qt_x11
