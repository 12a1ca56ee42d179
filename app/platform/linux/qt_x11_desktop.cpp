/*
 * Handles X events on Qt's loop by two routes: a readable socket calls processEvents() directly,
 * while work already held in memory, which the socket notifier cannot signal, gets a queued call
 * just before the loop blocks. Display power goes to the first means present: the compositor's
 * outputs, then mutter, then the X server.
 */
#include "qt_x11_desktop.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QThread>
#include <cstdlib>

#include "gnome_session.h"
#include "output_power.h"
#include "session_report.h"

namespace platform::qt_x11 {

QtX11Desktop::QtX11Desktop(Display* display, wayland::OutputPower* outputPower)
    : X11Desktop(display),
      m_notifier(connectionFd(), QSocketNotifier::Read),
      m_outputPower(outputPower),
      m_xwayland(isWaylandSession()) {
  connect(&m_notifier, &QSocketNotifier::activated, this, [this] { processEvents(); });
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &QtX11Desktop::scheduleIfPending);
  }
  if (gnome::isGnomeWayland(std::getenv("XDG_CURRENT_DESKTOP"), std::getenv("WAYLAND_DISPLAY"))) {
    m_mutterGrabs = std::make_unique<gnome::MutterGrabSettings>();
    // Made only when the X server has no method of its own; otherwise m_mutterPower stays null and
    // setDisplayPower() falls through to X11Desktop.
    if (displayPowerMethod() == ui::x11::X11DisplayPower::Method::none) {
      m_mutterPower = std::make_unique<gnome::MutterDisplayPower>();
    }
  }
}

void QtX11Desktop::setDisplayPower(bool on) {
  if (m_outputPower != nullptr) {
    m_outputPower->setAll(on);
  } else if (m_mutterPower != nullptr) {
    m_mutterPower->setOn(on);
  } else {
    X11Desktop::setDisplayPower(on);
  }
}

bool QtX11Desktop::watchIdle(uintc thresholdMs, ui::IdleHandler handler) {
  // Only a real handler is refused; an empty one still reaches the base class.
  if (m_xwayland && handler) return false;
  return X11Desktop::watchIdle(thresholdMs, std::move(handler));
}

void QtX11Desktop::post(std::function<void()> task) {
  // Dropped with this object if it goes first.
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void QtX11Desktop::scheduleIfPending() {
  // One queued call at most: further wake-ups before it runs add nothing.
  if (m_scheduled || !hasPendingWork()) return;
  m_scheduled = true;
  QMetaObject::invokeMethod(this, &QtX11Desktop::processQueued, Qt::QueuedConnection);
}

void QtX11Desktop::processQueued() {
  // Cleared first, so that an event loop run by a handler inside processEvents() can schedule
  // again.
  m_scheduled = false;
  processEvents();
}

}  // namespace platform::qt_x11
