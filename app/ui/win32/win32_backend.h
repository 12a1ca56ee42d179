#pragma once
// The Win32 back end of the dialog framework: real dialogs from the
// templates, GDI painting, the shell's notification area, message boxes and
// the thread's one message loop (which the desktop services' hidden windows
// share). Installed with ui::setBackend; its resources (the icons) come from
// the program's own module.
//
// Desktop notifications: Windows has no notification daemon; notify() shows
// a balloon at the first of the program's tray icons that is in the
// notification area, and nothing while there is none.

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "backend_window.h"
#include "ui/backend.h"
#include "window_timers.h"

namespace ui::win32 {

class ConsoleTermination;
class Win32TrayIcon;

class Win32Backend final : public Backend, private BackendWindow::Listener {
 public:
  Win32Backend();
  ~Win32Backend() override;

  // The hidden window that owns the tray icons and receives posted tasks.
  HWND hiddenWindow() const { return m_window.handle(); }

  std::unique_ptr<WindowPeer> createWindow(WindowEvents& events, const DialogTemplate& templ,
                                           WindowPeer* owner) override;
  std::unique_ptr<TrayIconPeer> createTrayIcon(TrayEvents& events, int iconId) override;
  int messageBox(WindowPeer* owner, const MessageBoxRequest& request) override;
  int trackPopupMenu(const MenuTemplate& menu, Point at, WindowPeer& owner) override;
  Point cursorPos() const override;
  std::unique_ptr<Bitmap> grabDesktop() override;
  void notify(const kpl::String& title, const kpl::String& text) override;
  void post(std::function<void()> task) override;
  void setTerminationHandler(std::function<void()> handler) override;
  int runEventLoop() override;
  void quit(int exitCode) override;

 private:
  // BackendWindow::Listener
  void runPostedTask() override;
  void trayCallback(WPARAM wParam, LPARAM lParam) override;
  void trayHostCreated() override;
  void terminationRequested() override;

  TimerPhase m_timerPhase;
  BackendWindow m_window;
  std::unique_ptr<ConsoleTermination> m_console;
  std::function<void()> m_terminationHandler;
  std::mutex m_tasksLock;  // post() may come from another thread
  std::deque<std::function<void()>> m_tasks;
  std::vector<Win32TrayIcon*> m_trayIcons;
};

}  // namespace ui::win32
