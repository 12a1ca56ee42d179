#pragma once
// System-wide hotkeys as passive key grabs on the root window. A grab matches
// one exact modifier state, so each hotkey is grabbed four times: plain, with
// CapsLock, with NumLock and with both, and those two are masked off when a
// key press is matched. Which modifier NumLock is, and which key code a
// letter has, change with the keyboard mapping: remap() grabs everything
// again after such a change.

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

  // Grabs every hotkey again for the server's current keyboard mapping (after
  // a MappingNotify and XRefreshKeyboardMapping).
  void remap();

  // The ids of the hotkeys the key press matches.
  std::vector<int> matches(const XKeyEvent& event) const;
  // Calls the handler of the hotkey `id`, if it is still registered.
  void fire(int id) const;

 private:
  struct Hotkey {
    int id;
    KeySym keysym;
    KeyCode keycode;
    unsigned int modifiers;
    HotkeyHandler handler;
  };

  std::vector<unsigned int> lockVariants() const;
  // Issues the grabs of every lock variant; the caller traps the errors.
  void grab(const Hotkey& hotkey);
  void ungrab(const Hotkey& hotkey);

  Display* m_display;
  Window m_root;
  unsigned int m_numLockMask;
  std::vector<Hotkey> m_hotkeys;
};

}  // namespace ui::x11
