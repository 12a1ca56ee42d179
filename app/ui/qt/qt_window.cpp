#include "qt_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include "qt_backend.h"
#include "qt_fonts.h"
#include "qt_painter.h"
#include "qt_text.h"
#include "ui/desktop_services.h"
#include "ui/dialog_units.h"

namespace ui::qt {
namespace {

QRect toQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.width(), rect.height()); }

Rect fromQRect(const QRect& rect) {
  return Rect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

// --------------------------------------------------------------- DialogWidget

DialogWidget::DialogWidget(QtBackend& backend, WindowEvents& events, const DialogTemplate& templ)
    : QDialog(nullptr),
      m_backend(backend),
      m_events(&events),
      m_template(templ),
      m_topmost((templ.style & c_styleTopmost) != 0),
      m_tool((templ.style & c_styleToolWindow) != 0) {
  setFont(fontFor(kpl::String(templ.fontFace), templ.fontPointSize * 10));
  const QFontMetrics metrics(font());
  m_base =
      BaseUnits{averageCharWidth(metrics.horizontalAdvance(toQString(kpl::String(c_averageWidthSample)))),
                metrics.height()};
  setWindowTitle(toQString(kpl::String(templ.title)));
  setSizeGripEnabled(false);
  if ((templ.style & c_styleNoActivate) != 0) setAttribute(Qt::WA_ShowWithoutActivating);
  applyFlags();
  const Size size = dialogSizeToPixels(templ, m_base);
  setFixedSize(size.cx, size.cy);
  buildControls();
}

DialogWidget::~DialogWidget() {
  m_backend.grabs().forget(this);
  unmirror();
}

void DialogWidget::detach() {
  m_events = nullptr;
  for (auto& timer : m_timers) timer.second->stop();
  m_backend.grabs().forget(this);
  unmirror();
}

void DialogWidget::unmirror() {
  if (WindowMirror* mirror = m_backend.windowMirror()) mirror->unmirror(*this);
}

void DialogWidget::buildControls() {
  bool focusGiven = false;
  for (const ControlTemplate& control : m_template.controls) {
    const QString text = toQString(kpl::String(control.text));
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefaultPushButton);
        const int id = control.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
          if (m_events != nullptr) m_events->windowCommand(id);
        });
        widget = button;
        break;
      }
      case ControlKind::Label: {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, this);
        edit->setFrame((control.flags & c_ctlBorder) != 0);
        widget = edit;
        break;
      }
      case ControlKind::GroupBox:
        widget = new QGroupBox(text, this);
        break;
      case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, this);
        const std::vector<int> group = m_template.radioGroup(control.id);
        if (!group.empty()) {
          QButtonGroup*& buttons = m_groups[group.front()];
          if (buttons == nullptr) buttons = new QButtonGroup(this);
          buttons->addButton(radio);
        }
        widget = radio;
        break;
      }
      case ControlKind::CheckBox:
        widget = new QCheckBox(text, this);
        break;
      case ControlKind::Icon: {
        auto* label = new QLabel(this);
        label->setPixmap(m_backend.icon(Icon{control.iconId}).pixmap(32, 32));
        widget = label;
        break;
      }
    }
    const Rect rect = dialogRectToPixels(control.rect, m_base);
    if (control.kind == ControlKind::Icon) {
      widget->setGeometry(rect.left, rect.top, 32, 32);
    } else {
      widget->setGeometry(toQRect(rect));
    }
    if ((control.flags & c_ctlHidden) != 0) {
      widget->hide();
    } else if (!focusGiven && control.kind != ControlKind::Label && control.kind != ControlKind::GroupBox &&
               control.kind != ControlKind::Icon) {
      // The first control that takes input starts with the focus.
      widget->setFocus(Qt::OtherFocusReason);
      focusGiven = true;
    }
    if (control.id != c_idStatic) m_controls[control.id] = widget;
  }
}

