#pragma once
// System-wide hotkeys registered for the services' window. The system posts
// WM_HOTKEY to that window; the owner hands its id to fire() from the loop.

#include <windows.h>

#include <map>

#include "ui/desktop_services.h"

namespace platform::win32 {

// The RegisterHotKey modifiers for a set of ui::HotkeyModifier, or 0 when the
// set holds anything else. Auto-repeat of a held combination is not reported.
UINT hotkeyModifiers(uintc modifiers);
// The virtual key of an upper-case letter or a digit, or 0 for any other key.
UINT hotkeyVirtualKey(char key);

class Hotkeys {
 public:
  explicit Hotkeys(HWND window) : m_window(window) {}
  Hotkeys(const Hotkeys&) = delete;
  Hotkeys& operator=(const Hotkeys&) = delete;
  ~Hotkeys();

  // False when the id is in use or out of the application's range, the key
  // or modifiers are not ones a hotkey takes, or the system refuses it
  // (another program holds the combination).
  bool add(int id, uintc modifiers, char key, ui::HotkeyHandler handler);
  void remove(int id);
  // Runs the handler of a hotkey still registered.
  void fire(int id) const;

 private:
  HWND m_window;
  std::map<int, ui::HotkeyHandler> m_handlers;
};

}  // namespace platform::win32
