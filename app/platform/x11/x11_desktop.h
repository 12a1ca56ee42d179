#pragma once
// The desktop services on an X11 desktop, over a connection of their own so
// that their event masks, grabs and errors never mix with the toolkit's. The
// owner feeds events in: when connectionFd() is readable, or when
// hasPendingWork() says so before the event loop sleeps, it calls
// processEvents(), which posts each hotkey press, full-screen and idle report as a
// task of its own (post()): a handler may run a modal loop, which must not
// find processEvents() still on the stack. Opening
// the services puts back the panels that an instance which died during a rest
// left hidden, and switches the display on again.

#include <X11/Xlib.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "ui/desktop_services.h"
#include "ui/report_relay.h"
#include "x11_display_power.h"
#include "x11_full_screen_watch.h"
#include "x11_hotkeys.h"
#include "x11_idle_watch.h"
#include "x11_panels.h"
#include "x11_window_titles.h"
#include "x_properties.h"

namespace ui::x11 {

class X11Desktop : public DesktopServices {
 public:
  // Connects to `displayName` (null: $DISPLAY); null when that fails.
  static std::unique_ptr<X11Desktop> open(const char* displayName = nullptr);

  ~X11Desktop() override;

  int connectionFd() const;
  // Events already read into the connection's queue, or a judgement due.
  bool hasPendingWork() const;
  void processEvents();
  // Runs the tasks that post() queued, oldest first, for an owner without an
  // event loop of its own (a subclass that posts to one never queues here).
  void runPosted();

  X11DisplayPower::Method displayPowerMethod() const { return m_power.method(); }
  // For servers whose power method cannot be tried (tests).
  void useDisplayPowerMethod(X11DisplayPower::Method method) { m_power = X11DisplayPower(m_display, method); }

  Rect primaryScreenRect() const override;
  std::vector<Rect> screenRects() const override;
  WindowId findWindowByTitle(std::u16string_view title) const override;
  std::vector<WindowId> findWindowsByTitles(const std::vector<std::u16string>& titles) const override;
  bool minimizeWindow(WindowId window) override;
  bool raiseTopmost(WindowId window) override;
  bool hidePanels() override;
  void showPanels() override;
  void setDisplayPower(bool on) override;
  bool registerHotkey(int id, uintc modifiers, char key, HotkeyHandler handler) override;
  void unregisterHotkey(int id) override;
  void watchFullScreen(FullScreenHandler handler) override;
  bool watchIdle(uintc thresholdMs, IdleHandler handler) override;
  void beep(uintc frequencyHz, uintc durationMs) override;
  uintc tickCount() const override;
  std::uint64_t uptimeSeconds() const override;

 protected:
  explicit X11Desktop(Display* display);
  // Hands the task to the owner's event loop, to run after the current event
  // handling has returned; here it waits for runPosted().
  virtual void post(std::function<void()> task);

 private:
  // Owns the connection; declared first so that it closes after everything using it.
  struct Connection {
    explicit Connection(Display* display);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();
    Display* display;
  };

  bool isWindowAlive(Window window) const;
  void ringBell(uintc frequencyHz, uintc durationMs);

  Connection m_connection;
  Display* m_display;
  Window m_root;
  XAtoms m_atoms;
  // Before the watches, which call them until they go.
  ReportRelay m_fullScreenReports{[this](std::function<void()> task) { post(std::move(task)); }};
  ReportRelay m_idleReports{[this](std::function<void()> task) { post(std::move(task)); }};
  X11Hotkeys m_hotkeys;
  X11Panels m_panels;
  X11DisplayPower m_power;
  X11FullScreenWatch m_fullScreen;
  X11IdleWatch m_idle;
  // Asking for titles is const; the cache behind it is not.
  mutable X11WindowTitles m_titles;
  std::deque<std::function<void()>> m_posted;
};

}  // namespace ui::x11
