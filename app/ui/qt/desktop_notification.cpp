/*
 * Builds a single Notify call and sends it on the session bus, with the icon's picture attached as
 * a hint that the registered D-Bus types marshal.
 */
#include "desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "dbus_types.h"

namespace ui::qt {

void sendDesktopNotification(const QString& title, const QString& text, const QIcon& icon) {
  registerDBusTypes();
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  QVariantMap hints;
  // The hint has to be a byte on the wire; a plain int would be sent as type i instead of y.
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar{1}));
  // An icon without any picture gives a null image, and the hint is then left out.
  const QImage image = icon.pixmap(48, 48).toImage();
  if (!image.isNull())
    hints.insert(QStringLiteral("image-data"), QVariant::fromValue(notificationImage(image)));
  // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the daemon's own)
  call << QStringLiteral("Quillrest") << 0u << QStringLiteral("quillrest") << title << text << QStringList()
       << hints << -1;
  QDBusConnection::sessionBus().send(call);
}

}  // namespace ui::qt
