/*
 * Runs a window from creation to teardown on top of a toolkit peer. create and doModal make the
 * peer, call onInitDialog and then show the window or enter its modal loop; destroy releases the
 * peer and raises a generation counter. Calls from the program are forwarded to the peer and do
 * nothing, or return an empty value, while there is none. Events come in through the window...
 * methods, which hand them to the overridable on... handlers. Posted messages and hotkeys arrive
 * later, so they carry a weak reference and the generation they belong to, and are dropped when
 * either has gone stale.
 */
#include "ui/dialog.h"

#include "kpl/assert_kpl.h"
#include "kpl/log_kpl.h"
#include "ui/application.h"
#include "ui/data_exchange.h"
#include "ui/desktop_services.h"
#include "ui/painter.h"

namespace ui {

// m_self shares only a pointer to this object, not its ownership. When the dialog dies the weak
// copies held by queued callbacks expire, which is how they notice.
Dialog::Dialog(const DialogTemplate& templ) : m_template(templ), m_self(std::make_shared<Dialog*>(this)) {}

Dialog::~Dialog() {
  // The peer goes quietly: a derived object is already gone, so no handler may run.
  if (DesktopServices* services = currentDesktopServices()) {
    for (int id : m_hotkeys) services->unregisterHotkey(id);
  }
  m_peer.reset();
  // The application must not keep a pointer to a dead window. Unlike destroy, this path does not
  // quit the application.
  if (Application* app = Application::instance(); app != c_null && app->mainWindow() == this) {
    app->setMainWindow(c_null);
  }
}

// One peer at a time: the call fails while a window exists. The modal result starts as Cancel, so
// a modal dialog that is destroyed inside onInitDialog reports Cancel.
bool Dialog::createPeer(Dialog* owner, bool modal) {
  Backend* backend = currentBackend();
  if (!KPL_ASSERT(backend != c_null) || m_peer != c_null) return false;
  m_owner = owner;
  m_modal = modal;
  m_modalEnded = false;
  m_modalResult = c_idCancel;
  m_peer = backend->createWindow(*this, m_template, owner != c_null ? owner->peer() : c_null);
  if (m_peer == c_null) kpl::logError("the toolkit could not make the window of template %d", m_template.id);
  return m_peer != c_null;
}

bool Dialog::create(Dialog* owner) {
  if (!createPeer(owner, false)) return false;
  // onInitDialog may destroy the window and even create a new one. The peer check alone would miss
  // the second case; the generation tells the two windows apart.
  const std::uint64_t generation = m_generation;
  onInitDialog();
  if (m_peer != c_null && m_generation == generation && (m_template.style & c_styleVisible) != 0) {
    m_peer->show(ShowMode::Show);
  }
  return true;
}

// Returns -1 if no window could be made, otherwise the modal result. An endDialog call made inside
// onInitDialog sets m_modalEnded, so the loop is never entered and that result is returned at
// once.
int Dialog::doModal(Dialog* owner) {
  if (!createPeer(owner, true)) return -1;
  const std::uint64_t generation = m_generation;
  onInitDialog();
  if (m_peer != c_null && m_generation == generation && !m_modalEnded) {
    m_inModalLoop = true;
    m_modalResult = m_peer->runModal();
    m_inModalLoop = false;
  }
  // Copied before destroy, whose handlers may run code that changes the members.
  const int result = m_modalResult;
  // If a handler has already destroyed the window, the generation differs and there is nothing
  // left to tear down here.
  if (m_generation == generation) destroy();
  return result;
}

// Returns false without a window or when called again from its own handlers. The order matters:
// hotkeys are dropped and onDestroy runs while the peer still exists, and onPostDestroy runs when
// it is gone.
bool Dialog::destroy() {
  if (m_peer == c_null || m_destroying) return false;
  m_destroying = true;
  if (m_inModalLoop) m_peer->endModal(m_modalResult);
  dropHotkeys();
  onDestroy();
  m_peer.reset();
  // From here on, callbacks made for the old window are ignored, even if the dialog is created
  // again.
  ++m_generation;
  m_destroying = false;
  // Destroying the main window ends the application, with exit code 0.
  if (Application* app = Application::instance(); app != c_null && app->mainWindow() == this) {
    app->setMainWindow(c_null);
    app->quit(0);
  }
  onPostDestroy();
  return true;
}

// A modeless window is only hidden and keeps its peer, so show can bring it back. For a modal one
// the result is recorded first; before the loop has started that is all that happens, and doModal
// picks it up.
void Dialog::endDialog(int result) {
  if (m_peer == c_null) return;
  if (!m_modal) {
    m_peer->show(ShowMode::Hide);
    return;
  }
  m_modalResult = result;
  m_modalEnded = true;
  if (m_inModalLoop) m_peer->endModal(result);
}

void Dialog::show(ShowMode mode) {
  if (m_peer != c_null) m_peer->show(mode);
}

bool Dialog::isVisible() const { return m_peer != c_null && m_peer->isVisible(); }

void Dialog::setPos(ZOrder z, int x, int y, int cx, int cy, uintc flags) {
  // The peer takes edges, not a size: x 10, y 20, cx 300, cy 200 become the rectangle 10, 20, 310,
  // 220.
  if (m_peer != c_null) m_peer->setPos(z, Rect{x, y, x + cx, y + cy}, flags);
}

Rect Dialog::windowRect() const { return m_peer != c_null ? m_peer->windowRect() : Rect{}; }

Rect Dialog::clientRect() const { return m_peer != c_null ? m_peer->clientRect() : Rect{}; }

bool Dialog::setTimer(int id, uintc periodMs) {
  if (m_peer == c_null) return false;
  m_peer->setTimer(id, periodMs);
  return true;
}

void Dialog::killTimer(int id) {
  if (m_peer != c_null) m_peer->killTimer(id);
}

void Dialog::invalidate(bool erase) {
  if (m_peer != c_null) m_peer->invalidate(erase);
}

void Dialog::updateWindow() {
  if (m_peer != c_null) m_peer->update();
}

bool Dialog::setItemText(int id, const kpl::String& text) {
  return m_peer != c_null && m_peer->setItemText(id, text);
}

kpl::String Dialog::itemText(int id) const { return m_peer != c_null ? m_peer->itemText(id) : kpl::String(); }

bool Dialog::setItemNumber(int id, uintc value) { return setItemText(id, kpl::numToStr(value)); }

bool Dialog::isChecked(int id) const { return m_peer != c_null && m_peer->isChecked(id); }

void Dialog::setChecked(int id, bool checked) {
  if (m_peer != c_null) m_peer->setChecked(id, checked);
}

void Dialog::setFocusItem(int id) {
  if (m_peer != c_null) m_peer->setFocusItem(id);
}

void Dialog::setTitle(const kpl::String& title) {
  if (m_peer != c_null) m_peer->setTitle(title);
}

kpl::String Dialog::title() const { return m_peer != c_null ? m_peer->title() : kpl::String(); }

void Dialog::setIcon(const Icon& icon) {
  if (m_peer != c_null) m_peer->setIcon(icon);
}

void Dialog::setForeground() {
  if (m_peer != c_null) m_peer->setForeground();
}

void Dialog::flash() {
  if (m_peer != c_null) m_peer->flash();
}

void Dialog::setTaskbarButton(bool appWindow) {
  if (m_peer != c_null) m_peer->setTaskbarButton(appWindow);
}

bool Dialog::hasSystemMenu() const { return (m_template.style & c_styleSysMenu) != 0; }

void Dialog::appendSystemMenuItem(uintc id, const kpl::String& text) {
  if (m_peer != c_null && hasSystemMenu()) m_peer->appendSystemMenuItem(id, text);
}

// True means that the message was handed to the back end, not that it was handled. The task
// reaches the dialog only if the object is alive and still has the window it was posted to.
bool Dialog::postMessage(uintc message, std::uintptr_t wparam, std::intptr_t lparam) {
  Backend* backend = currentBackend();
  if (backend == c_null || m_peer == c_null) return false;
  std::weak_ptr<Dialog*> weak = m_self;
  const std::uint64_t generation = m_generation;
  backend->post([weak, generation, message, wparam, lparam] {
    const std::shared_ptr<Dialog*> self = weak.lock();
    if (self == c_null) return;
    Dialog* dialog = *self;
    if (dialog->m_peer != c_null && dialog->m_generation == generation) {
      dialog->dispatchPosted(message, wparam, lparam);
    }
  });
  return true;
}

void Dialog::dispatchPosted(uintc message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (message == c_msgClose) {
    windowClose();
  } else if (message == c_msgCommand) {
    // Only the low 16 bits are the command id: 0x10002 gives 2.
    windowCommand(static_cast<int>(wparam & 0xFFFF));
  } else if (message == c_msgSysCommand) {
    windowSysCommand(static_cast<uintc>(wparam));
  } else if (message >= c_msgApp) {
    onAppMessage(message, wparam, lparam);
  } else {
    kpl::logWarning("window of template %d: message 0x%x not understood", m_template.id, message);
  }
}

bool Dialog::registerHotkey(int id, uintc modifiers, char key) {
  if (m_peer == c_null) return false;
  // Registering an id again replaces its earlier key, which also keeps the ids in m_hotkeys
  // unique.
  unregisterHotkey(id);
  m_peer->setHotkeyKey(id, modifiers, key);
  m_hotkeys.push_back(id);
  DesktopServices* services = currentDesktopServices();
  // The id is recorded and the peer has its key by now, so a false result from here on concerns
  // only the desktop services; unregisterHotkey still clears the rest.
  if (services == c_null) return false;
  std::weak_ptr<Dialog*> weak = m_self;
  const std::uint64_t generation = m_generation;
  return services->registerHotkey(id, modifiers, key, [weak, generation](int pressed) {
    const std::shared_ptr<Dialog*> self = weak.lock();
    if (self != c_null && (*self)->m_peer != c_null && (*self)->m_generation == generation) {
      (*self)->windowHotkey(pressed);
    }
  });
}

void Dialog::unregisterHotkey(int id) {
  for (auto it = m_hotkeys.begin(); it != m_hotkeys.end(); ++it) {
    if (*it != id) continue;
    // The erase invalidates the iterator, so the loop must not go on; since ids are unique, there
    // is no second entry to find.
    m_hotkeys.erase(it);
    if (m_peer != c_null) m_peer->clearHotkeyKey(id);
    if (DesktopServices* services = currentDesktopServices()) services->unregisterHotkey(id);
    return;
  }
}

void Dialog::dropHotkeys() {
  while (!m_hotkeys.empty()) unregisterHotkey(m_hotkeys.back());
}

void Dialog::trackPopupMenu(const MenuTemplate& menu, Point at) {
  Backend* backend = currentBackend();
  if (backend == c_null || m_peer == c_null) return;
  const int chosen = backend->trackPopupMenu(menu, at, *m_peer);
  // 0 means that nothing was chosen. A choice is posted, so it takes the same way through
  // windowCommand as other posted commands.
  if (chosen != 0) postMessage(c_msgCommand, static_cast<std::uintptr_t>(chosen));
}

bool Dialog::updateData(bool saveAndValidate) {
  DataExchange exchange(*this, saveAndValidate);
  doDataExchange(exchange);
  return !exchange.failed();
}

bool Dialog::onInitDialog() {
  updateData(false);
  return true;
}

// The dialog stays open when the exchange fails, so the input can be corrected.
void Dialog::onOK() {
  if (updateData(true)) endDialog(c_idOk);
}

void Dialog::onCancel() { endDialog(c_idCancel); }

// Closing becomes a posted Cancel command, so an override of onCancel also covers the close
// button.
void Dialog::onClose() { postMessage(c_msgCommand, c_idCancel); }

void Dialog::onCommand(int) {}

void Dialog::onSysCommand(uintc id) {
  // Windows uses the low four bits of a system command itself, so they are masked before
  // comparing: 0xF063 becomes 0xF060.
  const uintc command = id & 0xFFF0;
  if (command == c_scMinimize) {
    show(ShowMode::Minimize);
  } else if (command == c_scClose) {
    windowClose();
  }
}

void Dialog::onTimer(int) {}

bool Dialog::onEraseBackground(Painter&) { return false; }

void Dialog::onPaint(Painter&) {}

void Dialog::onHotkey(int) {}

void Dialog::onDestroy() {}

void Dialog::onPostDestroy() {}

void Dialog::onAppMessage(uintc, std::uintptr_t, std::intptr_t) {}

void Dialog::onTrayNotify(int, TrayEvent, Point) {}

void Dialog::onTrayHostCreated() {}

void Dialog::doDataExchange(DataExchange&) {}

// OK and Cancel have handlers of their own and do not reach onCommand.
void Dialog::windowCommand(int id) {
  if (id == c_idOk) {
    onOK();
  } else if (id == c_idCancel) {
    onCancel();
  } else {
    onCommand(id);
  }
}

void Dialog::windowClose() { onClose(); }

void Dialog::windowSysCommand(uintc id) { onSysCommand(id); }

void Dialog::windowTimer(int id) { onTimer(id); }

bool Dialog::windowEraseBackground(Painter& painter) { return onEraseBackground(painter); }

void Dialog::windowPaint(Painter& painter) { onPaint(painter); }

void Dialog::windowHotkey(int id) { onHotkey(id); }

Point cursorPos() {
  Backend* backend = currentBackend();
  return backend != c_null ? backend->cursorPos() : Point{};
}

}  // namespace ui
