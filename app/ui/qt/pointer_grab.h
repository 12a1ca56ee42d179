#pragma once
// The desktop's pointer for a window, with the X server's real answer. Qt's
// own grab (QWindow::setMouseGrabEnabled, through XInput 2) reports success
// even when another program holds the pointer, so on X11 the core grab is
// asked for on Qt's connection instead; Qt handles the core button and motion
// events it brings. Elsewhere (the offscreen platform) Qt's grab is used.

class QWindow;

namespace ui::qt {

// True when the server granted the pointer to the window.
bool grabPointer(QWindow& window);
void releasePointer(QWindow& window);

}  // namespace ui::qt
