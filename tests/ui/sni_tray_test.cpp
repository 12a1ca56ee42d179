/*
 * Checks the tray icon over a real session bus by acting as the programs it talks to: watcher,
 * host and notification daemon. Both ends live in one process and one thread on two bus
 * connections, so a blocking call from one to the other would get no answer; calls go out
 * asynchronously and waitFor runs the event loop meanwhile. The fake services record the calls
 * they get, ShownIcon puts up the program's icon, and call and property read its item and menu
 * back. Tests start their watcher before the icon, except the one that follows a watcher's coming
 * and going.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>

#include "dbus_object.h"
#include "dbus_types.h"
#include "qt_backend.h"
#include "qt_text.h"
#include "qt_tray.h"
#include "resources/main_window_resources.h"
#include "tray_recorder.h"
#include "ui/dialog.h"

namespace {

using uitest::TrayRecorder;

// Serves as both the bus name and the interface of the fake watcher. The two names below are used
// as interfaces only; the service name of the item comes from ShownIcon::service().
const QString c_watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString c_item = QStringLiteral("org.kde.StatusNotifierItem");
const QString c_menu = QStringLiteral("com.canonical.dbusmenu");

// Needs a QtBackend to be current: for any other backend the cast gives null, and it is
// dereferenced unchecked.
ui::qt::QtBackend& backend() { return *dynamic_cast<ui::qt::QtBackend*>(ui::currentBackend()); }

// The other parties' connection to the bus, apart from the program's.
QDBusConnection otherSide() {
  // Opened on first use and then shared. Its own connection name gives it a bus address different
  // from sessionBus(), so messages between the two really cross the bus.
  static const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other-side");
  return bus;
}

// Keeps processing events while it polls, which is what lets the icon and the fakes answer each
// other. Gives false after 5 seconds, so callers wrap it in an ASSERT or EXPECT.
bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

// A service on the other side's connection, with the methods a test wants to hear.
class FakeService : public ui::qt::DBusObject {
 public:
  // The object is exported before the name is claimed: whoever reacts to the name appearing finds
  // the object already there.
  FakeService(const QString& service, const QString& path, const QString& interface, QStringList properties)
      : DBusObject(otherSide(), path, interface, QStringLiteral("<interface name=\"%1\"/>").arg(interface),
                   std::move(properties)),
        m_service(service) {
    exportObject();
    EXPECT_TRUE(bus().registerService(service));
  }
  // Giving the name back is how a test makes a service vanish: ending the fake's scope is enough.
  ~FakeService() override { bus().unregisterService(m_service); }

  // In order of arrival and not cleared between steps, so a later check has to count what earlier
  // steps left here.
  std::vector<QDBusMessage> calls;

 protected:
  QVariant property(const QString&) override { return {}; }
  // Records first and replies second, so a caller that has its reply can rely on the call being in
  // the list. Every method counts as handled, whatever its name.
  bool handleCall(const QDBusMessage& message) override {
    calls.push_back(message);
    reply(message, answer(message));
    return true;
  }
  // An empty reply by default, enough for a caller that only needs to know the call arrived.
  // Override it where the method returns a value.
  virtual QVariantList answer(const QDBusMessage&) { return {}; }

 private:
  QString m_service;
};

// A StatusNotifierWatcher, with or without a tray host registered.
class FakeWatcher : public FakeService {
 public:
  explicit FakeWatcher(bool hostRegistered)
      : FakeService(c_watcher, QStringLiteral("/StatusNotifierWatcher"), c_watcher,
                    {QStringLiteral("IsStatusNotifierHostRegistered")}),
        m_hostRegistered(hostRegistered) {}

  // The flag changes before the signal goes out, so a listener that reads the property again on
  // hearing it gets true.
  void registerHost() {
    m_hostRegistered = true;
    emitSignal(QStringLiteral("StatusNotifierHostRegistered"), {});
  }
  // The services that registered an item, in order.
  QStringList items() const {
    // Repeated registrations are kept, so comparing with a list of one also proves that the item
    // registered only once.
    QStringList result;
    for (const QDBusMessage& call : calls) {
      if (call.member() == QLatin1String("RegisterStatusNotifierItem"))
        result << call.arguments().value(0).toString();
    }
    return result;
  }

 protected:
  QVariant property(const QString& name) override {
    return name == QLatin1String("IsStatusNotifierHostRegistered") ? QVariant(m_hostRegistered) : QVariant();
  }

 private:
  bool m_hostRegistered;
};

class FakeNotifications : public FakeService {
 public:
  FakeNotifications()
      : FakeService(QStringLiteral("org.freedesktop.Notifications"),
                    QStringLiteral("/org/freedesktop/Notifications"),
                    QStringLiteral("org.freedesktop.Notifications"), {}) {}

 protected:
  // Notify returns an unsigned notification id, hence 1u: a plain 1 would travel as a signed
  // integer.
  QVariantList answer(const QDBusMessage&) override { return {1u}; }
};

// A call from the other side, answered (or failed) within the time limit.
QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  // Asynchronous because the callee usually runs on this very thread: a blocking call would stop
  // the event loop that has to produce the answer.
  QDBusPendingCall pending = otherSide().asyncCall(message);
  EXPECT_TRUE(waitFor([&] { return pending.isFinished(); })) << method.toStdString();
  return pending.reply();
}

QVariant property(const QString& service, const QString& path, const QString& interface,
                  const QString& name) {
  // Get wraps the value in a D-Bus variant, so it is unpacked twice: from the argument, then from
  // the variant. After an error reply the result is an invalid QVariant.
  const QDBusMessage reply = call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                  QStringLiteral("Get"), {interface, name});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
      << name.toStdString() << reply.errorMessage().toStdString();
  return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
}

// The program's tray icon, shown on the host of the test's watcher (if it runs).
struct ShownIcon {
  explicit ShownIcon(const kpl::String& tooltip = u"已工作:5 seconds")
      : peer(backend().createTrayIcon(owner, TrayRecorder::c_trayId)),
        tray(dynamic_cast<ui::qt::QtTrayIcon&>(*peer)) {
    peer->setMenu(resources::trayMenu());
    peer->add(ui::Icon{resources::c_idAppIcon}, tooltip);
  }
  QString service() const { return tray.statusNotifierItem().serviceName(); }
  QVariant itemProperty(const QString& name) const {
    return property(service(), QStringLiteral("/StatusNotifierItem"), c_item, name);
  }

  // The order of these three matters: the peer is created with the owner, and tray refers to the
  // object peer holds. Destruction runs backwards, so the peer is gone before its owner.
  TrayRecorder owner;
  std::unique_ptr<ui::TrayIconPeer> peer;
  ui::qt::QtTrayIcon& tray;
};

TEST(SniTray, TheItemRegistersWithTheWatcherAndShowsTheProgramsIconAndTooltip) {
  ui::qt::registerDBusTypes();
  FakeWatcher watcher(true);
  ShownIcon icon;
  ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); }));
  EXPECT_EQ(watcher.items(), QStringList{icon.service()});
  // Asks the bus daemon who holds the name and compares that with the program's own connection.
  EXPECT_EQ(otherSide().interface()->serviceOwner(icon.service()).value(),
            QDBusConnection::sessionBus().baseService())
      << "the name is the program's by then";
  EXPECT_EQ(icon.tray.xembedIcon(), nullptr) << "never both icons";
  EXPECT_TRUE(icon.peer->isHostPresent());

  const struct {
    const char* name;
    QVariant value;
  } plain[] = {
      {"Category", QStringLiteral("ApplicationStatus")},
      {"Id", QStringLiteral("quillrest")},
      {"Title", QStringLiteral("Quillrest")},
      {"Status", QStringLiteral("Active")},
      {"WindowId", 0},
      {"IconName", QString()},
      {"ItemIsMenu", false},
  };
  for (const auto& expected : plain)
    EXPECT_EQ(icon.itemProperty(expected.name), expected.value) << expected.name;
  EXPECT_EQ(qvariant_cast<QDBusObjectPath>(icon.itemProperty(QStringLiteral("Menu"))).path(),
            QStringLiteral("/MenuBar"));

  const auto pixmaps = qdbus_cast<ui::qt::SniPixmaps>(icon.itemProperty(QStringLiteral("IconPixmap")));
  std::vector<int> sizes;
  for (const ui::qt::SniPixmap& pixmap : pixmaps) {
    sizes.push_back(pixmap.width);
    EXPECT_EQ(pixmap.height, pixmap.width);
    // An ASSERT, since the bytes at the centre are read by index below. Four bytes a pixel: a 16
    // by 16 picture must have 1024.
    ASSERT_EQ(pixmap.argb.size(), pixmap.width * pixmap.height * 4);
    // Network byte order: alpha first.
    const QImage image = backend()
                             .icon(ui::Icon{resources::c_idAppIcon})
                             .pixmap(pixmap.width)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // Byte offset of the middle pixel: full rows above it plus half a row, times four. For width
    // 16 that is (8 * 16 + 8) * 4 = 544.
    const int centre = (pixmap.height / 2 * pixmap.width + pixmap.width / 2) * 4;
    const QRgb expected = image.pixel(pixmap.width / 2, pixmap.height / 2);
    // Read as unsigned: with a signed char an alpha of 255 would come out as -1 and not match
    // qAlpha.
    const auto* bytes = reinterpret_cast<const uchar*>(pixmap.argb.constData()) + centre;
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::vector<int>{qAlpha(expected), qRed(expected), qGreen(expected), qBlue(expected)}))
        << pixmap.width;
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48}));

  // Read when the pointer rests on the icon: the owner refreshes it first.
  icon.owner.onEvent = [&](ui::TrayEvent event, ui::Point) {
    // The icon was shown with 5 seconds, so reading 6 below proves that the owner was asked before
    // the answer was put together, not after.
    if (event == ui::TrayEvent::MouseMove) icon.peer->setTooltip(u"已工作:6 seconds");
  };
  const auto tooltip = qdbus_cast<ui::qt::SniToolTip>(icon.itemProperty(QStringLiteral("ToolTip")));
  EXPECT_EQ(tooltip.text, QStringLiteral("已工作:6 seconds"));
  EXPECT_EQ(tooltip.title, QStringLiteral("Quillrest"));
  // A single event although many properties were read above: only the tooltip asks the owner.
  EXPECT_EQ(icon.owner.events, std::vector<ui::TrayEvent>{ui::TrayEvent::MouseMove});
}

TEST(SniTray, TheMenuIsTheTemplatesAndAClickedItemReachesTheOwnerAsItsCommand) {
  FakeWatcher watcher(true);
  ShownIcon icon;
  ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); }));
  const auto menuCall = [&](const QString& method, const QVariantList& arguments) {
    return call(icon.service(), QStringLiteral("/MenuBar"), c_menu, method, arguments);
  };
  EXPECT_EQ(property(icon.service(), QStringLiteral("/MenuBar"), c_menu, QStringLiteral("Version")).toUInt(),
            3u);

  // Parent 0 is the root, depth -1 the whole tree, and an empty name list asks for all properties.
  // The reply holds a revision and then the layout, hence index 1.
  const QDBusMessage layoutReply = menuCall(QStringLiteral("GetLayout"), {0, -1, QStringList()});
  ASSERT_EQ(layoutReply.arguments().size(), 2) << layoutReply.errorMessage().toStdString();
  const auto root = qdbus_cast<ui::qt::DBusMenuLayout>(layoutReply.arguments().at(1));
  const std::vector<ui::MenuItemTemplate>& items = resources::trayMenu().items;
  // Stops the test on a mismatch, because the loop indexes the children by the template's count.
  ASSERT_EQ(root.children.size(), static_cast<qsizetype>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Children travel as variants, so each one needs its own cast to a layout.
    const auto item = qdbus_cast<ui::qt::DBusMenuLayout>(root.children.at(static_cast<qsizetype>(i)));
    EXPECT_EQ(item.id, items[i].id) << i;
    EXPECT_EQ(item.properties.value(QStringLiteral("label")).toString(),
              ui::qt::toQString(kpl::String(items[i].text)))
        << i;
  }

  // "退出" is Exit.
  ASSERT_EQ(ui::qt::toQString(kpl::String(items[1].text)), QStringLiteral("退出"));
  // The arguments are id, event type, data and timestamp. The data must go out as a variant, so
  // the QDBusVariant is itself wrapped in a QVariant; 0u keeps the timestamp unsigned.
  const QDBusMessage clicked =
      menuCall(QStringLiteral("Event"),
               {items[1].id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u});
  EXPECT_EQ(clicked.type(), QDBusMessage::ReplyMessage);
  // The reply does not promise that the command has already run, so the test waits for it.
  ASSERT_TRUE(waitFor([&] { return !icon.owner.commands.empty(); }));
  EXPECT_EQ(icon.owner.commands, std::vector<int>{resources::c_idExit});

  // A group of events: the unknown id is named, the known one is chosen.
  ui::qt::DBusMenuEvents events{{resources::c_idAbout, QStringLiteral("clicked"), QDBusVariant(QString()), 0},
                                {4242, QStringLiteral("clicked"), QDBusVariant(QString()), 0}};
  const QDBusMessage group = menuCall(QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
  EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments().value(0)), QList<int>{4242});
  // Two, because the Exit chosen above is still in the list.
  ASSERT_TRUE(waitFor([&] { return icon.owner.commands.size() == 2; }));
  EXPECT_EQ(icon.owner.commands.back(), resources::c_idAbout);
  // False tells the host that the layout it has is still current.
  EXPECT_EQ(menuCall(QStringLiteral("AboutToShow"), {0}).arguments().value(0), QVariant(false));
}

// Gives trackPopupMenu a dialog to run from; the test creates it but does not call show.
class PopupOwner : public ui::Dialog {
 public:
  PopupOwner() : Dialog(resources::mainWindowTemplate()) {}
};

TEST(SniTray, ContextMenuIsAnsweredAtOnceAndThePopupOpensWhereTheHostSays) {
  FakeWatcher watcher(true);
  ShownIcon icon;
  ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); }));
  PopupOwner dlg;
  ASSERT_TRUE(dlg.create());
  QDBusMessage contextMenu = QDBusMessage::createMethodCall(
      icon.service(), QStringLiteral("/StatusNotifierItem"), c_item, QStringLiteral("ContextMenu"));
  contextMenu << 300 << 200;
  // Not waited for here: whether this has finished while the menu is still open is what the test
  // measures.
  QDBusPendingCall pending = otherSide().asyncCall(contextMenu);
  bool openedAfterTheReply = false;
  QPoint popupAt;
  icon.owner.onEvent = [&](ui::TrayEvent event, ui::Point at) {
    if (event != ui::TrayEvent::RightButtonDown) return;
    QTimer poll;
    // trackPopupMenu holds up this handler until the menu closes, so the timer has to be running
    // beforehand. It looks every 10 ms for the popup, notes the state of the reply and the
    // position while it is open, then closes it, which lets the handler return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* popup = QApplication::activePopupWidget();
      if (popup == nullptr) return;
      openedAfterTheReply = pending.isFinished();
      popupAt = popup->pos();
      popup->close();
    });
    poll.start(10);
    dlg.trackPopupMenu(resources::trayMenu(), at);
  };
  // A null point, (0, 0), stands for "no popup seen yet", which works because the host asks for
  // (300, 200).
  ASSERT_TRUE(waitFor([&] { return !popupAt.isNull(); }));
  EXPECT_TRUE(openedAfterTheReply) << "the host does not wait for the menu to close";
  EXPECT_EQ(popupAt, QPoint(300, 200));
  EXPECT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage);
  dlg.destroy();
}

TEST(SniTray, TheIconFollowsTheWatcherAsItComesGoesAndRestarts) {
  ShownIcon icon;
  ASSERT_TRUE(waitFor([&] { return icon.tray.xembedIcon() != nullptr; })) << "no watcher: XEmbed";
  EXPECT_FALSE(icon.peer->isHostPresent()) << "offscreen there is no XEmbed tray either";
  {
    // The name is on the bus but the property says no host, so the icon must not move over yet.
    FakeWatcher watcher(false);
    // A fixed wait, as there is no event to wait for when the point is that nothing happens.
    QTest::qWait(200);
    EXPECT_NE(icon.tray.xembedIcon(), nullptr) << "a watcher without a host shows nothing";
    EXPECT_TRUE(watcher.items().isEmpty());
    watcher.registerHost();
    ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); }));
    EXPECT_EQ(icon.tray.xembedIcon(), nullptr);
    // Counts how often the owner heard of a host: once here, and a second time after the restart
    // below.
    EXPECT_EQ(icon.owner.hostsHeard, 1);
    EXPECT_TRUE(icon.peer->isHostPresent());
  }
  ASSERT_TRUE(waitFor([&] { return icon.tray.xembedIcon() != nullptr; })) << "the watcher gone: XEmbed again";
  EXPECT_TRUE(waitFor([&] { return !otherSide().interface()->isServiceRegistered(icon.service()).value(); }))
      << "hosts see the item go";

  // This watcher has its host from the start and sends no signal about it, so the property alone
  // has to tell the icon.
  FakeWatcher restarted(true);
  ASSERT_TRUE(waitFor([&] { return !restarted.items().isEmpty(); }));
  EXPECT_EQ(icon.tray.xembedIcon(), nullptr);
  EXPECT_EQ(icon.owner.hostsHeard, 2);
}

TEST(SniTray, NewToolTipIsSentWhenTheWordingChangesNotForEachSecond) {
  FakeWatcher watcher(true);
  ShownIcon icon(u"已工作:1 seconds");
  ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); }));
  // Without moc a D-Bus signal needs an existing slot: QAction::trigger counts it.
  QAction counter;
  int heard = 0;
  QObject::connect(&counter, &QAction::triggered, [&] { ++heard; });
  ASSERT_TRUE(otherSide().connect(icon.service(), QStringLiteral("/StatusNotifierItem"), c_item,
                                  QStringLiteral("NewToolTip"), &counter, SLOT(trigger())));
  // 39 texts that differ only in the number, including the step from one digit to two at 10.
  for (int second = 2; second <= 40; ++second)
    icon.peer->setTooltip(kpl::String(("已工作:" + std::to_string(second) + " seconds").c_str()));
  // A round trip: what the item sent before its answer has arrived.
  icon.itemProperty(QStringLiteral("Id"));
  EXPECT_EQ(heard, 0) << "figures only";
  icon.peer->setTooltip(u"休息中");
  EXPECT_TRUE(waitFor([&] { return heard == 1; }));
  // A second round trip, so that a duplicate signal sent right behind the first would be counted
  // too.
  icon.itemProperty(QStringLiteral("Id"));
  EXPECT_EQ(heard, 1);
}

TEST(SniTray, BalloonsAreNotificationsOfNormalUrgencyWithTheProgramsPicture) {
  FakeNotifications daemon;
  FakeWatcher watcher(true);
  ShownIcon icon;
  ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); }));
  icon.peer->showBalloon(u"Quillrest", u"一分钟后休息", 10000);
  ASSERT_TRUE(waitFor([&] { return !daemon.calls.empty(); }));
  // A reference into the recorded calls: it holds only while no events are processed, since
  // another call could move the vector's contents.
  const QDBusMessage& notify = daemon.calls.front();
  EXPECT_EQ(notify.member(), QStringLiteral("Notify"));
  const QVariantList arguments = notify.arguments();
  // Guards the indexing below: 2 is the icon name, 3 the summary, 4 the body and 6 the hints.
  ASSERT_EQ(arguments.size(), 8);
  EXPECT_EQ(arguments[2].toString(), QStringLiteral("quillrest"));
  EXPECT_EQ(arguments[3].toString(), QStringLiteral("Quillrest"));
  EXPECT_EQ(arguments[4].toString(), QStringLiteral("一分钟后休息"));
  const auto hints = qdbus_cast<QVariantMap>(arguments[6]);
  EXPECT_EQ(hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>()) << "a byte";
  // Urgency runs from 0 for low to 2 for critical, so 1 is normal.
  EXPECT_EQ(hints.value(QStringLiteral("urgency")).toInt(), 1);
  const auto image = qdbus_cast<ui::qt::NotificationImage>(hints.value(QStringLiteral("image-data")));
  EXPECT_EQ(image.width, 48);
  EXPECT_EQ(image.height, 48);
  EXPECT_EQ(image.channels, 4);
  EXPECT_TRUE(image.hasAlpha);
  // The stride may include padding, so the size is checked against it and not the width. Unpadded,
  // a row takes 48 * 4 = 192 bytes and the picture 9216.
  EXPECT_EQ(image.data.size(), image.rowStride * image.height);
}

}  // namespace
