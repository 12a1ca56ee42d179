#pragma once
// The core pointer grab on Qt's own xcb connection, with the X server's real
// answer (Qt's XInput 2 grab reports success even when another program holds
// the pointer). Qt handles the core button and motion events it brings.

#include <xcb/xcb.h>

#include "pointer_grab.h"

namespace platform::qt_x11 {

class XcbPointerGrab final : public ui::qt::PointerGrab {
 public:
  explicit XcbPointerGrab(xcb_connection_t* connection) : m_connection(connection) {}

  bool grab(QWindow& window) override;
  void release(QWindow& window) override;

 private:
  xcb_connection_t* m_connection;
};

}  // namespace platform::qt_x11
