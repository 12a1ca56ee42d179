#pragma once
// A menu template exported as com.canonical.dbusmenu (version 3), for tray
// hosts that draw the menu themselves: items in template order, their ids
// the template's command ids. An item with command id 0 is a separator; as
// the root has id 0, a separator goes by c_separatorIds + its position. A
// clicked item is handed on after the host has its reply.

#include <functional>

#include "dbus_object.h"
#include "ui/dialog_template.h"

namespace ui::qt {

class DBusMenu : public DBusObject {
 public:
  // chosen gets the command id of a clicked item.
  DBusMenu(QDBusConnection bus, std::function<void(int)> chosen);

  void setMenu(const MenuTemplate& menu);

  static constexpr int c_separatorIds = 0x40000000;

 protected:
  QVariant property(const QString& name) override;
  bool handleCall(const QDBusMessage& message) override;

 private:
  bool hasItem(int id) const;
  // The template item with the D-Bus id; null for the root and unknown ids.
  const MenuItemTemplate* item(int id) const;
  int idOf(std::size_t position) const;
  QVariantMap itemProperties(int id, const QStringList& wanted) const;
  QVariant layout(int parentId, int depth, const QStringList& wanted) const;
  // Hands on a "clicked" event; false for an item the menu does not have.
  bool event(int id, const QString& eventId);

  std::function<void(int)> m_chosen;
  const MenuTemplate* m_menu = nullptr;
  uint m_revision = 1;
};

}  // namespace ui::qt
