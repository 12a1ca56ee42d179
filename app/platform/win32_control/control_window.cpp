/*
 * Turns each command message sent to the hidden window into a call on the target, made while the
 * sender waits. The message's result is the answer, and the sending side takes 0 as no answer.
 */
#include "control_window.h"

namespace platform::win32_control {

ControlWindow::ControlWindow(control::Target& target)
    : m_target(target),
      m_window(c_className, [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != c_msgCommand) return false;
        result = carryOut(wParam, lParam);
        return true;
      }) {}

LRESULT ControlWindow::carryOut(WPARAM command, LPARAM seconds) {
  switch (command) {
    case c_status:
      return static_cast<LRESULT>(control::packStatus(m_target.status()));
    case c_delay:
      // Checked while still signed and full width: 0, -5 or anything above the maximum answers 0
      // and never reaches the narrowing cast.
      if (seconds <= 0 || seconds > static_cast<LPARAM>(c_maxDelaySeconds)) return 0;
      m_target.delay(static_cast<uintc>(seconds));
      return c_done;
    case c_delayPeriod:
      m_target.delayPeriod();
      return c_done;
    case c_restNow:
      m_target.restNow();
      return c_done;
    case c_quit:
      m_target.quit();
      return c_done;
    case c_show:
      // The client lets this copy take the foreground; the window comes forward in its own turn.
      m_target.showStatusWindow();
      return c_done;
    default:
      return 0;
  }
}

}  // namespace platform::win32_control
