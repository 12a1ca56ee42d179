#pragma once
// A key of the Wayland seat as Qt sees a key: the key code, modifiers and
// text that the rest windows' own key handling reads (Ctrl+Alt+U as the
// hotkey, digits, Enter and Escape in the question).

#include <QKeyEvent>
#include <memory>

#include "keyboard.h"

namespace platform::qt_x11 {

// Qt::Key_unknown for keys the rest windows have no use for (they still type their text).
int qtKey(std::uint32_t keysym);

std::unique_ptr<QKeyEvent> toQKeyEvent(const wayland::KeyEvent& event);

}  // namespace platform::qt_x11
