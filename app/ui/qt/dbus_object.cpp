/*
 * Serves one D-Bus interface at one object path by taking in raw messages. Calls to the standard
 * Properties interface are turned into property() lookups, and calls naming the object's own
 * interface, or none, go to handleCall() of the subclass. Replies and signals leave through the
 * connection that was passed in, and signals are dropped while the object is not exported.
 */
#include "dbus_object.h"

#include <QDBusVariant>
#include <QVariantMap>

namespace ui::qt {
namespace {

const QString c_propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

DBusObject::DBusObject(QDBusConnection bus, QString path, QString interface, QString introspection,
                       QStringList propertyNames)
    : m_bus(std::move(bus)),
      m_path(std::move(path)),
      m_interface(std::move(interface)),
      m_introspection(std::move(introspection)),
      m_propertyNames(std::move(propertyNames)) {}

// The path is freed while m_bus and m_path still exist; the connection must not keep a pointer to
// a destroyed object.
DBusObject::~DBusObject() { unexportObject(); }

bool DBusObject::exportObject() {
  // A repeated call keeps the first registration. Asking again would find the path taken, by this
  // very object, and turn the flag false.
  if (!m_exported) m_exported = m_bus.registerVirtualObject(m_path, this);
  return m_exported;
}

void DBusObject::unexportObject() {
  if (m_exported) m_bus.unregisterObject(m_path);
  m_exported = false;
}

void DBusObject::emitSignal(const QString& name, const QVariantList& arguments) {
  if (!m_exported) return;
  QDBusMessage signal = QDBusMessage::createSignal(m_path, m_interface, name);
  signal.setArguments(arguments);
  m_bus.send(signal);
}

QString DBusObject::introspect(const QString&) const {
  return m_introspection +
         QStringLiteral(
             "<interface name=\"org.freedesktop.DBus.Properties\">"
             "<method name=\"Get\"><arg type=\"s\" direction=\"in\"/>"
             "<arg type=\"s\" direction=\"in\"/><arg type=\"v\" direction=\"out\"/></method>"
             "<method name=\"GetAll\"><arg type=\"s\" direction=\"in\"/>"
             "<arg type=\"a{sv}\" direction=\"out\"/></method>"
             "</interface>");
}

bool DBusObject::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  // Tested before the object's own interface, as the next check would turn a Properties call away.
  if (message.interface() == c_propertiesInterface) return handleProperties(message);
  // D-Bus lets a caller leave the interface out, so an empty one counts as ours. Returning false
  // hands the call back to QtDBus as not handled.
  if (!message.interface().isEmpty() && message.interface() != m_interface) return false;
  return handleCall(message);
}

bool DBusObject::handleProperties(const QDBusMessage& message) {
  const QVariantList arguments = message.arguments();
  const QString interface = arguments.value(0).toString();
  // A wrong interface name is still a handled call: the error is the answer, hence true. Returning
  // false after a reply would let QtDBus answer a second time.
  if (!interface.isEmpty() && interface != m_interface) {
    replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"), interface);
    return true;
  }
  if (message.member() == QLatin1String("Get") && arguments.size() == 2) {
    const QVariant value = property(arguments.at(1).toString());
    if (!value.isValid()) {
      replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                 arguments.at(1).toString());
    } else {
      // Get returns the type v, so the value is wrapped: a bare QString would go out as s and not
      // match the introspected signature.
      reply(message, {QVariant::fromValue(QDBusVariant(value))});
    }
    return true;
  }
  if (message.member() == QLatin1String("GetAll") && arguments.size() == 1) {
    QVariantMap all;
    // m_propertyNames must list only names property() knows, as validity is not tested here. The
    // values need no wrapping, since a QVariantMap is marshalled as a{sv}.
    for (const QString& name : m_propertyNames) all.insert(name, property(name));
    reply(message, {all});
    return true;
  }
  return false;
}

void DBusObject::reply(const QDBusMessage& call, const QVariantList& arguments) {
  m_bus.send(call.createReply(arguments));
}

void DBusObject::replyError(const QDBusMessage& call, const QString& error, const QString& text) {
  m_bus.send(call.createErrorReply(error, text));
}

}  // namespace ui::qt
