// The command line's client: one call to the running copy, its answer printed.
// It needs only the session bus, no display.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantList>
#include <cstdio>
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

int printAnswer(const ProgramOptions& options, const QDBusMessage& answer) {
  if (options.command != ProgramCommand::c_status) return c_exitAnswered;
  Status status;
  if (!readStatus(answer.arguments(), status)) {
    std::fprintf(stderr, "quillrest: the running copy's status has an unknown form (%s)\n",
                 answer.signature().toUtf8().constData());
    return c_exitNoAnswer;
  }
  std::printf("%s\n", (options.json ? statusJson(status) : statusLine(status)).c_str());
  return c_exitAnswered;
}

}  // namespace

int runClient(const ProgramOptions& options) {
  // Qt D-Bus wants an application object; a core one needs no display.
  static int argc = 1;
  static char name[] = "quillrest";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> application;
  if (QCoreApplication::instance() == nullptr) application = std::make_unique<QCoreApplication>(argc, argv);

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "quillrest: no session bus, so no running copy can be reached (%s)\n",
                 bus.lastError().message().toUtf8().constData());
    return c_exitNoRunningCopy;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(platform::dbus::c_serviceName, platform::dbus::c_objectPath,
                                     platform::dbus::c_interfaceName, methodOf(options.command));
  if (options.command == ProgramCommand::c_delay) call << static_cast<uint>(options.delaySeconds);
  const QDBusMessage answer = bus.call(call, QDBus::Block, c_answerTimeoutMs);
  if (answer.type() == QDBusMessage::ReplyMessage) return printAnswer(options, answer);
  const QDBusError::ErrorType error = QDBusError(answer).type();
  if (error == QDBusError::ServiceUnknown) {
    std::fprintf(stderr, "quillrest: no copy of Quillrest runs in this session\n");
    return c_exitNoRunningCopy;
  }
  if (error == QDBusError::NoReply || error == QDBusError::Timeout) {
    std::fprintf(stderr, "quillrest: the running copy did not answer within %d seconds\n",
                 c_answerTimeoutMs / 1000);
  } else {
    std::fprintf(stderr, "quillrest: the running copy did not carry the command out: %s\n",
                 answer.errorMessage().toUtf8().constData());
  }
  return c_exitNoAnswer;
}

}  // namespace control
