/*
 * Tells a handler when a full-screen window of another process comes to the front and when that
 * ends. noteEvent() only sets m_updateDue; update() then asks the server and calls the handler if
 * the answer differs from m_inFront. track() selects events on the window being judged, so its own
 * moves and state changes make a new judgement due as well. The owner has to pass events in and
 * call update() for anything to be reported.
 */
#include "x11_full_screen_watch.h"

#include <unistd.h>

#include "x_error_trap.h"
#include "x_event_mask.h"

namespace ui::x11 {

namespace {

constexpr long c_trackedMask = PropertyChangeMask | StructureNotifyMask;

}  // namespace

X11FullScreenWatch::X11FullScreenWatch(Display* display, Window root, const XAtoms& atoms,
                                       ScreenSource screens)
    : m_display(display), m_root(root), m_atoms(atoms), m_screens(std::move(screens)) {}

X11FullScreenWatch::~X11FullScreenWatch() { watch(nullptr); }

void X11FullScreenWatch::watch(FullScreenHandler handler) {
  const bool wasWatching = isWatching();
  m_handler = std::move(handler);
  // Replacing one handler with another takes neither branch: the masks and m_inFront stay, so the
  // new handler hears only the next change.
  if (isWatching() && !wasWatching) {
    m_rootMaskAdded = addEventMask(m_display, m_root, PropertyChangeMask);
    m_inFront = false;
    m_updateDue = true;
  } else if (!isWatching() && wasWatching) {
    track(None);
    removeEventMask(m_display, m_root, m_rootMaskAdded);
    m_rootMaskAdded = 0;
    m_updateDue = false;
  }
  XFlush(m_display);
}

void X11FullScreenWatch::noteEvent(const XEvent& event) {
  if (!isWatching()) return;
  switch (event.type) {
    case PropertyNotify:
      if (event.xproperty.window == m_root) {
        if (event.xproperty.atom == m_atoms.netActiveWindow) m_updateDue = true;
      } else if (event.xproperty.window == m_tracked && event.xproperty.atom == m_atoms.netWmState) {
        m_updateDue = true;
      }
      break;
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case DestroyNotify:
      if (event.xany.window == m_tracked) m_updateDue = true;
      break;
    default:
      break;
  }
}

void X11FullScreenWatch::track(Window window) {
  if (window == m_tracked) return;
  XErrorTrap trap(m_display);  // either window may be gone already
  // Needs the bits recorded for the old window, so it comes before m_trackedMaskAdded is
  // overwritten.
  if (m_tracked != None) removeEventMask(m_display, m_tracked, m_trackedMaskAdded);
  m_tracked = window;
  m_trackedMaskAdded = m_tracked != None ? addEventMask(m_display, m_tracked, c_trackedMask) : 0;
  trap.sync();
}

void X11FullScreenWatch::update() {
  if (!m_updateDue || !isWatching()) return;
  // Cleared before the handler runs: if the handler stops the watch and starts it again, the flag
  // that watch() sets survives this call.
  m_updateDue = false;
  const std::vector<Window> active = readWindows(m_display, m_root, m_atoms.netActiveWindow);
  if (!active.empty() && active.front() != None) {
    track(active.front());
  } else if (m_tracked != None && !isShown(m_tracked)) {
    track(None);
  }
  const bool inFront = m_tracked != None && isFullScreenInFront(m_tracked);
  if (inFront == m_inFront) return;
  m_inFront = inFront;
  // The handler may stop the watch; hold it for the call.
  FullScreenHandler handler = m_handler;
  handler(inFront);
}

bool X11FullScreenWatch::isShown(Window window) const {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
}

bool X11FullScreenWatch::isFullScreenInFront(Window window) const {
  const std::optional<unsigned long> pid = readCardinal(m_display, window, m_atoms.netWmPid);
  if (pid && *pid == static_cast<unsigned long>(getpid())) return false;
  if (!isShown(window)) return false;
  // A desktop window (icons on the background) covers the screen but is behind everything.
  if (hasAtom(m_display, window, m_atoms.netWmWindowType, m_atoms.netWmWindowTypeDesktop)) return false;
  const std::vector<Atom> state = readAtoms(m_display, window, m_atoms.netWmState);
  // The whole list is searched for the hidden state first, because a minimised window can keep its
  // full-screen state and the atoms come in no fixed order.
  for (Atom atom : state) {
    if (atom == m_atoms.netWmStateHidden) return false;
  }
  for (Atom atom : state) {
    if (atom == m_atoms.netWmStateFullscreen) return true;
  }
  return coversAScreen(window);
}

bool X11FullScreenWatch::coversAScreen(Window window) const {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(m_display, window, &attributes)) return false;
  int x = 0;
  int y = 0;
  Window child = None;
  // The position in the attributes is relative to the parent, which may be a window manager's
  // frame, so the corner is translated to root coordinates.
  if (!XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child)) return false;
  const Rect area{x, y, x + attributes.width, y + attributes.height};
  for (const Rect& screen : m_screens()) {
    // One screen must be covered completely. A 1920x1080 window at x = 1920 gives the area
    // 1920,0,3840,1080, which covers a second screen of those bounds; one pixel less in width
    // gives 3839 and fails.
    if (area.left <= screen.left && area.top <= screen.top && area.right >= screen.right &&
        area.bottom >= screen.bottom) {
      return true;
    }
  }
  return false;
}

}  // namespace ui::x11
