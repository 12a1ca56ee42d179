/*
 * Draws the windows handed to mirror() onto one surface per compositor output and sends the seat's
 * keys and clicks back to them as Qt events. A change in the window list, a window's geometry or
 * the outputs goes through updateScreens or rebuildScreens and ends in a queued draw that paints
 * every surface afresh. Input runs the other way: key() and pointer() find the receiver in the
 * same m_windows list that fixes the drawing order. Surfaces exist only while that list has
 * entries.
 */
#include "overlay_mirror.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMetaObject>
#include <QMouseEvent>
#include <algorithm>

#include "wayland_key_events.h"

namespace platform::qt_x11 {
namespace {

Qt::MouseButton qtButton(int button) {
  switch (button) {
    case 1:
      return Qt::LeftButton;
    case 2:
      return Qt::MiddleButton;
    default:
      return Qt::RightButton;
  }
}

}  // namespace

OverlayMirror::OverlayMirror(wayland::Connection& connection, std::function<void()> input)
    : m_connection(connection), m_input(std::move(input)) {
  m_connection.setSeatEvents(this);
  m_connection.onOutputsChanged([this] {
    // Heard inside the connection's event handling: the surfaces are made anew after it.
    QMetaObject::invokeMethod(this, &OverlayMirror::rebuildScreens, Qt::QueuedConnection);
  });
}

OverlayMirror::~OverlayMirror() {
  // The connection outlives this object, so both callbacks are taken back before anything else
  // goes. A window destroyed meanwhile reads as null through its QPointer and is passed over.
  m_connection.setSeatEvents(nullptr);
  m_connection.onOutputsChanged(nullptr);
  for (const Mirrored& mirrored : m_windows) {
    if (mirrored.window != nullptr) mirrored.window->removeEventFilter(this);
  }
}

void OverlayMirror::mirror(QWidget& window, bool takesKeys) {
  // A window already listed is taken out first, so it keeps a single entry and moves to the end,
  // on top of the others.
  unmirror(window);
  window.installEventFilter(this);
  m_windows.push_back(Mirrored{&window, takesKeys});
  if (m_screens.empty()) {
    rebuildScreens();
  } else {
    updateScreens();
    scheduleDraw();
  }
}

void OverlayMirror::unmirror(QWidget& window) {
  const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                               [&window](const Mirrored& mirrored) { return mirrored.window == &window; });
  if (it == m_windows.end()) return;
  window.removeEventFilter(this);
  m_windows.erase(it);
  if (m_windows.empty()) {
    m_screens.clear();
    return;
  }
  updateScreens();
  scheduleDraw();
}

void OverlayMirror::rebuildScreens() {
  if (m_windows.empty()) {
    m_screens.clear();
    return;
  }
  std::vector<Screen> screens;
  for (const wayland::Output& output : m_connection.outputs()) {
    const QRect rect(output.x, output.y, output.width, output.height);
    // A surface is kept only if its output has the same name and rectangle and the compositor has
    // not closed it. An entry already moved into the new list has a null surface, so the null test
    // must come before closed().
    const auto kept = std::find_if(m_screens.begin(), m_screens.end(), [&](const Screen& screen) {
      return screen.output == output.name && screen.rect == rect && screen.surface != nullptr &&
             !screen.surface->closed();
    });
    if (kept != m_screens.end()) {
      screens.push_back(std::move(*kept));
      continue;
    }
    // Heard inside the connection's event handling; Qt's painting runs after it.
    auto ready = [this] { QMetaObject::invokeMethod(this, &OverlayMirror::draw, Qt::QueuedConnection); };
    screens.push_back(Screen{
        output.name, rect,
        std::make_unique<wayland::OverlaySurface>(m_connection, output, wayland::OverlayKeys::none, ready)});
  }
  // The new ones exist before the old ones go.
  m_screens = std::move(screens);
  updateScreens();
  scheduleDraw();
}

void OverlayMirror::updateScreens() {
  // One window that takes keys makes every surface ask for the keyboard; key() ignores which
  // surface had the focus.
  const bool keys = std::any_of(m_windows.begin(), m_windows.end(),
                                [](const Mirrored& mirrored) { return mirrored.takesKeys; });
  for (const Screen& screen : m_screens) {
    std::vector<wayland::SurfaceRect> input;
    for (const Mirrored& mirrored : m_windows) {
      if (mirrored.window == nullptr) continue;
      // From global to surface coordinates: a 400 by 200 window at (1800, 100) overlaps an output
      // at (1920, 0) in a 280 by 200 part at (1920, 100), which becomes (0, 100) on that surface.
      const QRect part =
          mirrored.window->geometry().intersected(screen.rect).translated(-screen.rect.topLeft());
      if (!part.isEmpty())
        input.push_back(wayland::SurfaceRect{part.x(), part.y(), part.width(), part.height()});
    }
    screen.surface->setKeys(keys ? wayland::OverlayKeys::exclusive : wayland::OverlayKeys::none);
    // Clicks beside a notice reach the windows beneath it.
    screen.surface->setInputRegion(input);
  }
}

