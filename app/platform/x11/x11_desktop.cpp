/*
 * Carries out window, panel, hotkey, power and beep requests over one X connection that it owns.
 * processEvents() empties the event queue: key presses become posted tasks, the remaining events
 * go to the title, full-screen and idle watches, and a due full-screen judgement follows at the
 * end. Handlers run later, from the tasks given to post(). Window lookups, screen geometry and the
 * bell are worked out here; the other requests go to the member that keeps their state.
 */
#include "x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <thread>

#include "kpl/time_kpl.h"
#include "pulse_tone.h"
#include "utf8_text.h"
#include "x_error_trap.h"
#include "x_event_mask.h"

namespace ui::x11 {

namespace {

// The range of tones a PC speaker beep accepts; others fail at once.
constexpr uintc c_lowestBeepHz = 37;
constexpr uintc c_highestBeepHz = 32767;

constexpr long c_netWmStateAdd = 1;
constexpr long c_sourceApplication = 1;

}  // namespace

X11Desktop::Connection::Connection(Display* d) : display(d) { XErrorTrap::adopt(display); }

X11Desktop::Connection::~Connection() {
  XCloseDisplay(display);
  XErrorTrap::forget(display);
}

std::unique_ptr<X11Desktop> X11Desktop::open(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  return std::unique_ptr<X11Desktop>(new X11Desktop(display));
}

// Members are initialised in the header's order, not this list's: m_connection has to come first,
// and m_atoms before the parts that take it. The screen callback needs only m_display and m_root,
// both set by then.
X11Desktop::X11Desktop(Display* display)
    : m_connection(display),
      m_display(display),
      m_root(DefaultRootWindow(display)),
      m_atoms(XAtoms::intern(display)),
      m_hotkeys(display, m_root),
      m_panels(display, m_root, m_atoms),
      m_power(display, X11DisplayPower::detect(display)),
      m_fullScreen(display, m_root, m_atoms, [this] { return screenRects(); }),
      m_idle(display),
      m_titles(display, m_root, m_atoms) {
  // The window titles follow the root's client list.
  addEventMask(m_display, m_root, PropertyChangeMask);
  // An instance that died during a rest left the panels hidden and perhaps the display off.
  if (m_panels.recoverAbandoned()) m_power.setOn(true);
}

// Members go in reverse order, so m_panels, whose destructor maps panels still hidden, finds the
// connection open.
X11Desktop::~X11Desktop() = default;

int X11Desktop::connectionFd() const { return ConnectionNumber(m_display); }

// Waiting for a reply can pull events off the socket into Xlib's queue, and the descriptor does
// not turn readable for those again. QueuedAlready counts them without reading or flushing.
bool X11Desktop::hasPendingWork() const {
  return XEventsQueued(m_display, QueuedAlready) > 0 || m_fullScreen.isUpdateDue();
}

void X11Desktop::processEvents() {
  while (XPending(m_display) > 0) {
    XEvent event{};
    XNextEvent(m_display, &event);
    if (event.type == KeyPress) {
      // Posts the id, not the handler: fire() looks it up when the task runs, so a hotkey removed
      // in between stays silent.
      for (int id : m_hotkeys.matches(event.xkey)) post([this, id] { m_hotkeys.fire(id); });
    } else if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      // A changed pointer mapping moves no keys, so the grabs can stay.
      if (event.xmapping.request != MappingPointer) m_hotkeys.remap();
    } else {
      m_titles.noteEvent(event);
      m_fullScreen.noteEvent(event);
      m_idle.noteEvent(event);
    }
  }
  // Once after the whole batch: ten events that each mark a judgement as due cost a single one.
  m_fullScreen.update();
}

void X11Desktop::post(std::function<void()> task) { m_posted.push_back(std::move(task)); }

void X11Desktop::runPosted() {
  // One at a time: a task may run a loop that calls here again.
  while (!m_posted.empty()) {
    // Taken off the queue before it runs, so a nested runPosted() goes on with the next task
    // instead of repeating this one.
    const std::function<void()> task = std::move(m_posted.front());
    m_posted.pop_front();
    task();
  }
}

std::vector<Rect> X11Desktop::screenRects() const {
  std::vector<Rect> screens;
  int eventBase = 0;
  int errorBase = 0;
  if (XRRQueryExtension(m_display, &eventBase, &errorBase)) {
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(m_display, m_root, True, &count);
    for (int i = 0; i < count; ++i) {
      const XRRMonitorInfo& m = monitors[i];
      // Right and bottom are exclusive: a 1920x1080 monitor at (1920, 0) gives {1920, 0, 3840,
      // 1080}.
      const Rect rect{m.x, m.y, m.x + m.width, m.y + m.height};
      if (m.primary) {
        // Monitors A, B (primary), C come out as B, A, C; primaryScreenRect() relies on the
        // primary one being first.
        screens.insert(screens.begin(), rect);
      } else {
        screens.push_back(rect);
      }
    }
    if (monitors) XRRFreeMonitors(monitors);
  }
  // Without RandR or monitors the whole X screen stands in, so the result is never empty and
  // front() has an element.
  if (screens.empty()) {
    const int screen = DefaultScreen(m_display);
    screens.push_back(Rect{0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)});
  }
  return screens;
}

