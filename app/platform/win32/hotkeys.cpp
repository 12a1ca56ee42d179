#include "hotkeys.h"

#include <utility>

namespace platform::win32 {

namespace {

// The ids an application may give its hotkeys.
constexpr int c_highestHotkeyId = 0xBFFF;

}  // namespace

UINT hotkeyModifiers(uintc modifiers) {
  constexpr uintc known = ui::c_modAlt | ui::c_modControl | ui::c_modShift;
  if ((modifiers & ~known) != 0) return 0;
  UINT result = MOD_NOREPEAT;
  if ((modifiers & ui::c_modAlt) != 0) result |= MOD_ALT;
  if ((modifiers & ui::c_modControl) != 0) result |= MOD_CONTROL;
  if ((modifiers & ui::c_modShift) != 0) result |= MOD_SHIFT;
  return result;
}

UINT hotkeyVirtualKey(char key) {
  // The virtual keys of letters and digits are their upper-case ASCII codes.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<UINT>(key);
  return 0;
}

Hotkeys::~Hotkeys() {
  for (const auto& registered : m_handlers) UnregisterHotKey(m_window, registered.first);
}

bool Hotkeys::add(int id, uintc modifiers, char key, ui::HotkeyHandler handler) {
  if (id < 0 || id > c_highestHotkeyId || m_handlers.count(id) != 0) return false;
  const UINT systemModifiers = hotkeyModifiers(modifiers);
  const UINT virtualKey = hotkeyVirtualKey(key);
  if (systemModifiers == 0 || virtualKey == 0) return false;
  if (!RegisterHotKey(m_window, id, systemModifiers, virtualKey)) return false;
  m_handlers.emplace(id, std::move(handler));
  return true;
}

void Hotkeys::remove(int id) {
  if (m_handlers.erase(id) != 0) UnregisterHotKey(m_window, id);
}

void Hotkeys::fire(int id) const {
  const auto found = m_handlers.find(id);
  if (found == m_handlers.end()) return;
  // A copy: the handler may release its own hotkey.
  const ui::HotkeyHandler handler = found->second;
  if (handler) handler(id);
}

}  // namespace platform::win32
