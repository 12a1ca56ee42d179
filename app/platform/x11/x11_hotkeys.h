#pragma once
// System-wide hotkeys as passive key grabs on the root window. A grab matches
// one exact modifier state, so each hotkey is grabbed four times: plain, with
// CapsLock, with NumLock and with both, and those two are masked off when a
// key press is matched.

#include <X11/Xlib.h>

#include <vector>

#include "ui/desktop_services.h"

namespace ui::x11 {

class X11Hotkeys {
 public:
  X11Hotkeys(Display* display, Window root);
  X11Hotkeys(const X11Hotkeys&) = delete;
  X11Hotkeys& operator=(const X11Hotkeys&) = delete;
  ~X11Hotkeys();

  // False when the key is unknown, `id` is taken or another client holds any
  // variant of the grab (BadAccess); nothing stays grabbed then.
  bool add(int id, uintc modifiers, char key, HotkeyHandler handler);
  void remove(int id);

  // Calls the handlers of the hotkeys the event matches; true if there were any.
  bool dispatch(const XKeyEvent& event) const;

 private:
  struct Hotkey {
    int id;
    KeyCode keycode;
    unsigned int modifiers;
    HotkeyHandler handler;
  };

  std::vector<unsigned int> lockVariants() const;
  void ungrab(const Hotkey& hotkey);

  Display* m_display;
  Window m_root;
  unsigned int m_numLockMask;
  std::vector<Hotkey> m_hotkeys;
};

}  // namespace ui::x11
