#pragma once
// A freedesktop notification over the session bus, where no tray icon can
// show a balloon.

#include <QString>

namespace ui::qt {

// Sent without waiting for an answer; nothing happens without a session bus
// or a notification daemon.
void sendDesktopNotification(const QString& title, const QString& text);

}  // namespace ui::qt
