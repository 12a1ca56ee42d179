// A plain start in a desktop session: the first copy takes the session's name,
// a later one asks that copy to show its status window and ends.

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "control.h"
#include "control_service.h"

namespace control {

ClaimResult claimSession(Target& target) {
  ClaimResult result;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    result.claim = Claim::c_noBus;
    result.detail = bus.lastError().message().toStdString();
    return result;
  }
  // The object first: a call that comes right after the name is taken finds it.
  auto service = std::make_unique<platform::dbus::ControlService>(bus, target);
  if (!service->exportObject()) {
    result.claim = Claim::c_noBus;
    result.detail = "the object path " + platform::dbus::c_objectPath.toStdString() + " is taken";
    return result;
  }
  // Once, at start-up and before the tray icon: the answer decides whether this copy runs at all.
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered =
      bus.interface()->registerService(platform::dbus::c_serviceName,
                                       QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement);
  if (registered.isValid() && registered.value() == QDBusConnectionInterface::ServiceRegistered) {
    result.claim = Claim::c_owner;
    result.channel = std::move(service);
    return result;
  }
  service.reset();
  const QDBusMessage answer = platform::dbus::callRunningCopy(bus, QStringLiteral("ShowStatusWindow"));
  if (answer.type() == QDBusMessage::ReplyMessage) {
    result.claim = Claim::c_handedOver;
  } else {
    result.claim = Claim::c_notAnswered;
    result.detail = answer.errorMessage().toStdString();
  }
  return result;
}

}  // namespace control
