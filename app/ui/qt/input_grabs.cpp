#include "input_grabs.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <algorithm>

#include "pointer_grab.h"

namespace ui::qt {

InputGrabs::InputGrabs() {
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &m_focusWatch,
                   [this](QWindow* focus) { noteFocus(focus); });
}

void InputGrabs::noteFocus(QWindow* focus) {
  // The keyboard grab keeps the focus on the holder; the focus moving away
  // means the grab has ended (a popup menu of ours took it and let it go when
  // it closed), and the next renew takes it back.
  const QWidget* window = holder();
  if (m_held && window != nullptr && focus != window->windowHandle()) m_held = false;
}

void InputGrabs::take(QWidget* window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  m_windows.push_back(window);
  grab(window);
}

void InputGrabs::renew(QWidget* window) {
  // Each try is two round trips to the server: only while the grabs are not held.
  if (holder() == window && !m_held) grab(window);
}

void InputGrabs::forget(QWidget* window) {
  const auto it = std::find(m_windows.begin(), m_windows.end(), window);
  if (it == m_windows.end()) return;
  const bool wasHolder = it + 1 == m_windows.end();
  m_windows.erase(it);
  if (!wasHolder) return;
  if (!m_windows.empty()) {
    grab(m_windows.back());
    return;
  }
  m_held = false;
  if (QWindow* handle = window->windowHandle()) {
    handle->setKeyboardGrabEnabled(false);
    releasePointer(*handle);
  }
}

void InputGrabs::grab(QWidget* window) {
  m_held = false;
  QWindow* handle = window->windowHandle();
  // An open popup menu holds the input for as long as it is open.
  if (handle == nullptr || !window->isVisible() || QApplication::activePopupWidget() != nullptr) return;
  // Both are asked for even when the keyboard is refused: half a grab beats none.
  const bool keyboard = handle->setKeyboardGrabEnabled(true);
  const bool pointer = grabPointer(*handle);
  m_held = keyboard && pointer;
}

GrabWhileShown::GrabWhileShown(InputGrabs& grabs, QWidget& window)
    : m_grabs(grabs), m_window(window), m_lending(grabs.holder() != nullptr) {
  if (m_lending) window.installEventFilter(this);
}

GrabWhileShown::~GrabWhileShown() { giveBack(); }

void GrabWhileShown::giveBack() {
  if (!m_lending) return;
  m_lending = false;
  m_window.removeEventFilter(this);
  m_grabs.forget(&m_window);
}

bool GrabWhileShown::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &m_window) return false;
  switch (event->type()) {
    case QEvent::Show:
      m_grabs.take(&m_window);
      break;
    case QEvent::Paint:
      // Refused at show time while the window was not yet viewable; by its first paint it is.
      m_grabs.renew(&m_window);
      break;
    case QEvent::Hide:
      giveBack();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace ui::qt
