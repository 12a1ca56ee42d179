/*
 * Reads and drives the X desktop over one Xlib connection that is separate from that of the
 * services under test. Queries fetch window manager properties through two helpers, one for lists
 * of numbers and one for titles, or ask the X server directly; they return a snapshot that may be
 * out of date a moment later. Requests to the window manager go out as client messages to the root
 * window and return before it has acted, so callers poll for the effect. Windows made here are
 * mapped and waited for, so that later requests about them find them in place.
 */
#include "desktop_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <stdexcept>

#include "x_error_trap.h"

namespace x11test {

// Polls until the child has exited, so the input has been sent before the caller goes on. Neither
// the exit status nor the outcome of the wait is passed on; a caller has to look for the effect on
// the desktop.
void xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildProcess tool(argv);
  waitUntil([&] { return !tool.isRunning(); });
}

// A null name makes Xlib take the display from the DISPLAY variable. Throwing on failure means
// that a constructed probe has a connection, so the other methods use it unchecked.
DesktopProbe::DesktopProbe() : m_display(XOpenDisplay(nullptr)) {
  if (!m_display) throw std::runtime_error("no X display: run under with-desktop.sh");
  // Windows the tests look at vanish on purpose; their errors must not end the test.
  ui::x11::XErrorTrap::adopt(m_display);
}

DesktopProbe::~DesktopProbe() {
  // XCloseDisplay does a last sync that can still bring in errors of earlier requests, so the
  // display stays adopted until it has returned.
  XCloseDisplay(m_display);
  ui::x11::XErrorTrap::forget(m_display);
}

// With False the server creates an atom it does not know yet, so a name that nobody has used still
// gives a valid atom and not None.
Atom DesktopProbe::atom(const char* name) const { return XInternAtom(m_display, name, False); }

namespace {

// Reads a format-32 property as a list of numbers. A missing property, one of another type and a
// window that is gone all give an empty list, so callers treat these cases alike.
std::vector<unsigned long> longs(Display* d, Window w, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  // The length counts 32-bit units, so at most 4096 items are read. Xlib hands format-32 items
  // over as C longs, even where a long has 64 bits, which is why the data is read as unsigned long
  // and not as a 32-bit type.
  if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actualType, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
    out.assign(items, items + count);
  }
  // Xlib may allocate a buffer even when the type did not match and no items came back, so freeing
  // depends on the pointer and not on the check above.
  if (data) XFree(data);
  return out;
}

// Prefers the UTF-8 title and falls back to WM_NAME when that property is missing or has another
// type. A _NET_WM_NAME that is present but empty counts as the title, without a fallback. WM_NAME
// bytes are returned unconverted.
std::string title(Display* d, Window w, Atom netWmName, Atom utf8) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, w, netWmName, 0, 1024, False, utf8, &actualType, &format, &count, &after,
                         &data) == Success &&
      data && actualType == utf8) {
    out.assign(reinterpret_cast<char*>(data), count);
  } else {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
      out = name;
      XFree(name);
    }
  }
  if (data) XFree(data);
  return out;
}

}  // namespace

// Read from the root, where the window manager publishes the windows it manages. Override-redirect
// windows are not among them, and without a window manager the list is empty.
std::vector<Window> DesktopProbe::clients() const {
  return longs(m_display, root(), atom("_NET_CLIENT_LIST"), XA_WINDOW);
}

// Of several windows with the same title, the first in the client list wins. A window that
// vanishes between the listing and the title query reads as an empty title, so it does not match a
// non-empty one.
Window DesktopProbe::findClient(const std::string& wanted) const {
  for (Window w : clients()) {
    if (title(m_display, w, atom("_NET_WM_NAME"), atom("UTF8_STRING")) == wanted) return w;
  }
  return None;
}

// Looks the window up anew in each round instead of holding on to the first match, because a
// window with that title may close and another take its place. Without a pid the title alone ends
// the wait.
Window DesktopProbe::waitForClient(const std::string& wanted, std::optional<pid_t> pid) const {
  Window found = None;
  waitUntil([&] {
    found = findClient(wanted);
    if (found == None || !pid) return found != None;
    const std::vector<unsigned long> p = longs(m_display, found, atom("_NET_WM_PID"), XA_CARDINAL);
    return !p.empty() && static_cast<pid_t>(p[0]) == *pid;
  });
  return found;
}

// The property holds atoms, and turning each into its name costs a round trip to the server. Xlib
// allocates the names, so they are freed once copied.
std::vector<std::string> DesktopProbe::netWmState(Window window) const {
  std::vector<std::string> names;
  for (unsigned long a : longs(m_display, window, atom("_NET_WM_STATE"), XA_ATOM)) {
    char* name = XGetAtomName(m_display, a);
    names.emplace_back(name);
    XFree(name);
  }
  return names;
}

