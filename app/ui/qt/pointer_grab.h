#pragma once
// The desktop's pointer for a window. Qt's own grab (QWindow::setMouseGrabEnabled)
// is not always the truth: on X11 it goes through XInput 2 and reports success
// even when another program holds the pointer. So the platform adapter may
// install a grab of its own that gives the window system's real answer;
// without one (the offscreen platform) Qt's grab is used.

class QWindow;

namespace ui::qt {

class PointerGrab {
 public:
  virtual ~PointerGrab() = default;
  // True when the window system granted the pointer to the window.
  virtual bool grab(QWindow& window) = 0;
  virtual void release(QWindow& window) = 0;
};

// One for the process, like the application object whose connection it uses;
// null brings Qt's grab back. The caller keeps it alive while installed.
void installPointerGrab(PointerGrab* grab);

bool grabPointer(QWindow& window);
void releasePointer(QWindow& window);

}  // namespace ui::qt
