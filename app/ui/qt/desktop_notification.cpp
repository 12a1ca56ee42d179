#include "desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace ui::qt {

void sendDesktopNotification(const QString& title, const QString& text) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the daemon's own)
  call << QStringLiteral("Quillrest") << 0u << QStringLiteral("quillrest") << title << text << QStringList()
       << QVariantMap() << -1;
  QDBusConnection::sessionBus().send(call);
}

}  // namespace ui::qt
