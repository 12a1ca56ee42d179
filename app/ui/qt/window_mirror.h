#pragma once
// A second picture of the program's rest windows on surfaces of the
// platform's own, for desktops where the X window alone neither stays above
// everything nor holds the keyboard (a Wayland compositor's overlay layer).
// The platform adapter installs one in the back end; each window that
// bypasses the window manager (lock screen, question, reminder) is handed to
// it while shown. The mirror draws the window with QWidget::render and gives
// the window the keys and clicks that reach its surfaces.

class QWidget;

namespace ui::qt {

class WindowMirror {
 public:
  virtual ~WindowMirror() = default;
  // `takesKeys`: the window holds the desktop's keyboard while shown.
  virtual void mirror(QWidget& window, bool takesKeys) = 0;
  // Also for windows never mirrored.
  virtual void unmirror(QWidget& window) = 0;
};

}  // namespace ui::qt
