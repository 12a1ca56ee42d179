#pragma once
// An object exported on D-Bus without moc: one interface with its methods,
// properties and signals, introspected from hand-written XML. The standard
// Properties interface (Get, GetAll) is answered here from property().

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace ui::qt {

class DBusObject : public QDBusVirtualObject {
 public:
  DBusObject(QDBusConnection bus, QString path, QString interface, QString introspection,
             QStringList propertyNames);
  ~DBusObject() override;

  const QString& path() const { return m_path; }
  QDBusConnection& bus() { return m_bus; }
  // Registers the object with the connection (no bus traffic); false when the path is taken.
  bool exportObject();
  void unexportObject();
  bool isExported() const { return m_exported; }
  void emitSignal(const QString& name, const QVariantList& arguments);

  QString introspect(const QString& path) const final;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) final;

 protected:
  // A property of the interface; an invalid QVariant for an unknown name.
  virtual QVariant property(const QString& name) = 0;
  // A method call of the interface: true when it is one and was answered.
  virtual bool handleCall(const QDBusMessage& message) = 0;
  void reply(const QDBusMessage& call, const QVariantList& arguments = {});
  void replyError(const QDBusMessage& call, const QString& error, const QString& text);

 private:
  bool handleProperties(const QDBusMessage& message);

  QDBusConnection m_bus;
  QString m_path;
  QString m_interface;
  QString m_introspection;
  QStringList m_propertyNames;
  bool m_exported = false;
};

}  // namespace ui::qt
