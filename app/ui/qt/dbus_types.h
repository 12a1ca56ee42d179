#pragma once
// The D-Bus structures of the StatusNotifierItem, DBusMenu and notification
// interfaces, marshalled by QtDBus once registerDBusTypes() has run.

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace ui::qt {

// (iiay): one picture, ARGB32 in network byte order.
struct SniPixmap {
  int width = 0;
  int height = 0;
  QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;

// (sa(iiay)ss): icon name, icon pictures, title, text.
struct SniToolTip {
  QString iconName;
  SniPixmaps pixmaps;
  QString title;
  QString text;
};

// (ia{sv}av): an item, its properties and its children (each a variant holding a layout).
struct DBusMenuLayout {
  int id = 0;
  QVariantMap properties;
  QVariantList children;
};

// (ia{sv}): an item's properties.
struct DBusMenuItem {
  int id = 0;
  QVariantMap properties;
};
using DBusMenuItems = QList<DBusMenuItem>;

// (isvu): what happened to an item ("clicked"), with its data and time stamp.
struct DBusMenuEvent {
  int id = 0;
  QString eventId;
  QDBusVariant data;
  uint timestamp = 0;
};
using DBusMenuEvents = QList<DBusMenuEvent>;

// (iiibiiay): width, height, row stride, alpha, bits per sample, channels, RGBA bytes.
struct NotificationImage {
  int width = 0;
  int height = 0;
  int rowStride = 0;
  bool hasAlpha = true;
  int bitsPerSample = 8;
  int channels = 4;
  QByteArray data;
};

void registerDBusTypes();

// The picture for an item's IconPixmap.
SniPixmap sniPixmap(const QImage& image);
// The picture for a notification's image-data hint.
NotificationImage notificationImage(const QImage& image);

QDBusArgument& operator<<(QDBusArgument& out, const SniPixmap& value);
const QDBusArgument& operator>>(const QDBusArgument& in, SniPixmap& value);
QDBusArgument& operator<<(QDBusArgument& out, const SniToolTip& value);
const QDBusArgument& operator>>(const QDBusArgument& in, SniToolTip& value);
QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuLayout& value);
const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuLayout& value);
QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuItem& value);
const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuItem& value);
QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuEvent& value);
const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuEvent& value);
QDBusArgument& operator<<(QDBusArgument& out, const NotificationImage& value);
const QDBusArgument& operator>>(const QDBusArgument& in, NotificationImage& value);

}  // namespace ui::qt

Q_DECLARE_METATYPE(ui::qt::SniPixmap)
Q_DECLARE_METATYPE(ui::qt::SniToolTip)
Q_DECLARE_METATYPE(ui::qt::DBusMenuLayout)
Q_DECLARE_METATYPE(ui::qt::DBusMenuItem)
Q_DECLARE_METATYPE(ui::qt::DBusMenuEvent)
Q_DECLARE_METATYPE(ui::qt::NotificationImage)
