#include "control_service.h"

#include <QDBusMessage>
#include <QVariantList>

namespace platform::dbus {

const QString c_serviceName = QStringLiteral("net.korrimand.Quillrest");
const QString c_objectPath = QStringLiteral("/net/korrimand/Quillrest");
const QString c_interfaceName = QStringLiteral("net.korrimand.Quillrest1");

namespace {

const QString c_introspection = QStringLiteral(
    "<interface name=\"net.korrimand.Quillrest1\">"
    "<method name=\"Status\">"
    "<arg name=\"state\" type=\"s\" direction=\"out\"/>"
    "<arg name=\"workedSeconds\" type=\"u\" direction=\"out\"/>"
    "<arg name=\"secondsToRest\" type=\"u\" direction=\"out\"/>"
    "<arg name=\"restSecondsLeft\" type=\"u\" direction=\"out\"/>"
    "</method>"
    "<method name=\"Delay\"><arg name=\"seconds\" type=\"u\" direction=\"in\"/></method>"
    "<method name=\"DelayPeriod\"/>"
    "<method name=\"RestNow\"/>"
    "<method name=\"Quit\"/>"
    "<method name=\"ShowStatusWindow\"/>"
    "<signal name=\"RestStarted\"><arg name=\"restSeconds\" type=\"u\"/></signal>"
    "<signal name=\"RestEnded\"><arg name=\"how\" type=\"s\"/></signal>"
    "</interface>");

}  // namespace

QDBusMessage callRunningCopy(QDBusConnection& bus, const QString& method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(c_serviceName, c_objectPath, c_interfaceName, method);
  call.setArguments(arguments);
  return bus.call(call, QDBus::Block, control::c_answerTimeoutMs);
}

ControlService::ControlService(QDBusConnection bus, control::Target& target)
    : DBusObject(std::move(bus), c_objectPath, c_interfaceName, c_introspection, {}), m_target(target) {}

void ControlService::restStarted(uintc restSeconds) {
  emitSignal(QStringLiteral("RestStarted"), {QVariant::fromValue<uint>(restSeconds)});
}

void ControlService::restEnded(control::RestEnd how) {
  emitSignal(QStringLiteral("RestEnded"), {QString::fromLatin1(control::restEndName(how))});
}

QVariant ControlService::property(const QString&) { return {}; }

bool ControlService::handleCall(const QDBusMessage& message) {
  const QString method = message.member();
  const QVariantList arguments = message.arguments();
  if (method == QLatin1String("Status") && arguments.isEmpty()) {
    const control::Status status = m_target.status();
    reply(message,
          {QString::fromLatin1(control::stateName(status.state)),
           QVariant::fromValue<uint>(status.workedSeconds), QVariant::fromValue<uint>(status.secondsToRest),
           QVariant::fromValue<uint>(status.restSecondsLeft)});
  } else if (method == QLatin1String("Delay") && message.signature() == QLatin1String("u")) {
    const uint seconds = arguments.at(0).toUInt();
    if (seconds == 0 || seconds > c_maxDelaySeconds) {
      replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                 QStringLiteral("a delay is from 1 to %1 seconds").arg(c_maxDelaySeconds));
      return true;
    }
    m_target.delay(seconds);
    reply(message);
  } else if (arguments.isEmpty() && method == QLatin1String("DelayPeriod")) {
    m_target.delayPeriod();
    reply(message);
  } else if (arguments.isEmpty() && method == QLatin1String("RestNow")) {
    m_target.restNow();
    reply(message);
  } else if (arguments.isEmpty() && method == QLatin1String("Quit")) {
    m_target.quit();
    reply(message);
  } else if (arguments.isEmpty() && method == QLatin1String("ShowStatusWindow")) {
    m_target.showStatusWindow();
    reply(message);
  } else {
    return false;
  }
  return true;
}

}  // namespace platform::dbus
