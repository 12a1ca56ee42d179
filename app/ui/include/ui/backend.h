#pragma once
// The seam between the toolkit-free dialog framework and a real (or fake)
// window system. One back end is installed at start-up: the Qt one in the
// program, the recording fake in tests. Window classes never see this file's
// peers; they talk to ui::Dialog, ui::TrayIcon and the free functions.

#include <functional>
#include <memory>

#include "kpl/string_kpl.h"
#include "ui/dialog_template.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "ui/painter.h"

namespace ui {

// What a window reports to its dialog, always on the user-interface thread
// and from the event loop (or a modal loop).
class WindowEvents {
 public:
  // A button was pressed; Enter gives the default button's id (or OK),
  // Escape gives Cancel.
  virtual void windowCommand(int id) = 0;
  // The close box or the desktop's close key.
  virtual void windowClose() = 0;
  // An item of the window menu, or the minimise box (c_scMinimize).
  virtual void windowSysCommand(uintc id) = 0;
  virtual void windowTimer(int id) = 0;
  // The window needs drawing: first the background (false: the back end
  // fills it with the dialog colour), then the content.
  virtual bool windowEraseBackground(Painter& painter) = 0;
  virtual void windowPaint(Painter& painter) = 0;
  // The hotkey `id` was pressed while this window held the keyboard.
  virtual void windowHotkey(int id) = 0;

 protected:
  virtual ~WindowEvents() = default;
};

// One real window made from a template.
class WindowPeer {
 public:
  WindowPeer() = default;
  WindowPeer(const WindowPeer&) = delete;
  WindowPeer& operator=(const WindowPeer&) = delete;
  // Destroys the window at once: it is hidden and reports nothing more.
  virtual ~WindowPeer() = default;

  // Shows the window modal to the application and returns the result given
  // to endModal.
  virtual int runModal() = 0;
  virtual void endModal(int result) = 0;

  virtual void show(ShowMode mode) = 0;
  virtual bool isVisible() const = 0;
  // rect holds the new position (left, top) and size (width, height) in
  // desktop pixels; flags (PosFlag) say which parts to leave alone.
  virtual void setPos(ZOrder z, const Rect& rect, uintc flags) = 0;
  // The frame in desktop pixels, and the client area (left and top 0).
  virtual Rect windowRect() const = 0;
  virtual Rect clientRect() const = 0;

  // Starts or restarts the repeating timer `id`, precise to the millisecond.
  // Started from another window's tick of the same period, it may keep step
  // with that one (its first interval shorter), so that both wake the
  // process once.
  virtual void setTimer(int id, uintc periodMs) = 0;
  virtual void killTimer(int id) = 0;
  virtual void invalidate(bool erase) = 0;
  // Draws now what invalidate asked for.
  virtual void update() = 0;

  // false when there is no control `id`.
  virtual bool setItemText(int id, const kpl::String& text) = 0;
  virtual kpl::String itemText(int id) const = 0;
  virtual bool isChecked(int id) const = 0;
  virtual void setChecked(int id, bool checked) = 0;
  virtual void setFocusItem(int id) = 0;

  virtual void setTitle(const kpl::String& title) = 0;
  virtual kpl::String title() const = 0;
  virtual void setIcon(const Icon& icon) = 0;
  virtual void setForeground() = 0;
  // Asks for the user's attention once (taskbar flash, urgency hint).
  virtual void flash() = 0;
  // true: an application window with a taskbar button; false: a tool window without one.
  virtual void setTaskbarButton(bool appWindow) = 0;
  // Appends to the window menu; an empty text appends a separator.
  virtual void appendSystemMenuItem(uintc id, const kpl::String& text) = 0;

  // While this window holds the keyboard, the key `key` with `modifiers`
  // (HotkeyModifier) is reported as windowHotkey(id) rather than as a key.
  virtual void setHotkeyKey(int id, uintc modifiers, char key) = 0;
  virtual void clearHotkeyKey(int id) = 0;
};

// What a tray icon reports to its owner.
class TrayEvents {
 public:
  // at: where it happened on the screen, the pointer or the point the tray host gives.
  virtual void trayNotify(int iconId, TrayEvent event, Point at) = 0;
  // An item of the icon's menu was chosen in the tray host's own menu.
  virtual void trayMenuCommand(int commandId) = 0;
  // A tray host started (or restarted) on the desktop.
  virtual void trayHostCreated() = 0;

 protected:
  virtual ~TrayEvents() = default;
};

class TrayIconPeer {
 public:
  TrayIconPeer() = default;
  TrayIconPeer(const TrayIconPeer&) = delete;
  TrayIconPeer& operator=(const TrayIconPeer&) = delete;
  virtual ~TrayIconPeer() = default;

  virtual bool add(const Icon& icon, const kpl::String& tooltip) = 0;
  virtual bool setTooltip(const kpl::String& tooltip) = 0;
  virtual bool showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) = 0;
  virtual bool remove() = 0;
  // The menu the tray host may show itself; menu lives as long as the peer.
  virtual void setMenu(const MenuTemplate& menu) = 0;
  // A tray host is on the desktop now (an XEmbed tray or a StatusNotifierItem watcher).
  virtual bool isHostPresent() const = 0;
};

struct MessageBoxRequest {
  kpl::String text;
  kpl::String caption;
  uintc style = c_mbOk;  // MessageBoxStyle
};

class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;

  // A hidden window laid out from the template; owner may be null.
  virtual std::unique_ptr<WindowPeer> createWindow(WindowEvents& events, const DialogTemplate& templ,
                                                   WindowPeer* owner) = 0;
  virtual std::unique_ptr<TrayIconPeer> createTrayIcon(TrayEvents& events, int iconId) = 0;

  // Runs a message box modal to the application; returns c_idOk, c_idCancel, c_idYes or c_idNo.
  virtual int messageBox(WindowPeer* owner, const MessageBoxRequest& request) = 0;
  // Opens the menu at `at` (desktop pixels) and returns the chosen item's id, 0 when dismissed.
  virtual int trackPopupMenu(const MenuTemplate& menu, Point at, WindowPeer& owner) = 0;
  virtual Point cursorPos() const = 0;
  virtual std::unique_ptr<Bitmap> grabDesktop() = 0;
  // A desktop notification, shown by the session's notification daemon; nothing without one.
  virtual void notify(const kpl::String& title, const kpl::String& text) = 0;

  // Runs the task later, from the event loop, after what is being handled now.
  virtual void post(std::function<void()> task) = 0;
  // The handler runs from the event loop when the system asks the program to
  // end (SIGTERM, SIGINT or SIGHUP on POSIX), so that it can put the desktop
  // back first. Without a handler such a request ends the event loop with 0.
  virtual void setTerminationHandler(std::function<void()> handler) = 0;
  // The event loop; returns the code given to quit.
  virtual int runEventLoop() = 0;
  virtual void quit(int exitCode) = 0;
};

// The installed back end (not owned); null until one is installed.
void setBackend(Backend* backend);
Backend* currentBackend();

class DesktopServices;

// The installed desktop services (not owned); null until installed. Dialogs
// register their global hotkeys there.
void setDesktopServices(DesktopServices* services);
DesktopServices* currentDesktopServices();

}  // namespace ui
