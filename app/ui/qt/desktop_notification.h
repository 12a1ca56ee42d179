#pragma once
// A freedesktop notification over the session bus: the balloons of a tray
// icon whose host shows none itself, and the notice where no tray runs.

#include <QIcon>
#include <QString>

namespace ui::qt {

// Sent without waiting for an answer; nothing happens without a session bus
// or a notification daemon. Normal urgency, with the icon's picture as well
// as its theme name, so it shows where the program's icon is not installed.
void sendDesktopNotification(const QString& title, const QString& text, const QIcon& icon);

}  // namespace ui::qt
