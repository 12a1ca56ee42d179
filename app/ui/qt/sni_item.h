#pragma once
// The program's tray icon as a StatusNotifierItem (org.kde.StatusNotifierItem
// at /StatusNotifierItem, its menu a DBusMenu at /MenuBar), for tray hosts
// that follow a StatusNotifierWatcher. Every call of the host is answered at
// once; what it asks for (a click, the menu) reaches the owner afterwards,
// through the back end's queue. The tooltip is the exception: the owner
// refreshes it synchronously before the host's read is answered.

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

#include "dbus_menu.h"
#include "dbus_object.h"
#include "tooltip_signal_gate.h"
#include "ui/backend.h"

namespace ui::qt {

class SniItem : public DBusObject {
 public:
  SniItem(Backend& backend, TrayEvents& events, int iconId, QDBusConnection bus);
  ~SniItem() override;

  // The well-known name the item goes by on the bus.
  const QString& serviceName() const { return m_serviceName; }
  bool isShown() const { return m_shown; }

  void setIcon(const QIcon& icon);
  void setToolTip(const QString& text);
  void setMenu(const MenuTemplate& menu) { m_menu.setMenu(menu); }

  // Takes the name and registers with the watcher, without waiting for either answer.
  void show();
  // Registers again, with a watcher that has (re)started.
  void registerWithWatcher();
  // Gives up the name, so that hosts drop the icon.
  void hide();

 protected:
  QVariant property(const QString& name) override;
  bool handleCall(const QDBusMessage& message) override;

 private:
  // Runs task from the back end's queue, unless the item is gone by then.
  void later(std::function<void()> task);

  Backend& m_backend;
  TrayEvents& m_events;
  int m_iconId;
  QString m_serviceName;
  DBusMenu m_menu;
  QIcon m_icon;
  QString m_toolTip;
  ToolTipSignalGate m_toolTipGate;
  bool m_shown = false;
  std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

}  // namespace ui::qt
