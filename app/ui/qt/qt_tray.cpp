/*
 * Keeps one tray icon on whichever kind of host is present and passes its mouse events to the
 * owner. The host watch drives the switch: its callback hides one icon and shows the other. Icon,
 * tooltip and the added flag are stored here, so an icon added earlier can be shown again on a
 * host that appears later.
 */
#include "qt_tray.h"

#include <QEvent>

#include "desktop_notification.h"
#include "qt_backend.h"
#include "qt_text.h"

namespace ui::qt {

QtTrayIcon::QtTrayIcon(QtBackend& backend, TrayEvents& events, int id, QDBusConnection bus)
    : m_backend(backend),
      m_events(events),
      m_id(id),
      m_sni(backend, events, id, bus),
      m_sniHosts(bus, [this](bool present) { followStatusNotifierHosts(present); }) {
  m_backend.addTray(this);
  // Started only here because the callback uses m_xembed and m_added, which are declared after
  // m_sniHosts and so are constructed later.
  m_sniHosts.start();
}

QtTrayIcon::~QtTrayIcon() { m_backend.removeTray(this); }

void QtTrayIcon::hostCreated() {
  // The StatusNotifierItem host keeps the icon; an XEmbed tray behind it changes nothing.
  if (!onStatusNotifierHost()) m_events.trayHostCreated();
}

void QtTrayIcon::followStatusNotifierHosts(bool present) {
  if (!present) {
    m_sni.hide();
    if (m_added) showOnXEmbed();
    return;
  }
  // Destroyed, not just hidden: showBalloon chooses its path by whether this object exists.
  m_xembed.reset();
  if (m_added && m_sni.isShown()) {
    // A new watcher took over.
    m_sni.registerWithWatcher();
  } else if (m_added) {
    m_sni.show();
  }
  // Sent whether or not the icon is added, and after an added one has been handed to the new host.
  m_events.trayHostCreated();
}

void QtTrayIcon::showOnXEmbed() {
  // Made once and then reused: remove() only hides it, so icon and tooltip are set afresh on each
  // showing below.
  if (m_xembed == nullptr) {
    m_xembed = std::make_unique<QSystemTrayIcon>();
    m_xembed->installEventFilter(this);
    QObject::connect(m_xembed.get(), &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       // The activated signal carries no position, so the cursor's is taken.
                       const Point at = m_backend.cursorPos();
                       switch (reason) {
                         case QSystemTrayIcon::Trigger:
                           m_events.trayNotify(m_id, TrayEvent::LeftButtonDown, at);
                           break;
                         case QSystemTrayIcon::Context:
                           m_events.trayNotify(m_id, TrayEvent::RightButtonDown, at);
                           break;
                         case QSystemTrayIcon::DoubleClick:
                           m_events.trayNotify(m_id, TrayEvent::LeftButtonDoubleClick, at);
                           break;
                         default:
                           break;
                       }
                     });
  }
  m_xembed->setIcon(m_icon);
  m_xembed->setToolTip(m_tooltip);
  // Shown from Qt's side even while no tray host runs: the icon appears when one starts.
  m_xembed->show();
}

bool QtTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  // The XEmbed icon forwards the tooltip request to the QSystemTrayIcon object.
  if (watched == m_xembed.get() && event->type() == QEvent::ToolTip)
    m_events.trayNotify(m_id, TrayEvent::MouseMove, m_backend.cursorPos());
  // False lets the event go on, so the tooltip still appears after the owner was told.
  return false;
}

bool QtTrayIcon::add(const Icon& icon, const kpl::String& tooltip) {
  // Recorded even when nothing can be shown yet; followStatusNotifierHosts shows the icon once the
  // answer arrives.
  m_added = true;
  m_icon = m_backend.icon(icon);
  m_tooltip = toQString(tooltip);
  m_sni.setIcon(m_icon);
  m_sni.setToolTip(m_tooltip);
  if (onStatusNotifierHost()) {
    m_sni.show();
  } else if (m_sniHosts.hostPresent().has_value()) {
    // An empty hostPresent() means no answer yet, false means no host. Only false leads here,
    // since creating a QSystemTrayIcon too early could fix the wrong kind.
    showOnXEmbed();
  }
  // Until the watcher answers, the icon waits for it.
  return true;
}

bool QtTrayIcon::setTooltip(const kpl::String& tooltip) {
  m_tooltip = toQString(tooltip);
  m_sni.setToolTip(m_tooltip);
  if (m_xembed != nullptr) m_xembed->setToolTip(m_tooltip);
  return true;
}

bool QtTrayIcon::showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) {
  if (m_xembed != nullptr) {
    // Only this path passes on the timeout.
    m_xembed->showMessage(toQString(title), toQString(text), m_icon, static_cast<int>(timeoutMs));
  } else {
    sendDesktopNotification(toQString(title), toQString(text), m_icon);
  }
  return true;
}

bool QtTrayIcon::remove() {
  // Without this, the next host change would bring the removed icon back.
  m_added = false;
  m_sni.hide();
  if (m_xembed != nullptr) m_xembed->hide();
  return true;
}

bool QtTrayIcon::isHostPresent() const {
  const std::optional<bool> sniHost = m_sniHosts.hostPresent();
  // No answer yet counts as no host, and Qt is not asked.
  if (!sniHost.has_value()) return false;
  // Asked only while no StatusNotifierItem host is registered (see above).
  return *sniHost || QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace ui::qt