void DialogWidget::applyFlags() {
  const uintc style = m_template.style;
  // A mirrored window's keys come through the mirror's surfaces: its X window
  // must not take the keyboard focus from them, which Wayland compositors give
  // to every override-redirect X window except utility (tool) ones.
  const bool mirrored = m_topmost && (style & c_styleCaption) == 0 && m_backend.windowMirror() != nullptr;
  Qt::WindowFlags flags = m_tool || mirrored ? Qt::Tool : Qt::Window;
  if ((style & c_styleCaption) != 0) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((style & c_styleSysMenu) != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((style & c_styleMinimizeBox) != 0) flags |= Qt::WindowMinimizeButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
    // Only a window the window manager does not manage stays above a
    // full-screen program that the user brings to the front.
    if (m_topmost) flags |= Qt::X11BypassWindowManagerHint;
  }
  if (m_topmost) flags |= Qt::WindowStaysOnTopHint;
  if ((style & c_styleNoActivate) != 0) flags |= Qt::WindowDoesNotAcceptFocus;
  if (flags == windowFlags()) return;
  const bool visible = isVisible();
  setWindowFlags(flags);  // hides the window
  if (visible) show();
}

QWidget* DialogWidget::control(int id) const {
  const auto it = m_controls.find(id);
  return it != m_controls.end() ? it->second : nullptr;
}

QTimer* DialogWidget::timer(int id) const {
  const auto it = m_timers.find(id);
  return it != m_timers.end() ? it->second : nullptr;
}

void DialogWidget::setTopmost(bool topmost) {
  m_topmost = topmost;
  applyFlags();
}

void DialogWidget::setToolWindow(bool tool) {
  m_tool = tool;
  applyFlags();
}

void DialogWidget::setTimer(int id, uintc periodMs) {
  QTimer*& timer = m_timers[id];
  if (timer == nullptr) {
    timer = new QTimer(this);
    // Coarse timers may fire up to 5 % late; counted ticks would stretch a work period by minutes.
    timer->setTimerType(Qt::PreciseTimer);
    QTimer* const ticking = timer;
    connect(timer, &QTimer::timeout, this, [this, id, ticking] {
      const uintc period = m_periods[id];
      // After a first interval cut to keep step with another window, the period itself.
      if (ticking->interval() != static_cast<int>(period)) ticking->setInterval(static_cast<int>(period));
      const TimerPhase::Delivery delivery(m_backend.timerPhase(), period, TimerPhase::Clock::now());
      if (m_events != nullptr) m_events->windowTimer(id);
    });
  }
  m_periods[id] = periodMs;
  timer->start(firstInterval(m_backend.timerPhase(), periodMs));
}

void DialogWidget::killTimer(int id) {
  const auto it = m_timers.find(id);
  if (it == m_timers.end()) return;
  it->second->stop();
  it->second->deleteLater();
  m_timers.erase(it);
  m_periods.erase(id);
}

void DialogWidget::appendSystemMenuItem(uintc id, const QString& text) {
  if (text.isEmpty()) {
    m_systemMenu.addSeparator();
    return;
  }
  QAction* action = m_systemMenu.addAction(text);
  connect(action, &QAction::triggered, this, [this, id] {
    if (m_events != nullptr) m_events->windowSysCommand(id);
  });
}

void DialogWidget::setHotkeyKey(int id, uintc modifiers, char key) { m_hotkeys[id] = Hotkey{modifiers, key}; }

void DialogWidget::clearHotkeyKey(int id) { m_hotkeys.erase(id); }

void DialogWidget::showMinimizedOnRequest() {
  m_minimizing = true;
  showMinimized();
  m_minimizing = false;
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  if (m_events == nullptr) return;
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  for (const auto& [id, hotkey] : m_hotkeys) {
    Qt::KeyboardModifiers wanted;
    if ((hotkey.modifiers & c_modControl) != 0) wanted |= Qt::ControlModifier;
    if ((hotkey.modifiers & c_modAlt) != 0) wanted |= Qt::AltModifier;
    if ((hotkey.modifiers & c_modShift) != 0) wanted |= Qt::ShiftModifier;
    if (mods == wanted && event->key() == hotkey.key) {
      m_events->windowHotkey(id);
      return;
    }
  }
  if (mods == Qt::NoModifier || mods == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      m_events->windowCommand(m_template.defaultButtonId());
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      m_events->windowCommand(c_idCancel);
      return;
    }
  }
  // Everything else (Alt+F4 under a keyboard grab included) ends here: the
  // dialog's own key handling would close or reject the window.
  event->accept();
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (m_events != nullptr) m_events->windowClose();
}

