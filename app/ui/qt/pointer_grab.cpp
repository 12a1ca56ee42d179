#include "pointer_grab.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
#include <cstdlib>

// X headers after Qt's.
#include <xcb/xcb.h>

namespace ui::qt {
namespace {

xcb_connection_t* qtConnection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

bool grabPointer(QWindow& window) {
  xcb_connection_t* connection = qtConnection();
  if (connection == nullptr) return window.setMouseGrabEnabled(true);
  // Everything the window's widgets need: clicks, drags, hovering over the buttons.
  const std::uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                               XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                               XCB_EVENT_MASK_LEAVE_WINDOW;
  const xcb_grab_pointer_cookie_t cookie =
      xcb_grab_pointer(connection, 0, static_cast<xcb_window_t>(window.winId()), events, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(connection, cookie, nullptr);
  const bool granted = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(reply);
  return granted;
}

void releasePointer(QWindow& window) {
  xcb_connection_t* connection = qtConnection();
  if (connection == nullptr) {
    window.setMouseGrabEnabled(false);
    return;
  }
  xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  xcb_flush(connection);
}

}  // namespace ui::qt
