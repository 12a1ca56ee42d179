/*
 * Publishes the tray icon on the bus and turns the host's calls into tray events. show() exports
 * the item and its menu, requests a bus name and registers it with the watcher; hide() undoes
 * this. Hosts then read the icon and texts through property() and send clicks to handleCall().
 * Clicks and menu commands pass through later(), which queues them on the back end, while a
 * tooltip read notifies the owner directly. The setters store the new value and signal the change,
 * from which a host knows to read again.
 */
#include "sni_item.h"

#include <unistd.h>

#include <QDBusPendingCall>

#include "dbus_types.h"

namespace ui::qt {
namespace {

const QString c_interface = QStringLiteral("org.kde.StatusNotifierItem");
const QString c_watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

const QString c_introspection = QStringLiteral(
    "<interface name=\"org.kde.StatusNotifierItem\">"
    "<property name=\"Category\" type=\"s\" access=\"read\"/>"
    "<property name=\"Id\" type=\"s\" access=\"read\"/>"
    "<property name=\"Title\" type=\"s\" access=\"read\"/>"
    "<property name=\"Status\" type=\"s\" access=\"read\"/>"
    "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
    "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
    "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
    "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
    "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
    "<property name=\"Menu\" type=\"o\" access=\"read\"/>"
    "<method name=\"Activate\"><arg type=\"i\" name=\"x\" direction=\"in\"/>"
    "<arg type=\"i\" name=\"y\" direction=\"in\"/></method>"
    "<method name=\"SecondaryActivate\"><arg type=\"i\" name=\"x\" direction=\"in\"/>"
    "<arg type=\"i\" name=\"y\" direction=\"in\"/></method>"
    "<method name=\"ContextMenu\"><arg type=\"i\" name=\"x\" direction=\"in\"/>"
    "<arg type=\"i\" name=\"y\" direction=\"in\"/></method>"
    "<method name=\"Scroll\"><arg type=\"i\" name=\"delta\" direction=\"in\"/>"
    "<arg type=\"s\" name=\"orientation\" direction=\"in\"/></method>"
    "<signal name=\"NewIcon\"/><signal name=\"NewToolTip\"/><signal name=\"NewStatus\">"
    "<arg type=\"s\" name=\"status\"/></signal><signal name=\"NewTitle\"/>"
    "</interface>");

constexpr int c_iconSizes[] = {16, 22, 24, 32, 48};
// RequestName's flag and answer (the D-Bus specification's numbers).
constexpr uint c_doNotQueue = 4;

// The counter keeps the names of several items in one process apart: process 4242 gets
// "org.kde.StatusNotifierItem-4242-1", then "-4242-2".
QString nextServiceName() {
  static int count = 0;
  return QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(::getpid()).arg(++count);
}

QDBusMessage busCall(const QString& method) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                        QStringLiteral("/org/freedesktop/DBus"),
                                        QStringLiteral("org.freedesktop.DBus"), method);
}

}  // namespace

SniItem::SniItem(Backend& backend, TrayEvents& events, int iconId, QDBusConnection bus)
    : DBusObject(bus, QStringLiteral("/StatusNotifierItem"), c_interface, c_introspection,
                 {QStringLiteral("Category"), QStringLiteral("Id"), QStringLiteral("Title"),
                  QStringLiteral("Status"), QStringLiteral("WindowId"), QStringLiteral("IconName"),
                  QStringLiteral("IconPixmap"), QStringLiteral("ToolTip"), QStringLiteral("ItemIsMenu"),
                  QStringLiteral("Menu")}),
      m_backend(backend),
      m_events(events),
      m_iconId(iconId),
      m_serviceName(nextServiceName()),
      m_menu(bus, [this](int command) { later([this, command] { m_events.trayMenuCommand(command); }); }) {
  registerDBusTypes();
}

// Run while m_menu and the base object are still whole, as hide() withdraws both from the bus. It
// does nothing if the item is not shown.
SniItem::~SniItem() { hide(); }

void SniItem::setIcon(const QIcon& icon) {
  m_icon = icon;
  // The signal carries no picture: a host that wants it reads IconPixmap again.
  emitSignal(QStringLiteral("NewIcon"), {});
}

void SniItem::setToolTip(const QString& text) {
  // Stored even when the gate holds the signal back, so a host that reads ToolTip on its own still
  // gets the newest text.
  m_toolTip = text;
  if (m_toolTipGate.admit(text, ToolTipSignalGate::Clock::now()))
    emitSignal(QStringLiteral("NewToolTip"), {});
}

