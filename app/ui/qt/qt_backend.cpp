/*
 * Implements the framework's back end on Qt Widgets: it makes the window and tray peers, shows
 * message boxes and popup menus in nested event loops, takes desktop pictures and loads icons.
 * Work handed to post() is wrapped in an event for the dispatcher object, which runs it in its own
 * thread when a loop gets to it. The application object is the first member built, since the
 * others rely on it.
 */
#include "qt_backend.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDBusConnection>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "desktop_notification.h"
#include "qt_painter.h"
#include "qt_text.h"
#include "qt_tray.h"
#include "qt_window.h"
#include "termination_signals.h"

// The icons live in this static library; nothing else would pull them in.
static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace ui::qt {
namespace {

// One posted task of the framework, carried by the Qt event queue.
class TaskEvent : public QEvent {
 public:
  // The number is taken from Qt once and then reused. Each registerEventType() call returns a new
  // one, so without the static the dispatcher would not recognise posted events.
  static QEvent::Type type() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
  }
  explicit TaskEvent(std::function<void()> task) : QEvent(type()), m_task(std::move(task)) {}
  void run() { m_task(); }

 private:
  std::function<void()> m_task;
};

QMessageBox::StandardButton buttonFor(int id) {
  switch (id) {
    case c_idOk:
      return QMessageBox::Ok;
    case c_idCancel:
      return QMessageBox::Cancel;
    case c_idYes:
      return QMessageBox::Yes;
    case c_idNo:
      return QMessageBox::No;
    default:
      // An id without a button maps to NoButton, for which QMessageBox::button() returns null;
      // messageBox() then rejects the box.
      return QMessageBox::NoButton;
  }
}

int idFor(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok:
      return c_idOk;
    case QMessageBox::Yes:
      return c_idYes;
    case QMessageBox::No:
      return c_idNo;
    default:
      return c_idCancel;
  }
}

}  // namespace

class QtBackend::Dispatcher : public QObject {
 public:
  bool event(QEvent* event) override {
    // The registered type belongs to TaskEvent alone, which is what makes the cast below valid.
    // Everything else must reach QObject. Qt deletes the event after delivery, and the task's
    // captures go with it.
    if (event->type() != TaskEvent::type()) return QObject::event(event);
    static_cast<TaskEvent*>(event)->run();
    return true;
  }
};

