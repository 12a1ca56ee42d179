// The command line's channel: one call to the running copy on the session bus.
// It needs only the bus, no display.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantList>
#include <memory>

#include "control.h"
#include "control_service.h"

namespace control {
namespace {

QString methodOf(ProgramCommand command) {
  switch (command) {
    case ProgramCommand::c_delay:
      return QStringLiteral("Delay");
    case ProgramCommand::c_delayPeriod:
      return QStringLiteral("DelayPeriod");
    case ProgramCommand::c_restNow:
      return QStringLiteral("RestNow");
    case ProgramCommand::c_quit:
      return QStringLiteral("Quit");
    default:
      return QStringLiteral("Status");
  }
}

// The Status reply's four values; false when they are not what the interface says.
bool readStatus(const QVariantList& values, Status& status) {
  if (values.size() != 4 || !stateFromName(values.at(0).toString().toStdString(), status.state)) return false;
  status.workedSeconds = values.at(1).toUInt();
  status.secondsToRest = values.at(2).toUInt();
  status.restSecondsLeft = values.at(3).toUInt();
  return true;
}

Answer noAnswer(std::string why) {
  Answer answer;
  answer.kind = Answer::Kind::c_noAnswer;
  answer.why = std::move(why);
  return answer;
}

}  // namespace

Answer sendCommand(ProgramCommand command, uintc delaySeconds) {
  // Qt D-Bus wants an application object; a core one needs no display.
  static int argc = 1;
  static char name[] = "quillrest";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> application;
  if (QCoreApplication::instance() == nullptr) application = std::make_unique<QCoreApplication>(argc, argv);

  Answer answer;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    answer.why =
        "no session bus, so no running copy can be reached (" + bus.lastError().message().toStdString() + ")";
    return answer;
  }
  QVariantList arguments;
  if (command == ProgramCommand::c_delay) arguments << static_cast<uint>(delaySeconds);
  const QDBusMessage reply = platform::dbus::callRunningCopy(bus, methodOf(command), arguments);
  if (reply.type() == QDBusMessage::ReplyMessage) {
    if (command == ProgramCommand::c_status && !readStatus(reply.arguments(), answer.status)) {
      return noAnswer("the running copy's status has an unknown form (" + reply.signature().toStdString() +
                      ")");
    }
    answer.kind = Answer::Kind::c_answered;
    return answer;
  }
  const QDBusError::ErrorType error = QDBusError(reply).type();
  if (error == QDBusError::ServiceUnknown) return answer;
  if (error == QDBusError::NoReply || error == QDBusError::Timeout) return noAnswer({});
  return noAnswer("the running copy did not carry the command out: " + reply.errorMessage().toStdString());
}

}  // namespace control
