/*
 * Serves one popup menu template over D-Bus as a com.canonical.dbusmenu object, so that a tray
 * host can draw the menu itself and report back what the user picked. The host's calls enter
 * through handleCall, which answers them from the current template; nothing is cached, so property
 * maps and layout nodes are built anew for each request. A click travels from Event or EventGroup
 * through event to the callback given at construction. Replacing the template raises the revision
 * and signals the host to fetch the layout again. Until a template is set, the root is the one
 * item that exists.
 */
#include "dbus_menu.h"

#include <QDBusArgument>
#include <QDBusMetaType>

#include "dbus_types.h"
#include "qt_text.h"

namespace ui::qt {
namespace {

// The protocol keeps id 0 for the root, the invisible parent of the top-level items, so no item
// may be sent under it.
constexpr int c_rootId = 0;

// The signatures here are a contract with the C++ types sent elsewhere: a "u" needs an unsigned
// value, an "i" an int, and (ia{sv}av) the fields of DBusMenuLayout in that order. Change a reply
// and its signature together.
const QString c_introspection = QStringLiteral(
    "<interface name=\"com.canonical.dbusmenu\">"
    "<property name=\"Version\" type=\"u\" access=\"read\"/>"
    "<property name=\"TextDirection\" type=\"s\" access=\"read\"/>"
    "<property name=\"Status\" type=\"s\" access=\"read\"/>"
    "<property name=\"IconThemePath\" type=\"as\" access=\"read\"/>"
    "<method name=\"GetLayout\"><arg type=\"i\" name=\"parentId\" direction=\"in\"/>"
    "<arg type=\"i\" name=\"recursionDepth\" direction=\"in\"/>"
    "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
    "<arg type=\"u\" name=\"revision\" direction=\"out\"/>"
    "<arg type=\"(ia{sv}av)\" name=\"layout\" direction=\"out\"/></method>"
    "<method name=\"GetGroupProperties\"><arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
    "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
    "<arg type=\"a(ia{sv})\" name=\"properties\" direction=\"out\"/></method>"
    "<method name=\"GetProperty\"><arg type=\"i\" name=\"id\" direction=\"in\"/>"
    "<arg type=\"s\" name=\"name\" direction=\"in\"/><arg type=\"v\" name=\"value\" "
    "direction=\"out\"/></method>"
    "<method name=\"Event\"><arg type=\"i\" name=\"id\" direction=\"in\"/>"
    "<arg type=\"s\" name=\"eventId\" direction=\"in\"/><arg type=\"v\" name=\"data\" direction=\"in\"/>"
    "<arg type=\"u\" name=\"timestamp\" direction=\"in\"/></method>"
    "<method name=\"EventGroup\"><arg type=\"a(isvu)\" name=\"events\" direction=\"in\"/>"
    "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/></method>"
    "<method name=\"AboutToShow\"><arg type=\"i\" name=\"id\" direction=\"in\"/>"
    "<arg type=\"b\" name=\"needUpdate\" direction=\"out\"/></method>"
    "<method name=\"AboutToShowGroup\"><arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
    "<arg type=\"ai\" name=\"updatesNeeded\" direction=\"out\"/>"
    "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/></method>"
    "<signal name=\"ItemsPropertiesUpdated\"><arg type=\"a(ia{sv})\" name=\"updatedProps\"/>"
    "<arg type=\"a(ias)\" name=\"removedProps\"/></signal>"
    "<signal name=\"LayoutUpdated\"><arg type=\"u\" name=\"revision\"/><arg type=\"i\" "
    "name=\"parent\"/></signal>"
    "<signal name=\"ItemActivationRequested\"><arg type=\"i\" name=\"id\"/>"
    "<arg type=\"u\" name=\"timestamp\"/></signal>"
    "</interface>");

// Menu labels mark a mnemonic with '_'; the template's texts have none.
QString label(const kpl::wchar* text) {
  // A doubled underscore is shown as one: "a_b" goes out as "a__b" and reads "a_b" again in the
  // host.
  return toQString(kpl::String(text)).replace(u'_', QStringLiteral("__"));
}

// QtDBus delivers an integer array still marshalled, inside a QDBusArgument, so it has to be cast
// out.
QList<int> intList(const QVariant& argument) { return qdbus_cast<QList<int>>(argument); }

}  // namespace

DBusMenu::DBusMenu(QDBusConnection bus, std::function<void(int)> chosen)
    : DBusObject(std::move(bus), QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                 c_introspection,
                 {QStringLiteral("Version"), QStringLiteral("TextDirection"), QStringLiteral("Status"),
                  QStringLiteral("IconThemePath")}),
      m_chosen(std::move(chosen)) {
  // QtDBus can marshal the layout, item and event structures only once their types are registered,
  // so this comes before any call is answered.
  registerDBusTypes();
}

// Keeps a pointer, not a copy, so the template must outlive its use here. Templates are compared
// by address: passing the same object again signals nothing, even if its items have changed.
void DBusMenu::setMenu(const MenuTemplate& menu) {
  if (m_menu == &menu) return;
  m_menu = &menu;
  // Raised before the signal, so that the signal and the next GetLayout reply carry the same new
  // number.
  ++m_revision;
  emitSignal(QStringLiteral("LayoutUpdated"), {m_revision, c_rootId});
}

QVariant DBusMenu::property(const QString& name) {
  if (name == QLatin1String("Version")) return 3u;
  if (name == QLatin1String("TextDirection")) return QStringLiteral("ltr");
  if (name == QLatin1String("Status")) return QStringLiteral("normal");
  if (name == QLatin1String("IconThemePath")) return QStringList();
  return {};
}

// The id an item has on the bus. A template id of 0 marks a separator and would clash with the
// root, so a separator gets one from its position: the third item, at position 2, becomes
// c_separatorIds + 2. Needs a menu and a valid position.
int DBusMenu::idOf(std::size_t position) const {
  const int id = m_menu->items[position].id;
  return id != 0 ? id : c_separatorIds + static_cast<int>(position);
}

// Searches by bus id, so separators are found too. Null for the root, which has no template entry,
// and for every id while no menu is set.
const MenuItemTemplate* DBusMenu::item(int id) const {
  if (m_menu == nullptr || id == c_rootId) return nullptr;
  for (std::size_t i = 0; i < m_menu->items.size(); ++i) {
    if (idOf(i) == id) return &m_menu->items[i];
  }
  return nullptr;
}

bool DBusMenu::hasItem(int id) const { return id == c_rootId || item(id) != nullptr; }

// An empty wanted list means all properties. Names the item lacks are left out, and an unknown id
// gives an empty map.
QVariantMap DBusMenu::itemProperties(int id, const QStringList& wanted) const {
  QVariantMap all;
  const MenuItemTemplate* entry = item(id);
  if (id == c_rootId) {
    all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
  } else if (entry != nullptr && entry->id == 0) {
    all.insert(QStringLiteral("type"), QStringLiteral("separator"));
  } else if (entry != nullptr) {
    all.insert(QStringLiteral("label"), label(entry->text));
    all.insert(QStringLiteral("enabled"), true);
    all.insert(QStringLiteral("visible"), true);
  }
  if (wanted.isEmpty()) return all;
  QVariantMap some;
  for (const QString& name : wanted) {
    if (all.contains(name)) some.insert(name, all.value(name));
  }
  return some;
}

// Returns a QVariant because child nodes travel as an array of variants. With depth 1 the root
// lists its items, each built with depth 0; with -1 the depth is passed on unchanged. The
// recursion ends at the items in either case, as only the root has children.
QVariant DBusMenu::layout(int parentId, int depth, const QStringList& wanted) const {
  DBusMenuLayout node{parentId, itemProperties(parentId, wanted), {}};
  // The items hang from the root only; depth -1 means all levels.
  if (parentId == c_rootId && depth != 0 && m_menu != nullptr) {
    for (std::size_t i = 0; i < m_menu->items.size(); ++i)
      node.children.append(layout(idOf(i), depth > 0 ? depth - 1 : depth, wanted));
  }
  return QVariant::fromValue(node);
}

// False means that no item has this id. Events other than "clicked", and clicks on a separator,
// are accepted without effect.
bool DBusMenu::event(int id, const QString& eventId) {
  const MenuItemTemplate* entry = item(id);
  if (entry == nullptr) return false;
  if (eventId == QLatin1String("clicked") && entry->id != 0) m_chosen(entry->id);
  return true;
}

// Returns false, with no reply sent, for a method name or argument count it does not know; in
// every other case it has replied itself.
bool DBusMenu::handleCall(const QDBusMessage& message) {
  const QString method = message.member();
  const QVariantList arguments = message.arguments();
  if (method == QLatin1String("GetLayout") && arguments.size() == 3) {
    const int parentId = arguments.at(0).toInt();
    if (!hasItem(parentId)) {
      replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                 QStringLiteral("no such item"));
      return true;
    }
    reply(message, {m_revision, layout(parentId, arguments.at(1).toInt(), arguments.at(2).toStringList())});
  } else if (method == QLatin1String("GetGroupProperties") && arguments.size() == 2) {
    DBusMenuItems items;
    for (int id : intList(arguments.at(0))) {
      // Unknown ids are skipped, so the reply may be shorter than the request.
      if (hasItem(id)) items.append(DBusMenuItem{id, itemProperties(id, arguments.at(1).toStringList())});
    }
    reply(message, {QVariant::fromValue(items)});
  } else if (method == QLatin1String("GetProperty") && arguments.size() == 2) {
    // An unknown id and a property the item lacks both end as an invalid value, and so as the same
    // error.
    const QVariant value = itemProperties(arguments.at(0).toInt(), {}).value(arguments.at(1).toString());
    if (!value.isValid()) {
      replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                 QStringLiteral("no such property"));
    } else {
      // The extra QDBusVariant makes the value go out as the declared "v" instead of as its bare
      // type.
      reply(message, {QVariant::fromValue(QDBusVariant(value))});
    }
  } else if (method == QLatin1String("Event") && arguments.size() == 4) {
    const int id = arguments.at(0).toInt();
    const QString eventId = arguments.at(1).toString();
    // The host has its answer before the command runs (it may open a window).
    reply(message);
    event(id, eventId);
  } else if (method == QLatin1String("EventGroup") && arguments.size() == 1) {
    const DBusMenuEvents events = qdbus_cast<DBusMenuEvents>(arguments.at(0));
    QList<int> unknown;
    for (const DBusMenuEvent& each : events) {
      // Collected first, because the reply must leave before any command runs.
      if (item(each.id) == nullptr) unknown.append(each.id);
    }
    reply(message, {QVariant::fromValue(unknown)});
    // Each id is looked up again here, so if a command replaces the menu, later events are matched
    // against the new one.
    for (const DBusMenuEvent& each : events) event(each.id, each.eventId);
  } else if (method == QLatin1String("AboutToShow") && arguments.size() == 1) {
    // No update is ever needed before showing, since setMenu has already announced any new layout.
    reply(message, {false});
  } else if (method == QLatin1String("AboutToShowGroup") && arguments.size() == 1) {
    QList<int> unknown;
    for (int id : intList(arguments.at(0))) {
      if (!hasItem(id)) unknown.append(id);
    }
    reply(message, {QVariant::fromValue(QList<int>()), QVariant::fromValue(unknown)});
  } else {
    return false;
  }
  return true;
}

}  // namespace ui::qt
