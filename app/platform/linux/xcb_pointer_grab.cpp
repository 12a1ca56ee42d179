/*
 * A core grab of the pointer: asking waits for the server's verdict, letting go does not.
 */
#include "xcb_pointer_grab.h"

#include <QWindow>
#include <cstdint>
#include <cstdlib>

namespace platform::qt_x11 {

bool XcbPointerGrab::grab(QWindow& window) {
  // Everything the window's widgets need: clicks, drags, hovering over the buttons.
  const std::uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                               XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                               XCB_EVENT_MASK_LEAVE_WINDOW;
  const xcb_grab_pointer_cookie_t cookie =
      xcb_grab_pointer(m_connection, 0, static_cast<xcb_window_t>(window.winId()), events,
                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  // Blocks until the server answers. A null reply, from an error or a lost connection, counts as
  // refused, like any status other than success.
  xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(m_connection, cookie, nullptr);
  const bool granted = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(reply);
  return granted;
}

void XcbPointerGrab::release(QWindow&) {
  xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
  // The ungrab has no reply to wait for, so without this flush it could stay in xcb's buffer.
  xcb_flush(m_connection);
}

}  // namespace platform::qt_x11
