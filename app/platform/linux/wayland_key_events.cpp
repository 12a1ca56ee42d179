/*
 * Translates a Wayland key event into a Qt one: the keysym gives the key code, the flags give the
 * modifiers, and the text is passed on as it is.
 */
#include "wayland_key_events.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cctype>

namespace platform::qt_x11 {
namespace {

struct KeyPair {
  std::uint32_t keysym;
  int key;
};

// Keys whose Qt code cannot be computed from the keysym; the main Enter and the keypad's stay
// distinct.
constexpr KeyPair c_keys[] = {
    {XKB_KEY_Return, Qt::Key_Return}, {XKB_KEY_KP_Enter, Qt::Key_Enter},
    {XKB_KEY_Escape, Qt::Key_Escape}, {XKB_KEY_BackSpace, Qt::Key_Backspace},
    {XKB_KEY_Tab, Qt::Key_Tab},       {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
    {XKB_KEY_Delete, Qt::Key_Delete}, {XKB_KEY_Left, Qt::Key_Left},
    {XKB_KEY_Right, Qt::Key_Right},   {XKB_KEY_Up, Qt::Key_Up},
    {XKB_KEY_Down, Qt::Key_Down},     {XKB_KEY_Home, Qt::Key_Home},
    {XKB_KEY_End, Qt::Key_End},       {XKB_KEY_F4, Qt::Key_F4},
    {XKB_KEY_space, Qt::Key_Space},
};

bool isKeypadDigit(std::uint32_t keysym) { return keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9; }

}  // namespace

int qtKey(std::uint32_t keysym) {
  // Qt names a Latin letter's key by its capital, as the hotkey table does.
  if (keysym > XKB_KEY_space && keysym <= XKB_KEY_asciitilde) return std::toupper(static_cast<int>(keysym));
  // Both ranges are consecutive, so XKB_KEY_KP_7 gives Qt::Key_0 + 7, which is Qt::Key_7.
  if (isKeypadDigit(keysym)) return Qt::Key_0 + static_cast<int>(keysym - XKB_KEY_KP_0);
  for (const KeyPair& pair : c_keys) {
    if (pair.keysym == keysym) return pair.key;
  }
  return Qt::Key_unknown;
}

std::unique_ptr<QKeyEvent> toQKeyEvent(const wayland::KeyEvent& event) {
  Qt::KeyboardModifiers modifiers;
  if (event.control) modifiers |= Qt::ControlModifier;
  if (event.alt) modifiers |= Qt::AltModifier;
  if (event.shift) modifiers |= Qt::ShiftModifier;
  // A keypad digit has the same key code as the main row's, so only this modifier tells them
  // apart.
  if (isKeypadDigit(event.keysym) || event.keysym == XKB_KEY_KP_Enter) modifiers |= Qt::KeypadModifier;
  return std::make_unique<QKeyEvent>(event.pressed ? QEvent::KeyPress : QEvent::KeyRelease,
                                     qtKey(event.keysym), modifiers, QString::fromStdString(event.text));
}

}  // namespace platform::qt_x11
