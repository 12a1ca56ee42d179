#pragma once
// The program's Wayland connection driven by Qt's event loop: a socket
// notifier reads it, and before the loop sleeps the requests queued meanwhile
// are sent. Needs the application object alive for as long as it lives.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "wayland_connection.h"

namespace platform::qt_x11 {

class QtWaylandConnection final : public QObject {
 public:
  explicit QtWaylandConnection(std::unique_ptr<wayland::Connection> connection);

  wayland::Connection& connection() { return *m_connection; }

 private:
  void read();

  std::unique_ptr<wayland::Connection> m_connection;
  QSocketNotifier m_notifier;
};

}  // namespace platform::qt_x11