void SniItem::show() {
  if (m_shown) return;
  // Both objects are exported before the name is requested and announced, so a host that reacts at
  // once finds them there.
  exportObject();
  m_menu.exportObject();
  // Must be set before registerWithWatcher(), which does nothing for an item that is not shown.
  m_shown = true;
  QDBusMessage request = busCall(QStringLiteral("RequestName"));
  request << m_serviceName << c_doNotQueue;
  bus().asyncCall(request);
  // The bus handles one connection's messages in order: the name is ours when the watcher looks.
  registerWithWatcher();
}

void SniItem::registerWithWatcher() {
  // A hidden item has given up its name, so there would be nothing behind the registration.
  if (!m_shown) return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(c_watcherService, QStringLiteral("/StatusNotifierWatcher"),
                                     c_watcherService, QStringLiteral("RegisterStatusNotifierItem"));
  call << m_serviceName;
  // The answer is not looked at: if no watcher is running, the item stays exported and waits for
  // another call of this method.
  bus().asyncCall(call);
}

void SniItem::hide() {
  if (!m_shown) return;
  // The name goes first and the objects after it, the reverse of show(), so the release is already
  // on its way when the objects disappear.
  m_shown = false;
  QDBusMessage release = busCall(QStringLiteral("ReleaseName"));
  release << m_serviceName;
  bus().asyncCall(release);
  m_menu.unexportObject();
  unexportObject();
}

// Answers the host's property reads, from fixed values or from what the setters stored. A name not
// listed gives an invalid QVariant.
QVariant SniItem::property(const QString& name) {
  if (name == QLatin1String("Category")) return QStringLiteral("ApplicationStatus");
  if (name == QLatin1String("Id")) return QStringLiteral("quillrest");
  if (name == QLatin1String("Title")) return QStringLiteral("Quillrest");
  if (name == QLatin1String("Status")) return QStringLiteral("Active");
  if (name == QLatin1String("WindowId")) return 0;
  if (name == QLatin1String("IconName")) return QString();
  if (name == QLatin1String("ItemIsMenu")) return false;
  if (name == QLatin1String("Menu")) return QVariant::fromValue(QDBusObjectPath(m_menu.path()));
  if (name == QLatin1String("IconPixmap")) {
    SniPixmaps pixmaps;
    // QIcon does not enlarge: an icon whose biggest picture is 32 pixels wide gives 32 for the
    // request of 48, and the width check drops that duplicate. An icon without pictures gives an
    // empty list.
    for (int size : c_iconSizes) {
      const QImage image = m_icon.pixmap(size, size).toImage();
      // QIcon scales the nearest size it has; only the sizes it really has are sent.
      if (image.width() == size) pixmaps.append(sniPixmap(image));
    }
    return QVariant::fromValue(pixmaps);
  }
  if (name == QLatin1String("ToolTip")) {
    // As the XEmbed icon's tooltip request: the owner refreshes the text
    // now; the host does not say where the pointer is.
    m_events.trayNotify(m_iconId, TrayEvent::MouseMove, Point{});
    // m_toolTip is read after the notification, because the owner may have called setToolTip()
    // during it; building the value earlier would send the old text.
    return QVariant::fromValue(SniToolTip{QString(), {}, QStringLiteral("Quillrest"), m_toolTip});
  }
  return {};
}

// Returns true for the methods it has answered and false for others, which get no reply here.
bool SniItem::handleCall(const QDBusMessage& message) {
  const QString method = message.member();
  const QVariantList arguments = message.arguments();
  // Missing arguments count as 0. For Scroll these are not coordinates, but that branch does not
  // use them.
  const Point at{arguments.value(0).toInt(), arguments.value(1).toInt()};
  TrayEvent event = TrayEvent::MouseMove;
  if (method == QLatin1String("Activate")) {
    event = TrayEvent::LeftButtonDown;
  } else if (method == QLatin1String("ContextMenu")) {
    event = TrayEvent::RightButtonDown;
  } else if (method == QLatin1String("SecondaryActivate") || method == QLatin1String("Scroll")) {
    // The program has no use for a middle click or the wheel.
    reply(message);
    return true;
  } else {
    return false;
  }
  reply(message);
  // The host waits for no menu or window: they open after its reply.
  later([this, event, at] { m_events.trayNotify(m_iconId, event, at); });
  return true;
}

// The queued task holds only a weak_ptr to m_lifetime, so it does not keep the item alive. Once
// the item is destroyed the pointer has expired and the task is skipped, which matters because the
// tasks capture `this`.
void SniItem::later(std::function<void()> task) {
  m_backend.post([alive = std::weak_ptr<int>(m_lifetime), task = std::move(task)] {
    if (!alive.expired()) task();
  });
}

}  // namespace ui::qt
