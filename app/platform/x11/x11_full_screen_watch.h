#pragma once
// Notices when another program's window is full-screen in front. "In front" is
// the active window (_NET_ACTIVE_WINDOW); it counts as full-screen when its
// state says FULLSCREEN or when it covers a whole screen (a borderless window
// sized to the screen). The active window is briefly none while the focus
// moves, and none while an override-redirect window has the keyboard, so then
// the last active window is judged as long as it is still shown.

#include <X11/Xlib.h>

#include <functional>
#include <vector>

#include "ui/desktop_services.h"
#include "x_properties.h"

namespace ui::x11 {

class X11FullScreenWatch {
 public:
  using ScreenSource = std::function<std::vector<Rect>()>;

  X11FullScreenWatch(Display* display, Window root, const XAtoms& atoms, ScreenSource screens);
  X11FullScreenWatch(const X11FullScreenWatch&) = delete;
  X11FullScreenWatch& operator=(const X11FullScreenWatch&) = delete;
  ~X11FullScreenWatch();

  // An empty handler stops watching. The first judgement is deferred to the
  // next update(); it is reported only if a full-screen window is in front.
  void watch(FullScreenHandler handler);
  bool isWatching() const { return static_cast<bool>(m_handler); }

  // Looks at an event of our connection; marks a judgement as due when it
  // concerns the root's active window or the tracked window.
  void noteEvent(const XEvent& event);
  bool isUpdateDue() const { return m_updateDue; }
  // Judges again if due and reports a change to the handler.
  void update();

 private:
  void track(Window window);
  bool isFullScreenInFront(Window window) const;
  bool isShown(Window window) const;
  bool coversAScreen(Window window) const;

  Display* m_display;
  Window m_root;
  const XAtoms& m_atoms;
  ScreenSource m_screens;
  FullScreenHandler m_handler;
  Window m_tracked = None;
  // The bits of the event masks that the watch added, and takes away again.
  long m_rootMaskAdded = 0;
  long m_trackedMaskAdded = 0;
  bool m_inFront = false;
  bool m_updateDue = false;
};

}  // namespace ui::x11
