#include "qt_tray.h"

#include <QEvent>

#include "qt_backend.h"
#include "qt_text.h"

namespace ui::qt {

QtTrayIcon::QtTrayIcon(QtBackend& backend, TrayEvents& events, int id)
    : m_backend(backend), m_events(events), m_id(id) {
  m_icon.installEventFilter(this);
  QObject::connect(&m_icon, &QSystemTrayIcon::activated, this,
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     switch (reason) {
                       case QSystemTrayIcon::Trigger:
                         m_events.trayNotify(m_id, TrayEvent::LeftButtonDown);
                         break;
                       case QSystemTrayIcon::Context:
                         m_events.trayNotify(m_id, TrayEvent::RightButtonDown);
                         break;
                       case QSystemTrayIcon::DoubleClick:
                         m_events.trayNotify(m_id, TrayEvent::LeftButtonDoubleClick);
                         break;
                       default:
                         break;
                     }
                   });
  m_backend.addTray(this);
}

QtTrayIcon::~QtTrayIcon() { m_backend.removeTray(this); }

bool QtTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  // The XEmbed icon forwards the tooltip request to the QSystemTrayIcon object.
  if (watched == &m_icon && event->type() == QEvent::ToolTip) m_events.trayNotify(m_id, TrayEvent::MouseMove);
  return false;
}

bool QtTrayIcon::add(const Icon& icon, const kpl::String& tooltip) {
  m_icon.setIcon(m_backend.icon(icon));
  m_icon.setToolTip(toQString(tooltip));
  m_icon.show();
  // Shown from Qt's side even while no tray host runs: the icon appears when one starts.
  return true;
}

bool QtTrayIcon::setTooltip(const kpl::String& tooltip) {
  m_icon.setToolTip(toQString(tooltip));
  return true;
}

bool QtTrayIcon::showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) {
  m_icon.showMessage(toQString(title), toQString(text), m_icon.icon(), static_cast<int>(timeoutMs));
  return true;
}

bool QtTrayIcon::remove() {
  m_icon.hide();
  return true;
}

// Qt looks for an XEmbed tray and for a StatusNotifierItem watcher on the session bus.
bool QtTrayIcon::isHostPresent() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

}  // namespace ui::qt