void DialogWidget::paintEvent(QPaintEvent*) {
  m_dirty = false;
  if (m_grabPending) {
    // The grab asked for at show time fails on X11 while the window is not
    // yet viewable; by its first paint it is.
    m_grabPending = false;
    m_backend.grabs().renew(this);
  }
  if (m_events == nullptr) return;
  QPainter painter(this);
  QtPainter adapter(painter, rect(), font(), palette().color(QPalette::Window));
  if (!m_events->windowEraseBackground(adapter)) painter.fillRect(rect(), palette().color(QPalette::Window));
  if (m_events != nullptr) m_events->windowPaint(adapter);
}

void DialogWidget::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_minimizing && m_events != nullptr) {
    m_events->windowSysCommand(c_scMinimize);
  }
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* event) {
  // The window menu of a desktop without one: the window's context menu.
  if (!m_systemMenu.isEmpty()) m_systemMenu.popup(event->globalPos());
}

void DialogWidget::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (grabsKeyboard()) {
    m_backend.grabs().take(this);
    m_grabPending = !m_backend.grabs().isHeld();
  }
  WindowMirror* mirror = m_backend.windowMirror();
  if (mirror != nullptr && isBypassing()) mirror->mirror(*this, grabsKeyboard());
}

void DialogWidget::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Hidden from outside (minimised by the window manager): the grab went with the mapping.
  m_backend.grabs().forget(this);
  unmirror();
}

void DialogWidget::setVisible(bool visible) {
  // Handed over while still mapped: an unmapped window's grab is gone at once,
  // and the window before would take it back only after a gap.
  if (!visible) m_backend.grabs().forget(this);
  QWindow* window = windowHandle();
  m_hiddenBeforeMapped = !visible && isVisible() && window != nullptr && !window->isExposed();
  if (m_hiddenBeforeMapped) window->installEventFilter(this);
  QDialog::setVisible(visible);
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && m_hiddenBeforeMapped) {
    m_hiddenBeforeMapped = false;
    watched->removeEventFilter(this);
    // Mapped by the window manager after the unmap that should have withdrawn
    // it: now that it is mapped, an unmap really takes it away.
    QTimer::singleShot(0, this, [this] {
      if (isVisible() || windowHandle() == nullptr || !windowHandle()->isExposed()) return;
      QDialog::setVisible(true);
      QDialog::setVisible(false);
    });
  }
  return QDialog::eventFilter(watched, event);
}

// --------------------------------------------------------------- QtWindowPeer

QtWindowPeer::QtWindowPeer(QtBackend& backend, WindowEvents& events, const DialogTemplate& templ)
    : m_backend(backend), m_widget(new DialogWidget(backend, events, templ)) {}

QtWindowPeer::~QtWindowPeer() {
  if (m_widget == nullptr) return;
  m_widget->detach();
  // The native window lingers until the deferred delete: it must not be found by its title meanwhile.
  m_widget->setWindowTitle(QString());
  m_widget->hide();
  // Later: the window may be inside one of its own event handlers now.
  m_widget->deleteLater();
}

int QtWindowPeer::runModal() {
  // Nothing of this object is touched after exec(): the window may be destroyed inside it.
  DialogWidget* widget = m_widget;
  // Window-modal without a parent window, so it blocks no other window of
  // ours: an application-modal one would swallow the keys of a lock screen
  // that opens above it while the cycle goes on.
  widget->setWindowModality(Qt::WindowModal);
  return widget->exec();
}

void QtWindowPeer::endModal(int result) {
  if (m_widget != nullptr) m_widget->done(result);
}

void QtWindowPeer::show(ShowMode mode) {
  DialogWidget* w = m_widget;
  switch (mode) {
    case ShowMode::Hide:
      // A window minimised by the window manager is restored first: un-minimising
      // an unmapped window maps it again, so the order matters.
      if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
      w->hide();
      break;
    case ShowMode::Show:
    case ShowMode::ShowNormal:
    case ShowMode::ShowNoActivate: {
      const bool activate =
          mode != ShowMode::ShowNoActivate && (w->dialogTemplate().style & c_styleNoActivate) == 0;
      const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
      if (!activate) w->setAttribute(Qt::WA_ShowWithoutActivating);
      if (mode == ShowMode::ShowNormal) {
        w->showNormal();
      } else {
        w->show();
      }
      if (!activate) w->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
      if (activate && !w->isBypassing()) {
        w->raise();
        w->activateWindow();
      }
      break;
    }
    case ShowMode::Minimize:
      w->showMinimizedOnRequest();
      break;
  }
}

