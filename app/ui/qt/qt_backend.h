#pragma once
// The Qt 6 Widgets back end of the dialog framework. It owns the
// QApplication, so it comes first (the platform's factory makes it) and is
// installed with ui::setBackend. Posted messages travel as Qt events, so they are delivered
// by the event loop (or a modal loop) after the current handler returns.

#include <QApplication>
#include <QIcon>
#include <functional>
#include <memory>
#include <vector>

#include "input_grabs.h"
#include "timer_first_interval.h"
#include "ui/backend.h"
#include "window_mirror.h"

namespace ui::qt {

class QtTrayIcon;
class TerminationSignals;

class QtBackend : public Backend {
 public:
  // Answers a message box instead of the user (tests): gets the request and
  // returns the id of the button to press.
  using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;

  QtBackend(int& argc, char** argv);
  ~QtBackend() override;

  QApplication& application() { return m_app; }
  void setMessageBoxHook(MessageBoxHook hook) { m_messageBoxHook = std::move(hook); }

  static constexpr int c_programIconId = 128;
  // The icon resource (the program's icon is c_programIconId), at every size it comes in.
  QIcon icon(const Icon& icon) const;

  // The keyboard and pointer of the c_styleKeyboardGrab windows.
  InputGrabs& grabs() { return m_grabs; }
  TimerPhase& timerPhase() { return m_timerPhase; }
  // Null unless the platform adapter installed one; it keeps it alive while installed.
  WindowMirror* windowMirror() const { return m_windowMirror; }
  void setWindowMirror(WindowMirror* mirror) { m_windowMirror = mirror; }

  // Tray icons hear of a (re)started tray host through these: the platform
  // adapter, which sees the window system's own messages, announces it.
  void addTray(QtTrayIcon* tray);
  void removeTray(QtTrayIcon* tray);
  void announceTrayHost();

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
  class Dispatcher;

  QApplication m_app;
  std::unique_ptr<Dispatcher> m_dispatcher;
  std::unique_ptr<TerminationSignals> m_terminationSignals;
  std::function<void()> m_terminationHandler;
  MessageBoxHook m_messageBoxHook;
  InputGrabs m_grabs;
  TimerPhase m_timerPhase;
  WindowMirror* m_windowMirror = nullptr;
  std::vector<QtTrayIcon*> m_trays;
};

}  // namespace ui::qt