void OverlayMirror::scheduleDraw() {
  if (m_drawDue) return;
  m_drawDue = true;
  // After the window has handled its update: one picture for all its changes.
  QMetaObject::invokeMethod(this, &OverlayMirror::draw, Qt::QueuedConnection);
}

void OverlayMirror::draw() {
  // Cleared before painting, so that a change made while the windows render queues another draw
  // instead of being lost.
  m_drawDue = false;
  // The compositor takes a surface away with its output (or when it switches it off and on).
  if (std::any_of(m_screens.begin(), m_screens.end(),
                  [](const Screen& screen) { return screen.surface->closed(); })) {
    // This replaces m_screens, so it must be done before the loop below takes references into it.
    rebuildScreens();
  }
  for (const Screen& screen : m_screens) {
    screen.surface->draw([this, &screen](wayland::ShmBuffer& buffer) { drawScreen(screen, buffer); });
  }
}

void OverlayMirror::drawScreen(const Screen& screen, wayland::ShmBuffer& buffer) const {
  // The image lies on the buffer's own memory, so painting into it fills the buffer without a
  // copy. What no window covers stays transparent.
  QImage image(buffer.pixels(), buffer.width(), buffer.height(), buffer.stride(),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  for (const Mirrored& mirrored : m_windows) {
    QWidget* window = mirrored.window;
    if (window == nullptr) continue;
    const QRect geometry = window->geometry();
    // Clipped to the buffer's size rather than the output's, so the part fits the image even if
    // the two differ. For a window at (1800, 100) on an output at (1920, 0), render takes the
    // window's region from (120, 0) and puts it at (0, 100) in the image.
    const QRect part = geometry.intersected(QRect(screen.rect.topLeft(), image.size()));
    if (part.isEmpty()) continue;
    // The part of the window on this output, through the window's own painting.
    window->render(&image, part.topLeft() - screen.rect.topLeft(),
                   QRegion(part.translated(-geometry.topLeft())));
  }
}

bool OverlayMirror::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::UpdateRequest:
      scheduleDraw();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      updateScreens();
      scheduleDraw();
      break;
    default:
      break;
  }
  return false;
}

void OverlayMirror::key(wl_surface*, const wayland::KeyEvent& event) {
  if (event.pressed) m_input();
  const auto taker = std::find_if(m_windows.rbegin(), m_windows.rend(),
                                  [](const Mirrored& mirrored) { return mirrored.takesKeys; });
  if (taker == m_windows.rend() || taker->window == nullptr) return;
  QWidget* window = taker->window;
  QWidget* receiver = window->focusWidget() != nullptr ? window->focusWidget() : window;
  const std::unique_ptr<QKeyEvent> qtEvent = toQKeyEvent(event);
  QCoreApplication::sendEvent(receiver, qtEvent.get());
}

QWidget* OverlayMirror::windowAt(const QPoint& global) const {
  for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
    if (it->window != nullptr && it->window->geometry().contains(global)) return it->window;
  }
  return nullptr;
}

void OverlayMirror::pointer(const wayland::PointerEvent& event) {
  const bool press = event.kind == wayland::PointerEvent::Kind::press;
  if (!press && event.kind != wayland::PointerEvent::Kind::release) return;
  if (press) m_input();
  const auto screen = std::find_if(m_screens.begin(), m_screens.end(), [&event](const Screen& candidate) {
    return candidate.surface->surface() == event.surface;
  });
  if (screen == m_screens.end()) return;
  // Surface position plus the output's corner: (100.7, 50.2) on an output at (1920, 0) is global
  // (2020, 50), the fraction cut off.
  const QPoint global = screen->rect.topLeft() + QPoint(static_cast<int>(event.x), static_cast<int>(event.y));
  QWidget* window = windowAt(global);
  QWidget* under = nullptr;
  if (window != nullptr) {
    QWidget* child = window->childAt(global - window->geometry().topLeft());
    under = child != nullptr ? child : window;
  }
  // A release goes where its press went, as with the window system's implicit grab.
  QWidget* receiver = press || m_pressed == nullptr ? under : m_pressed.data();
  // Changed only after the receiver is chosen, since a release still needs the old value. If the
  // pressed control was destroyed meanwhile, the release goes to the control under the pointer.
  m_pressed = press ? under : nullptr;
  if (receiver == nullptr) return;
  const Qt::MouseButton button = qtButton(event.button);
  QMouseEvent qtEvent(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                      QPointF(receiver->mapFromGlobal(global)), QPointF(global), button,
                      press ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(receiver, &qtEvent);
}

}  // namespace platform::qt_x11