bool DesktopProbe::hasNetWmState(Window window, const std::string& state) const {
  for (const std::string& s : netWmState(window)) {
    if (s == state) return true;
  }
  return false;
}

// The type of WM_STATE is the WM_STATE atom itself, hence the same atom twice. The first item is
// the state; an icon window may follow it and is ignored.
long DesktopProbe::wmState(Window window) const {
  const Atom wmStateAtom = atom("WM_STATE");
  const std::vector<unsigned long> v = longs(m_display, window, wmStateAtom, wmStateAtom);
  return v.empty() ? 0 : static_cast<long>(v[0]);
}

// IsViewable needs the window and all its ancestors to be mapped, so a client inside an unmapped
// frame does not count. A window that is gone gives false.
bool DesktopProbe::isViewable(Window window) const {
  XWindowAttributes a{};
  return XGetWindowAttributes(m_display, window, &a) && a.map_state == IsViewable;
}

// Translates the window's own origin, because a window manager may have put it inside a frame, and
// its x and y attributes are then relative to that frame. When the query fails, the result stays
// 0, 0.
std::pair<int, int> DesktopProbe::rootPosition(Window window) const {
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(m_display, window, root(), 0, 0, &x, &y, &child);
  return {x, y};
}

Window DesktopProbe::activeWindow() const {
  const std::vector<unsigned long> v = longs(m_display, root(), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
  return v.empty() ? None : v[0];
}

std::vector<Window> DesktopProbe::stacking() const {
  return longs(m_display, root(), atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
}

// The property has four numbers for each desktop, so with two desktops it holds eight; stopping
// after four keeps those of the first.
std::vector<long> DesktopProbe::workArea() const {
  std::vector<long> area;
  for (unsigned long v : longs(m_display, root(), atom("_NET_WORKAREA"), XA_CARDINAL)) {
    area.push_back(static_cast<long>(v));
    if (area.size() == 4) break;
  }
  return area;
}

// The message goes to the root with the substructure masks, which is how it reaches the window
// manager that has selected them there. The zeroed l[2] means that no second state changes with
// the first. XSync only makes sure that the server has the event; the state itself changes later.
void DesktopProbe::changeNetWmState(Window window, long action, const std::string& state) const {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = atom("_NET_WM_STATE");
  e.xclient.format = 32;
  e.xclient.data.l[0] = action;
  e.xclient.data.l[1] = static_cast<long>(atom(state.c_str()));
  e.xclient.data.l[3] = 2;  // a pager, like wmctrl
  XSendEvent(m_display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(m_display, False);
}

void DesktopProbe::activate(Window window) const {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
  e.xclient.format = 32;
  // Again the mark of a pager, which stands for a direct action of the user; a window manager may
  // turn down the same request from an ordinary application.
  e.xclient.data.l[0] = 2;
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(m_display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(m_display, False);
}

// Fails when another client holds the keyboard. A granted grab lasts until ungrab() or the end of
// the connection, and keys meanwhile go to this connection instead of the focused window.
bool DesktopProbe::grabKeyboard() const {
  const int status = XGrabKeyboard(m_display, root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  return status == GrabSuccess;
}

bool DesktopProbe::grabPointer() const {
  const int status = XGrabPointer(m_display, root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                  None, None, CurrentTime);
  return status == GrabSuccess;
}

void DesktopProbe::ungrab() const {
  XUngrabKeyboard(m_display, CurrentTime);
  XUngrabPointer(m_display, CurrentTime);
  // Makes the server handle both releases before the return, so another connection can take the
  // grabs right afterwards.
  XSync(m_display, False);
}

// Asks the server itself, while activeWindow() reads what the window manager has published; the
// two can differ for a while.
Window DesktopProbe::inputFocus() const {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(m_display, &focus, &revert);
  return focus;
}

std::vector<Window> DesktopProbe::rootStacking() const {
  Window rootReturn = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  // The children come bottom first. The pointer stays null for a root without children, so both
  // the copy and the free test it.
  if (XQueryTree(m_display, root(), &rootReturn, &parent, &children, &count) && children) {
    result.assign(children, children + count);
  }
  if (children) XFree(children);
  return result;
}

// Sets the properties before mapping, since the window manager looks at them when it takes the
// window over. Then waits in turn for the window to be managed and, without position hints, to be
// viewable and moved. Waits that run out are not reported.
Window DesktopProbe::createWindow(const WindowSpec& spec) const {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = spec.overrideRedirect ? True : False;
  attributes.background_pixel = BlackPixel(m_display, DefaultScreen(m_display));
  const Window w = XCreateWindow(m_display, root(), spec.x, spec.y, static_cast<unsigned>(spec.width),
                                 static_cast<unsigned>(spec.height), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  if (spec.netWmName) {
    XChangeProperty(m_display, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(spec.netWmName->data()),
                    static_cast<int>(spec.netWmName->size()));
  }
  if (spec.wmName) {
    XChangeProperty(m_display, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(spec.wmName->data()),
                    static_cast<int>(spec.wmName->size()));
  }
  if (spec.pid) {
    // Format-32 data is passed as an array of C longs whatever their size, so the pid has to be a
    // long; a pointer to a 32-bit pid_t would make Xlib read past it.
    const long pid = *spec.pid;
    XChangeProperty(m_display, w, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
  }
  if (spec.undecorated) {
    // _MOTIF_WM_HINTS: flags = decorations, decorations = none.
    const long hints[5] = {2, 0, 0, 0, 0};
    const Atom motif = atom("_MOTIF_WM_HINTS");
    XChangeProperty(m_display, w, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
  }
  if (spec.dock) {
    const Atom dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(m_display, w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
  }
  if (spec.positionHints) {
    // Keep the requested position instead of the window manager's placement.
    XSizeHints hints{};
    // These flags say that the user chose the place and size, which window managers respect more
    // than a program's own wish.
    hints.flags = USPosition | USSize;
    hints.x = spec.x;
    hints.y = spec.y;
    hints.width = spec.width;
    hints.height = spec.height;
    XSetWMNormalHints(m_display, w, &hints);
  }
  XMapWindow(m_display, w);
  XSync(m_display, False);
  // Requests to the window manager about a window it does not manage yet are lost.
  if (!spec.overrideRedirect) {
    waitUntil([&] {
      const std::vector<Window> managed = clients();
      return std::find(managed.begin(), managed.end(), w) != managed.end();
    });
  }
  if (!spec.positionHints) {
    // The move waits until the window is on screen, because the window manager places it while
    // mapping it and could undo an earlier move.
    waitUntil([&] { return isViewable(w); });
    XMoveWindow(m_display, w, spec.x, spec.y);
    XSync(m_display, False);
    waitUntil([&] { return rootPosition(w) == std::make_pair(spec.x, spec.y); });
  }
  return w;
}

// Being override-redirect, the window is neither placed nor framed by the window manager, so it
// covers exactly the rectangle. The server paints the background itself, so the colour shows
// without any handling of expose events.
Window DesktopProbe::createColouredWindow(const ui::Rect& rect, unsigned long rgb) const {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = rgb;  // the 24-bit TrueColor visual of the test server
  const Window w = XCreateWindow(m_display, root(), rect.left, rect.top, static_cast<unsigned>(rect.width()),
                                 static_cast<unsigned>(rect.height()), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapWindow(m_display, w);
  XSync(m_display, False);
  waitUntil([&] { return isViewable(w); });
  return w;
}

// Removes the monitors of the last call before adding new ones, which frees their names for use
// again. The &= does not short-circuit, so xrandr still runs for the rest after one refusal, and
// the result tells whether all runs succeeded.
bool DesktopProbe::setMonitors(const std::vector<ui::Rect>& monitors) {
  bool agreed = true;
  for (const std::string& name : m_monitors) agreed &= runTool({"xrandr", "--delmonitor", name}) == 0;
  m_monitors.clear();
  for (const ui::Rect& m : monitors) {
    // Numbered by the count so far: probe0, probe1 and so on, starting over in each call because
    // the list has just been cleared. A 1920x1080 monitor at the origin gets the geometry
    // 1920/508x1080/285+0+0, since 1920 * 254 / 960 is 508 mm and the height is rounded down.
    const std::string name = "probe" + std::to_string(m_monitors.size());
    // Physical sizes for 96 dpi; the first takes the server's one output, which makes it primary.
    const std::string geometry = std::to_string(m.width()) + "/" + std::to_string(m.width() * 254 / 960) +
                                 "x" + std::to_string(m.height()) + "/" +
                                 std::to_string(m.height() * 254 / 960) + "+" + std::to_string(m.left) + "+" +
                                 std::to_string(m.top);
    const bool first = m_monitors.empty();
    // The asterisk before the name is xrandr's mark for the primary monitor, and "none" defines a
    // monitor without an output.
    agreed &= runTool({"xrandr", "--setmonitor", (first ? "*" : "") + name, geometry,
                       first ? "screen" : "none"}) == 0;
    m_monitors.push_back(name);
  }
  return agreed;
}

void DesktopProbe::destroyWindow(Window window) const {
  XDestroyWindow(m_display, window);
  // By the return the server has handled the destruction, so other connections no longer find the
  // window.
  XSync(m_display, False);
}

}  // namespace x11test
