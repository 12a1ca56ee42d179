#pragma once
// The rest windows in a wlroots session: while the back end hands any over,
// each output gets one overlay-layer surface, and the windows are drawn into
// it in the order they were shown (the question above the lock screen) by
// their own painting (QWidget::render), whenever one repaints. The compositor
// decides nothing about their order that way. The seat's keys go to the newest
// window that takes the keyboard, as Qt key events to its focused control, so
// the hotkey, the typed answer and Enter reach the window's own handling;
// clicks go to the control under them in the topmost window there.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "overlay_surface.h"
#include "wayland_connection.h"
#include "window_mirror.h"

namespace platform::qt_x11 {

class OverlayMirror final : public QObject, public ui::qt::WindowMirror, public wayland::SeatEvents {
 public:
  // The connection must outlive it. `input` is heard on every key press and
  // click that reaches a surface.
  OverlayMirror(wayland::Connection& connection, std::function<void()> input);
  ~OverlayMirror() override;

  void mirror(QWidget& window, bool takesKeys) override;
  void unmirror(QWidget& window) override;

  void key(wl_surface* focus, const wayland::KeyEvent& event) override;
  void pointer(const wayland::PointerEvent& event) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Mirrored {
    QPointer<QWidget> window;
    bool takesKeys;
  };
  struct Screen {
    std::uint32_t output;  // its registry name
    QRect rect;  // the output in the compositor's layout, which XWayland's screen coordinates follow
    std::unique_ptr<wayland::OverlaySurface> surface;
  };

  // One surface per output; those of outputs that stayed as they were are
  // kept, so that the keyboard never falls back to another window meanwhile.
  void rebuildScreens();
  // Keyboard and input region follow the windows shown.
  void updateScreens();
  void scheduleDraw();
  void draw();
  void drawScreen(const Screen& screen, wayland::ShmBuffer& buffer) const;
  QWidget* windowAt(const QPoint& global) const;

  wayland::Connection& m_connection;
  std::function<void()> m_input;
  // Oldest first: the last one is drawn on top, and the last one that takes keys gets them.
  std::vector<Mirrored> m_windows;
  std::vector<Screen> m_screens;
  bool m_drawDue = false;
  QPointer<QWidget> m_pressed;  // the control that got the last button press, for its release
};

}  // namespace platform::qt_x11
