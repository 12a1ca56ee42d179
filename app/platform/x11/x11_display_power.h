#pragma once
// Switching the display off and on. DPMS where the server has it (real
// displays); otherwise the MIT-SCREEN-SAVER extension, which blanks the screen
// (virtual servers have only this one); with neither, nothing happens.

#include <X11/Xlib.h>

namespace ui::x11 {

class X11DisplayPower {
 public:
  enum class Method { none, dpms, screenSaver };

  // The best method this server offers.
  static Method detect(Display* display);

  X11DisplayPower(Display* display, Method method);

  Method method() const { return m_method; }
  void setOn(bool on);

 private:
  Display* m_display;
  Method m_method;
  bool m_enabledDpms = false;  // DPMS was off and we switched it on to blank the display
};

}  // namespace ui::x11
