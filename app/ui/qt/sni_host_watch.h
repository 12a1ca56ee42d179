#pragma once
// Follows the StatusNotifierWatcher of the session bus: whether a tray host
// has registered with it, as the watcher comes, goes, restarts and hears of
// hosts. Every question to the watcher is asynchronous.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <functional>
#include <optional>

namespace ui::qt {

class SniHostWatch {
 public:
  // changed(present) is called when the answer changes and, with true, when
  // a new watcher with a host has taken over (items register again with it).
  SniHostWatch(QDBusConnection bus, std::function<void(bool)> changed);

  // Asks the watcher for the first time; without a session bus the answer
  // (no host) is given at once.
  void start();
  // Unknown until the first answer.
  std::optional<bool> hostPresent() const { return m_present; }

 private:
  void ask();
  void answered(const QString& owner, bool present);

  QDBusConnection m_bus;
  std::function<void(bool)> m_changed;
  QDBusServiceWatcher m_serviceWatcher;
  // Its start() slot is what the watcher's signals are connected to.
  QTimer m_askAgain;
  QString m_owner;
  std::optional<bool> m_present;
};

}  // namespace ui::qt
