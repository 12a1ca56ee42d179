/*
 * Converts pictures to the pixel layouts of the tray and notification interfaces, and defines how
 * the structures are written to and read from D-Bus messages. The order in which an operator
 * streams the fields is the wire format, so both operators of a type must change together. QtDBus
 * finds these operators through the meta-type registration, which therefore has to run before such
 * a value is put into a message or taken out of one.
 */
#include "dbus_types.h"

#include <QDBusMetaType>
#include <QtEndian>

namespace ui::qt {

void registerDBusTypes() {
  // The initialiser of a function-local static runs once, even with concurrent first calls, so
  // callers may call this before each use at little cost.
  static const bool registered = [] {
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<SniPixmaps>();
    qDBusRegisterMetaType<SniToolTip>();
    qDBusRegisterMetaType<DBusMenuLayout>();
    qDBusRegisterMetaType<DBusMenuItem>();
    qDBusRegisterMetaType<DBusMenuItems>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEvents>();
    qDBusRegisterMetaType<NotificationImage>();
    return true;
  }();
  (void)registered;
}

SniPixmap sniPixmap(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  // Four bytes per pixel without row padding: 22 x 22 pixels take 1936 bytes. A null image gives 0
  // x 0 and an empty array.
  SniPixmap pixmap{argb.width(), argb.height(), QByteArray(argb.width() * argb.height() * 4, '\0')};
  auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(argb.constScanLine(y));
    // ARGB32 pixels are 32-bit numbers in host order, so they are swapped where needed: 0x80FF0000
    // is always written as the bytes 80 FF 00 00. The output pointer runs on across rows, while
    // the source is addressed row by row and may have padding.
    for (int x = 0; x < argb.width(); ++x, out += 4) qToBigEndian(row[x], out);
  }
  return pixmap;
}

NotificationImage notificationImage(const QImage& image) {
  // RGBA8888 is defined by byte order, not as a number, so no swapping is needed on any host. It
  // also matches the defaults left in the result: alpha, 8 bits, 4 channels.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  NotificationImage result;
  result.width = rgba.width();
  result.height = rgba.height();
  result.rowStride = static_cast<int>(rgba.bytesPerLine());
  // This constructor copies the bytes, which is needed because rgba is gone after the return. A 48
  // x 48 picture has a stride of 192 and 9216 bytes.
  result.data = QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
  return result;
}

QDBusArgument& operator<<(QDBusArgument& out, const SniPixmap& value) {
  out.beginStructure();
  out << value.width << value.height << value.argb;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SniPixmap& value) {
  in.beginStructure();
  in >> value.width >> value.height >> value.argb;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const SniToolTip& value) {
  out.beginStructure();
  // Title and text are both strings, so swapping them would keep the signature and go unnoticed by
  // QtDBus.
  out << value.iconName << value.pixmaps << value.title << value.text;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SniToolTip& value) {
  in.beginStructure();
  in >> value.iconName >> value.pixmaps >> value.title >> value.text;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuLayout& value) {
  out.beginStructure();
  out << value.id << value.properties;
  // D-Bus signatures cannot be recursive, so each child travels inside a variant. The element type
  // is named up front because an item without children still has to write an empty array of v.
  out.beginArray(qMetaTypeId<QDBusVariant>());
  for (const QVariant& child : value.children) out << QDBusVariant(child);
  out.endArray();
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuLayout& value) {
  in.beginStructure();
  in >> value.id >> value.properties;
  // The target may already hold children; without this the ones read would be added to them.
  value.children.clear();
  in.beginArray();
  while (!in.atEnd()) {
    QDBusVariant child;
    in >> child;
    // A structure inside a received variant arrives as a QDBusArgument that is not decoded yet;
    // whoever reads the children has to cast it to DBusMenuLayout.
    value.children.append(child.variant());
  }
  in.endArray();
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuItem& value) {
  out.beginStructure();
  out << value.id << value.properties;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuItem& value) {
  in.beginStructure();
  in >> value.id >> value.properties;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuEvent& value) {
  out.beginStructure();
  out << value.id << value.eventId << value.data << value.timestamp;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuEvent& value) {
  in.beginStructure();
  in >> value.id >> value.eventId >> value.data >> value.timestamp;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const NotificationImage& value) {
  out.beginStructure();
  // The first three fields are all ints, so a changed order would still match the signature but
  // garble the picture.
  out << value.width << value.height << value.rowStride << value.hasAlpha << value.bitsPerSample
      << value.channels << value.data;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, NotificationImage& value) {
  in.beginStructure();
  in >> value.width >> value.height >> value.rowStride >> value.hasAlpha >> value.bitsPerSample >>
      value.channels >> value.data;
  in.endStructure();
  return in;
}

}  // namespace ui::qt
