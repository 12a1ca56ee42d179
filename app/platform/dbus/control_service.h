#pragma once
// The running copy on the session bus: net.korrimand.Quillrest1 at
// /net/korrimand/Quillrest, its methods answered at once from the target and
// its signals sent when a rest starts and ends.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include "control.h"
#include "dbus_object.h"

namespace platform::dbus {

extern const QString c_serviceName;
extern const QString c_objectPath;
extern const QString c_interfaceName;

// Calls `method` of the running copy's interface and waits at most control::c_answerTimeoutMs.
QDBusMessage callRunningCopy(QDBusConnection& bus, const QString& method, const QVariantList& arguments = {});

class ControlService final : public ui::qt::DBusObject, public control::Listener {
 public:
  ControlService(QDBusConnection bus, control::Target& target);

  void restStarted(uintc restSeconds) override;
  void restEnded(control::RestEnd how) override;

 protected:
  QVariant property(const QString& name) override;
  bool handleCall(const QDBusMessage& message) override;

 private:
  control::Target& m_target;
};

}  // namespace platform::dbus
