/*
 * Keeps one cached answer, whether a StatusNotifier host is registered, by asking the bus again at
 * each hint of change. When the watcher's name gets a new owner, ask() runs; when the name is
 * lost, "no host" is recorded without a question. The two host signals reach ask() through a
 * timer. ask() chains two asynchronous calls, and the outcome ends in answered(), which decides
 * whether the callback runs.
 */
#include "sni_host_watch.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace ui::qt {
namespace {

const QString c_watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString c_watcherPath = QStringLiteral("/StatusNotifierWatcher");

}  // namespace

SniHostWatch::SniHostWatch(QDBusConnection bus, std::function<void(bool)> changed)
    : m_bus(std::move(bus)),
      m_changed(std::move(changed)),
      m_serviceWatcher(c_watcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange) {
  // With a zero interval and a single shot, signals that arrive close together restart the timer
  // and lead to one question instead of several.
  m_askAgain.setSingleShot(true);
  m_askAgain.setInterval(0);
  QObject::connect(&m_askAgain, &QTimer::timeout, [this] { ask(); });
  QObject::connect(&m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged,
                   [this](const QString&, const QString&, const QString& newOwner) {
                     if (newOwner.isEmpty()) {
                       answered(QString(), false);
                     } else {
                       ask();
                     }
                   });
  // Without moc there are no slots of our own: a signal of the watcher starts the timer.
  for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
    m_bus.connect(c_watcherService, c_watcherPath, c_watcherService, QLatin1String(signal), &m_askAgain,
                  SLOT(start()));
  }
}

void SniHostWatch::start() {
  if (!m_bus.isConnected()) {
    answered(QString(), false);
    return;
  }
  ask();
}

void SniHostWatch::ask() {
  // Whose answer it is: a watcher that restarted with a host is news too.
  QDBusMessage owner = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
  owner << c_watcherService;
  // Parented to the timer: gone with the watch, answers and all.
  auto* ownerCall = new QDBusPendingCallWatcher(m_bus.asyncCall(owner), &m_askAgain);
  QObject::connect(ownerCall, &QDBusPendingCallWatcher::finished, &m_askAgain, [this, ownerCall] {
    // deleteLater, because the call watcher is the sender of the signal being handled here.
    ownerCall->deleteLater();
    const QDBusPendingReply<QString> ownerReply = *ownerCall;
    // The bus answers with an error when nobody owns the name, so no watcher counts as no host.
    if (ownerReply.isError()) {
      answered(QString(), false);
      return;
    }
    const QString uniqueName = ownerReply.value();
    // The property is asked of the unique name just found, not of the well-known one, so the
    // answer belongs to that very process even if the name changes hands in between.
    QDBusMessage registered = QDBusMessage::createMethodCall(
        uniqueName, c_watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    registered << c_watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* registeredCall = new QDBusPendingCallWatcher(m_bus.asyncCall(registered), &m_askAgain);
    QObject::connect(registeredCall, &QDBusPendingCallWatcher::finished, &m_askAgain,
                     [this, registeredCall, uniqueName] {
                       registeredCall->deleteLater();
                       const QDBusPendingReply<QDBusVariant> reply = *registeredCall;
                       answered(uniqueName, !reply.isError() && reply.value().variant().toBool());
                     });
  });
}

void SniHostWatch::answered(const QString& owner, bool present) {
  // The first answer is news whichever it is, since an empty optional differs from both true and
  // false. Later, true from ":1.5" followed by true from ":1.9" is news, but false followed by
  // false is not, whoever owns the name.
  const bool news = m_present != present || (present && owner != m_owner);
  // Stored before the callback, so that hostPresent() already gives the new answer inside it.
  m_owner = owner;
  m_present = present;
  if (news) m_changed(present);
}

}  // namespace ui::qt
