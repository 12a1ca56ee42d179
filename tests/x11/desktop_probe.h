#pragma once
// A connection of the test's own that looks at the desktop from outside, as
// xprop and xdotool would; with the child programs and polling of the tests.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/wait_until.h"
#include "ui/geometry.h"

namespace x11test {

using kpl::test::ChildProcess;
using kpl::test::runTool;
using kpl::test::waitUntil;

// Runs xdotool with the arguments to its end: keys and clicks as a user's,
// through the XTEST extension.
void xdotool(const std::vector<std::string>& arguments);

class DesktopProbe {
 public:
  DesktopProbe();
  DesktopProbe(const DesktopProbe&) = delete;
  DesktopProbe& operator=(const DesktopProbe&) = delete;
  ~DesktopProbe();

  Display* display() const { return m_display; }
  Window root() const { return DefaultRootWindow(m_display); }
  Atom atom(const char* name) const;

  std::vector<Window> clients() const;
  // The managed window with this exact _NET_WM_NAME or WM_NAME, or None.
  Window findClient(const std::string& title) const;
  // Waits for it to be managed (and, if asked, for its _NET_WM_PID).
  Window waitForClient(const std::string& title, std::optional<pid_t> pid = std::nullopt) const;

  std::vector<std::string> netWmState(Window window) const;
  bool hasNetWmState(Window window, const std::string& state) const;
  // ICCCM WM_STATE: 1 normal, 3 iconic, 0 withdrawn or missing.
  long wmState(Window window) const;
  bool isViewable(Window window) const;
  // The window's top-left corner in root coordinates.
  std::pair<int, int> rootPosition(Window window) const;
  Window activeWindow() const;
  std::vector<Window> stacking() const;
  // _NET_WORKAREA of desktop 0: x, y, width, height.
  std::vector<long> workArea() const;

  // Asks the window manager to change _NET_WM_STATE (1 add, 0 remove), as wmctrl -b does.
  void changeNetWmState(Window window, long action, const std::string& state) const;
  void activate(Window window) const;
  // Tries to take the whole keyboard (pointer) for this connection, as another
  // program would; true when granted.
  bool grabKeyboard() const;
  bool grabPointer() const;
  void ungrab() const;
  // The window with the keyboard focus (None, PointerRoot or a window).
  Window inputFocus() const;
  // The root's children, bottom to top: override-redirect windows and frames.
  std::vector<Window> rootStacking() const;

  // A top-level window of this process with the given title properties.
  struct WindowSpec {
    std::optional<std::string> netWmName;  // UTF-8
    std::optional<std::string> wmName;     // Latin-1 (STRING)
    bool overrideRedirect = false;
    bool undecorated = false;
    bool dock = false;          // _NET_WM_WINDOW_TYPE_DOCK
    bool positionHints = true;  // false: the window manager places it, then it is moved
    int x = 40, y = 40, width = 200, height = 100;
    std::optional<long> pid;  // _NET_WM_PID
  };
  Window createWindow(const WindowSpec& spec) const;
  // An override-redirect window filled with the colour (0xRRGGBB), mapped.
  Window createColouredWindow(const ui::Rect& rect, unsigned long rgb) const;
  void destroyWindow(Window window) const;

  // Splits the server's screen into these RandR monitors (as xrandr
  // --setmonitor does), the first one primary; an empty list gives the
  // server its own single monitor back. False when xrandr refused.
  bool setMonitors(const std::vector<ui::Rect>& monitors);

 private:
  Display* m_display;
  std::vector<std::string> m_monitors;  // the names set by setMonitors
};

}  // namespace x11test
