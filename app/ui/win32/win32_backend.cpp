/*
 * Connects the framework's back end interface to the Win32 windows, tray icons, menus and message
 * loop. Work posted from other threads is queued under a lock and announced by a message to the
 * hidden window, so it runs on the thread of the loop. The tray icons enter and leave a shared
 * list by themselves; shell callbacks, balloons and the news of a new notification area find their
 * icon there.
 */
#include "win32_backend.h"

#include <commctrl.h>

#include <algorithm>

#include "console_termination.h"
#include "gdi_painter.h"
#include "message_box.h"
#include "message_loop.h"
#include "popup_menu.h"
#include "win32_tray.h"
#include "win32_window.h"

namespace ui::win32 {
namespace {

// A null peer, or one that is no Win32WindowPeer, gives a null handle, which the callers pass on
// as "no owner".
HWND handleOf(WindowPeer* peer) {
  auto* window = dynamic_cast<Win32WindowPeer*>(peer);
  return window != nullptr ? window->handle() : nullptr;
}

// The classic notification timeout; the shell keeps its own since Windows Vista.
constexpr uintc c_notifyTimeoutMs = 10000;

}  // namespace

Win32Backend::Win32Backend() : m_window(*this) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Made in the body because it needs the hidden window's handle. Members are destroyed in reverse
  // order of declaration, so it also goes before that window.
  m_console = std::make_unique<ConsoleTermination>(m_window.handle(), BackendWindow::c_msgTerminate);
}

// Defaulted here and not in the header, where ConsoleTermination is incomplete and unique_ptr
// could not delete it.
Win32Backend::~Win32Backend() = default;

std::unique_ptr<WindowPeer> Win32Backend::createWindow(WindowEvents& events, const DialogTemplate& templ,
                                                       WindowPeer* owner) {
  return Win32WindowPeer::create(m_timerPhase, events, templ, handleOf(owner));
}

std::unique_ptr<TrayIconPeer> Win32Backend::createTrayIcon(TrayEvents& events, int iconId) {
  return std::make_unique<Win32TrayIcon>(events, iconId, m_window.handle(), BackendWindow::c_msgTrayCallback,
                                         m_trayIcons);
}

int Win32Backend::messageBox(WindowPeer* owner, const MessageBoxRequest& request) {
  return showMessageBox(handleOf(owner), request);
}

int Win32Backend::trackPopupMenu(const MenuTemplate& menu, Point at, WindowPeer& owner) {
  return win32::trackPopupMenu(menu, at, handleOf(&owner));
}

Point Win32Backend::cursorPos() const {
  POINT pos{};
  GetCursorPos(&pos);
  return Point{pos.x, pos.y};
}

std::unique_ptr<Bitmap> Win32Backend::grabDesktop() { return grabPrimaryScreen(); }

void Win32Backend::notify(const kpl::String& title, const kpl::String& text) {
  const auto added = std::find_if(m_trayIcons.begin(), m_trayIcons.end(),
                                  [](const Win32TrayIcon* icon) { return icon->isAdded(); });
  if (added != m_trayIcons.end()) (*added)->showBalloon(title, text, c_notifyTimeoutMs);
}

void Win32Backend::post(std::function<void()> task) {
  {
    const std::lock_guard<std::mutex> lock(m_tasksLock);
    m_tasks.push_back(std::move(task));
  }
  // One message per task: each runs on its own turn of the loop, in order.
  PostMessageW(m_window.handle(), BackendWindow::c_msgRunPostedTask, 0, 0);
}

void Win32Backend::runPostedTask() {
  std::function<void()> task;
  {
    const std::lock_guard<std::mutex> lock(m_tasksLock);
    if (m_tasks.empty()) return;
    task = std::move(m_tasks.front());
    m_tasks.pop_front();
  }
  // Runs outside the lock: a task may call post(), which would deadlock on the mutex if it were
  // still held.
  task();
}

void Win32Backend::trayCallback(WPARAM wParam, LPARAM lParam) {
  // With lParam 0x0081007B the icon id is 0x81 and the event 0x7B (WM_CONTEXTMENU). Only 16 bits
  // carry the id, so an icon with a larger one would not be found.
  const int iconId = HIWORD(lParam);
  for (Win32TrayIcon* icon : m_trayIcons) {
    if (icon->iconId() == iconId) {
      icon->callback(wParam, lParam);
      return;
    }
  }
}

void Win32Backend::trayHostCreated() {
  // A copy: an owner may remove or make icons while it hears of the new host.
  const std::vector<Win32TrayIcon*> icons = m_trayIcons;
  for (Win32TrayIcon* icon : icons) {
    // The copied pointers may be stale by now, so each is looked up in the live list before it is
    // used.
    if (std::find(m_trayIcons.begin(), m_trayIcons.end(), icon) != m_trayIcons.end()) icon->hostCreated();
  }
}

void Win32Backend::setTerminationHandler(std::function<void()> handler) {
  m_terminationHandler = std::move(handler);
}

void Win32Backend::terminationRequested() {
  if (!m_terminationHandler) {
    quit(0);
    return;
  }
  // A copy: the handler may replace itself.
  const std::function<void()> handler = m_terminationHandler;
  handler();
}

int Win32Backend::runEventLoop() {
  const int exitCode = runMessageLoop();
  m_console->loopEnded();
  return exitCode;
}

void Win32Backend::quit(int exitCode) { PostQuitMessage(exitCode); }

}  // namespace ui::win32
