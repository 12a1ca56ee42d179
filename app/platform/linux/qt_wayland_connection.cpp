#include "qt_wayland_connection.h"

#include <QAbstractEventDispatcher>

#include "kpl/log_kpl.h"

namespace platform::qt_x11 {

QtWaylandConnection::QtWaylandConnection(std::unique_ptr<wayland::Connection> connection)
    : m_connection(std::move(connection)), m_notifier(m_connection->fd(), QSocketNotifier::Read) {
  connect(&m_notifier, &QSocketNotifier::activated, this, &QtWaylandConnection::read);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (!m_connection->broken()) m_connection->flush();
    });
  }
}

void QtWaylandConnection::read() {
  if (m_connection->dispatch()) return;
  // The compositor went or refused a request: its surfaces are gone with it;
  // the X windows underneath still show the rests.
  m_notifier.setEnabled(false);
  kpl::logWarning("Wayland: the connection to the compositor broke; rests show on XWayland only from now on");
}

}  // namespace platform::qt_x11