bool QtWindowPeer::isVisible() const { return m_widget->isVisible(); }

void QtWindowPeer::setPos(ZOrder z, const Rect& rect, uintc flags) {
  DialogWidget* w = m_widget;
  if (z != ZOrder::Unchanged) w->setTopmost(z == ZOrder::Topmost);
  if ((flags & c_posNoSize) == 0) {
    const QSize frame = w->frameGeometry().size() - w->size();
    w->setFixedSize(std::max(0, rect.width() - frame.width()), std::max(0, rect.height() - frame.height()));
  }
  if ((flags & c_posNoMove) == 0) w->move(rect.left, rect.top);
  if (z == ZOrder::Topmost && w->isVisible()) {
    w->raise();
    // A lock screen raised once a second takes back a grab that another
    // program held when it asked.
    m_backend.grabs().renew(w);
  }
}

Rect QtWindowPeer::windowRect() const { return fromQRect(m_widget->frameGeometry()); }

Rect QtWindowPeer::clientRect() const { return Rect{0, 0, m_widget->width(), m_widget->height()}; }

void QtWindowPeer::setTimer(int id, uintc periodMs) { m_widget->setTimer(id, periodMs); }

void QtWindowPeer::killTimer(int id) { m_widget->killTimer(id); }

void QtWindowPeer::invalidate(bool) {
  // Qt always repaints the background of what it repaints, so erase is implied.
  m_widget->markDirty();
  m_widget->update();
}

void QtWindowPeer::update() {
  if (m_widget->isDirty() && m_widget->isVisible()) m_widget->repaint();
}

bool QtWindowPeer::setItemText(int id, const kpl::String& text) {
  QWidget* control = m_widget->control(id);
  const QString value = toQString(text);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(value);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(value);
  } else {
    return false;
  }
  return true;
}

kpl::String QtWindowPeer::itemText(int id) const {
  QWidget* control = m_widget->control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return fromQString(edit->text());
  if (auto* label = qobject_cast<QLabel*>(control)) return fromQString(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return fromQString(button->text());
  if (auto* group = qobject_cast<QGroupBox*>(control)) return fromQString(group->title());
  return kpl::String();
}

bool QtWindowPeer::isChecked(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(m_widget->control(id));
  return button != nullptr && button->isChecked();
}

void QtWindowPeer::setChecked(int id, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(m_widget->control(id));
  if (button == nullptr) return;
  QButtonGroup* group = button->group();
  // An exclusive group refuses to clear its checked button.
  if (group != nullptr && !checked) group->setExclusive(false);
  button->setChecked(checked);
  if (group != nullptr && !checked) group->setExclusive(true);
  // Tab stops at the group's checked button, as in the desktop's own dialogs.
  if (group != nullptr && checked) {
    for (QAbstractButton* member : group->buttons())
      member->setFocusPolicy(member == button ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void QtWindowPeer::setFocusItem(int id) {
  QWidget* control = m_widget->control(id);
  if (control == nullptr) return;
  control->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void QtWindowPeer::setTitle(const kpl::String& title) { m_widget->setWindowTitle(toQString(title)); }

kpl::String QtWindowPeer::title() const { return fromQString(m_widget->windowTitle()); }

void QtWindowPeer::setIcon(const Icon& icon) { m_widget->setWindowIcon(m_backend.icon(icon)); }

void QtWindowPeer::setForeground() {
  m_widget->raise();
  // Qt itself refuses to activate a c_styleNoActivate (WindowDoesNotAcceptFocus) window.
  m_widget->activateWindow();
}

void QtWindowPeer::flash() { QApplication::alert(m_widget); }

void QtWindowPeer::setTaskbarButton(bool appWindow) { m_widget->setToolWindow(!appWindow); }

void QtWindowPeer::appendSystemMenuItem(uintc id, const kpl::String& text) {
  m_widget->appendSystemMenuItem(id, toQString(text));
}

void QtWindowPeer::setHotkeyKey(int id, uintc modifiers, char key) {
  m_widget->setHotkeyKey(id, modifiers, key);
}

void QtWindowPeer::clearHotkeyKey(int id) { m_widget->clearHotkeyKey(id); }

}  // namespace ui::qt