// QApplication keeps the reference to argc and the argv pointer, so both must outlive this object.
QtBackend::QtBackend(int& argc, char** argv)
    : m_app(argc, argv), m_dispatcher(std::make_unique<Dispatcher>()) {
  // The program lives in the tray: hiding or closing its last window must not end it.
  QApplication::setQuitOnLastWindowClosed(false);
  // Called through a function at file level because Q_INIT_RESOURCE cannot be used inside a
  // namespace.
  initIconResources();
  // The handler is looked up when a signal arrives, so it may be set or changed at any time after
  // construction. Without one the event loop ends with code 0.
  m_terminationSignals = std::make_unique<TerminationSignals>([this] {
    if (!m_terminationHandler) {
      quit(0);
      return;
    }
    // A copy: the handler may replace itself.
    const std::function<void()> handler = m_terminationHandler;
    handler();
  });
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
QtBackend::~QtBackend() = default;

QIcon QtBackend::icon(const Icon& icon) const {
  QIcon result;
  for (int size : {16, 22, 24, 32, 48, 64}) {
    const QString path = QStringLiteral(":/icons/%1/%2.png").arg(icon.id).arg(size);
    // Only sizes that exist are added: id 128 at size 22 is looked for as :/icons/128/22.png. An
    // id with no files gives a null icon.
    if (QFile::exists(path)) result.addFile(path, QSize(size, size));
  }
  return result;
}

void QtBackend::addTray(QtTrayIcon* tray) { m_trays.push_back(tray); }

void QtBackend::removeTray(QtTrayIcon* tray) {
  m_trays.erase(std::remove(m_trays.begin(), m_trays.end(), tray), m_trays.end());
}

void QtBackend::announceTrayHost() {
  // hostCreated() may add or remove tray icons, so the loop runs over a copy. The search in the
  // live list skips an icon removed by an earlier call, whose pointer may dangle; one added
  // meanwhile is not called in this round.
  const std::vector<QtTrayIcon*> trays = m_trays;
  for (QtTrayIcon* tray : trays) {
    if (std::find(m_trays.begin(), m_trays.end(), tray) != m_trays.end()) tray->hostCreated();
  }
}

std::unique_ptr<WindowPeer> QtBackend::createWindow(WindowEvents& events, const DialogTemplate& templ,
                                                    WindowPeer*) {
  return std::make_unique<QtWindowPeer>(*this, events, templ);
}

std::unique_ptr<TrayIconPeer> QtBackend::createTrayIcon(TrayEvents& events, int iconId) {
  return std::make_unique<QtTrayIcon>(*this, events, iconId, QDBusConnection::sessionBus());
}

int QtBackend::messageBox(WindowPeer* owner, const MessageBoxRequest& request) {
  // The cast gives null for a null owner, and the box then has no parent.
  auto* ownerPeer = dynamic_cast<QtWindowPeer*>(owner);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The style carries icon and buttons in separate bit fields. An unknown icon value shows none,
  // and an unknown button value leaves just OK.
  switch (request.style & c_mbIconMask) {
    case c_mbIconError:
      icon = QMessageBox::Critical;
      break;
    case c_mbIconQuestion:
      icon = QMessageBox::Question;
      break;
    case c_mbIconWarning:
      icon = QMessageBox::Warning;
      break;
    case c_mbIconInformation:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if ((request.style & c_mbButtonMask) == c_mbOkCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
  if ((request.style & c_mbButtonMask) == c_mbYesNo) buttons = QMessageBox::Yes | QMessageBox::No;
  const QString caption =
      request.caption.isEmpty() ? QGuiApplication::applicationDisplayName() : toQString(request.caption);
  QWidget* ownerWidget = ownerPeer != nullptr ? ownerPeer->widget() : nullptr;
  QMessageBox box(icon, caption, toQString(request.text), buttons, ownerWidget);
  // The timer fires only once exec() below runs a loop. The captured references stay valid because
  // this method does not return before the box is done.
  if (m_messageBoxHook) {
    // The hook answers from inside the box's own loop, through the real button.
    QTimer::singleShot(0, &box, [this, &box, &request] {
      // The button is also null when the box lacks it, such as c_idYes for an OK box. Rejecting
      // then still ends exec(), which would otherwise wait for a user.
      QAbstractButton* button = box.button(buttonFor(m_messageBoxHook(request)));
      if (button != nullptr) {
        button->click();
      } else {
        box.reject();
      }
    });
  }
  // It blocks its owner only; see QtWindowPeer::runModal.
  box.setWindowModality(Qt::WindowModal);
  // The flags are set before exec(), since changing them on a visible widget hides it.
  if (ownerWidget != nullptr && ownerWidget->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) {
    // Above a window that the window manager does not manage (a lock
    // screen), only another such window is seen.
    box.setWindowFlags(box.windowFlags() | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
  }
  // Made before exec() so that it sees the box's show event, and declared after the box so that it
  // is destroyed first and can still remove its event filter.
  GrabWhileShown grab(m_grabs, box);
  // A rejected box emits no click; there the hide event gives the grabs back. A second giveBack()
  // does nothing.
  QObject::connect(&box, &QMessageBox::buttonClicked, &grab, &GrabWhileShown::giveBack);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // With no button clicked the answer is c_idCancel, even for a box that offers only Yes and No.
  return clicked != nullptr ? idFor(box.standardButton(clicked)) : c_idCancel;
}

int QtBackend::trackPopupMenu(const MenuTemplate& menu, Point at, WindowPeer&) {
  QMenu popup;
  for (const MenuItemTemplate& item : menu.items)
    popup.addAction(toQString(kpl::String(item.text)))->setData(item.id);
  const QAction* chosen = popup.exec(QPoint(at.x, at.y));
  // The action belongs to the popup, so its id is read before the popup goes. A dismissed menu
  // gives a null action and thus 0, which cannot serve as a command id.
  return chosen != nullptr ? chosen->data().toInt() : 0;
}

Point QtBackend::cursorPos() const {
  const QPoint pos = QCursor::pos();
  return Point{pos.x(), pos.y()};
}

std::unique_ptr<Bitmap> QtBackend::grabDesktop() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return nullptr;
  QRect desktop;
  // The union may start at negative coordinates: screens at (0,0) with 1920 x 1080 and at
  // (-1280,0) with 1280 x 1024 give a desktop of 3200 x 1080 starting at (-1280,0).
  for (const QScreen* screen : screens) desktop |= screen->geometry();
  // One screen covering the whole desktop: its grab is the picture.
  if (screens.size() == 1 || screens.front()->geometry() == desktop) {
    QPixmap pixmap = screens.front()->grabWindow(0);
    if (pixmap.isNull()) return nullptr;
    return std::make_unique<QtBitmap>(std::move(pixmap));
  }
  // Pixel (0,0) is the desktop's top-left corner, as in the window covering it;
  // gaps between screens stay black.
  QPixmap desktopPixmap(desktop.size());
  desktopPixmap.fill(Qt::black);
  {
    // The inner block ends the painter before the pixmap is moved out; a pixmap must not change
    // hands while it is being painted on.
    QPainter painter(&desktopPixmap);
    for (QScreen* screen : screens) {
      const QPixmap part = screen->grabWindow(0);
      // Subtracting the desktop's corner turns screen positions into pixels: in the example above
      // the left screen lands at x = 0 and the main one at 1280. A screen that cannot be grabbed
      // stays black and does not fail the whole picture.
      if (!part.isNull()) painter.drawPixmap(screen->geometry().topLeft() - desktop.topLeft(), part);
    }
  }
  return std::make_unique<QtBitmap>(std::move(desktopPixmap));
}

void QtBackend::notify(const kpl::String& title, const kpl::String& text) {
  sendDesktopNotification(toQString(title), toQString(text), icon(Icon{c_programIconId}));
}

void QtBackend::post(std::function<void()> task) {
  // postEvent() takes ownership of the event, so it must come from new, and it may be called from
  // other threads. Tasks still queued when the dispatcher is destroyed are dropped without
  // running.
  QCoreApplication::postEvent(m_dispatcher.get(), new TaskEvent(std::move(task)));
}

void QtBackend::setTerminationHandler(std::function<void()> handler) {
  // An empty function brings back the default, quit(0).
  m_terminationHandler = std::move(handler);
}

int QtBackend::runEventLoop() { return QApplication::exec(); }

// The code becomes the result of runEventLoop(). Qt ignores the call while no event loop is
// running.
void QtBackend::quit(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace ui::qt
