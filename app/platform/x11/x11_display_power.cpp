/*
 * Switches the display on and off by the method given at construction, which detect() can choose
 * from what the server offers. The one thing remembered between calls is whether switching off had
 * to enable DPMS, so that switching on can disable it again.
 */
#include "x11_display_power.h"

// dpms.h uses the protocol's integer types without including them.
#include <X11/Xmd.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include "x_error_trap.h"

namespace ui::x11 {

X11DisplayPower::Method X11DisplayPower::detect(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  // A server can know the extension and still have a display incapable of DPMS; the screen saver
  // is tried then.
  if (DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display)) return Method::dpms;
  if (XScreenSaverQueryExtension(display, &eventBase, &errorBase)) return Method::screenSaver;
  return Method::none;
}

X11DisplayPower::X11DisplayPower(Display* display, Method method) : m_display(display), m_method(method) {}

void X11DisplayPower::setOn(bool on) {
  XErrorTrap trap(m_display);
  switch (m_method) {
    case Method::dpms: {
      if (on) {
        DPMSForceLevel(m_display, DPMSModeOn);
        // Leave the server's power saving as the user had it.
        if (m_enabledDpms) DPMSDisable(m_display);
        m_enabledDpms = false;
      } else {
        CARD16 level = 0;
        BOOL enabled = False;
        DPMSInfo(m_display, &level, &enabled);
        // A forced level needs DPMS enabled.
        if (!enabled) {
          DPMSEnable(m_display);
          // Set only when DPMS was found disabled, so a second off in a row, finding it enabled,
          // keeps the note for the next on.
          m_enabledDpms = true;
        }
        DPMSForceLevel(m_display, DPMSModeOff);
      }
      break;
    }
    case Method::screenSaver:
      XForceScreenSaver(m_display, on ? ScreenSaverReset : ScreenSaverActive);
      break;
    case Method::none:
      break;
  }
  trap.sync();
}

}  // namespace ui::x11