Rect X11Desktop::primaryScreenRect() const { return screenRects().front(); }

WindowId X11Desktop::findWindowByTitle(std::u16string_view title) const {
  const std::string wanted = toUtf8(title);
  // Managed windows first; then the root's children, which hold the
  // override-redirect windows and everything on a desktop without a window manager.
  for (const std::vector<Window>& candidates :
       {readWindows(m_display, m_root, m_atoms.netClientList), rootChildren(m_display, m_root)}) {
    for (Window window : candidates) {
      const std::optional<std::string> name = readTitle(m_display, window, m_atoms);
      if (name && *name == wanted) return window;
    }
  }
  return c_noWindow;
}

std::vector<WindowId> X11Desktop::findWindowsByTitles(const std::vector<std::u16string>& titles) const {
  std::vector<std::string> wanted;
  wanted.reserve(titles.size());
  for (const std::u16string& title : titles) wanted.push_back(toUtf8(title));
  const std::vector<Window> found = m_titles.find(wanted);
  return std::vector<WindowId>(found.begin(), found.end());
}

bool X11Desktop::isWindowAlive(Window window) const {
  if (window == None) return false;
  XWindowAttributes attributes{};
  return XGetWindowAttributes(m_display, window, &attributes) != 0;
}

bool X11Desktop::minimizeWindow(WindowId window) {
  if (!isWindowAlive(window)) return false;
  // Only a request to the window manager: true means that the window existed and the request was
  // sent, not that it is minimized.
  XIconifyWindow(m_display, window, DefaultScreen(m_display));
  XFlush(m_display);
  return true;
}

bool X11Desktop::raiseTopmost(WindowId window) {
  if (!isWindowAlive(window)) return false;
  // Managed windows: ask the window manager to keep it above; override-redirect
  // windows have none and are simply raised.
  XEvent message{};
  message.xclient.type = ClientMessage;
  // The message names the target window but is sent to the root, where the window manager listens.
  // l[2] stays 0: no second state changes.
  message.xclient.window = window;
  message.xclient.message_type = m_atoms.netWmState;
  message.xclient.format = 32;
  message.xclient.data.l[0] = c_netWmStateAdd;
  message.xclient.data.l[1] = static_cast<long>(m_atoms.netWmStateAbove);
  message.xclient.data.l[3] = c_sourceApplication;
  // The window can vanish after the check above; the error then lands in the trap and makes the
  // result false.
  XErrorTrap trap(m_display);
  XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XRaiseWindow(m_display, window);
  return trap.sync() == Success;
}

bool X11Desktop::hidePanels() { return m_panels.hide(); }

void X11Desktop::showPanels() { m_panels.show(); }

void X11Desktop::setDisplayPower(bool on) { m_power.setOn(on); }

bool X11Desktop::registerHotkey(int id, uintc modifiers, char key, HotkeyHandler handler) {
  return m_hotkeys.add(id, modifiers, key, std::move(handler));
}

void X11Desktop::unregisterHotkey(int id) { m_hotkeys.remove(id); }

void X11Desktop::watchFullScreen(FullScreenHandler handler) {
  m_fullScreen.watch(m_fullScreenReports.relay(std::move(handler)));
}

bool X11Desktop::watchIdle(uintc thresholdMs, IdleHandler handler) {
  // The idle watch can report from inside watch(); the relay posts that report, so the handler
  // does not run within this call.
  return m_idle.watch(thresholdMs, m_idleReports.relay(std::move(handler)));
}

void X11Desktop::beep(uintc frequencyHz, uintc durationMs) {
  if (frequencyHz < c_lowestBeepHz || frequencyHz > c_highestBeepHz || durationMs == 0) return;
  if (playPulseTone(frequencyHz, durationMs)) return;
  ringBell(frequencyHz, durationMs);
}

void X11Desktop::ringBell(uintc frequencyHz, uintc durationMs) {
  // Beeps come from the program's sound thread: a connection of the bell's own
  // leaves the desktop's connection to the UI thread alone.
  Display* display = XOpenDisplay(DisplayString(m_display));
  if (!display) return;
  const Connection connection(display);
  XKeyboardState previous{};
  // Pitch and duration are settings of the server, shared by its clients, so the old values are
  // kept and put back after the bell.
  XGetKeyboardControl(display, &previous);
  XKeyboardControl control{};
  control.bell_pitch = static_cast<int>(frequencyHz);
  control.bell_duration = static_cast<int>(durationMs);
  XErrorTrap trap(display);
  XChangeKeyboardControl(display, KBBellPitch | KBBellDuration, &control);
  XBell(display, 0);
  // Sends the bell before the sleep; left in the output buffer it would ring only afterwards.
  trap.sync();
  // The bell does not say when it ends; its length is known.
  std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
  control.bell_pitch = static_cast<int>(previous.bell_pitch);
  control.bell_duration = static_cast<int>(previous.bell_duration);
  XChangeKeyboardControl(display, KBBellPitch | KBBellDuration, &control);
  trap.sync();
}

uintc X11Desktop::tickCount() const { return kpl::getTickCount(); }

std::uint64_t X11Desktop::uptimeSeconds() const { return kpl::getUptimeSeconds(); }

}  // namespace ui::x11
