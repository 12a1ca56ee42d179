#pragma once
// The desktop services on a Win32 desktop. They live on the user-interface
// thread, on a hidden window of their own whose messages that thread's loop
// dispatches; hotkey presses, full-screen news and idle reports are posted to that window
// and handled from the loop, never inside a call of these services. Nothing
// here waits on another program's windows.

#include <windows.h>

#include <cstdint>
#include <functional>

#include "full_screen_watch.h"
#include "hotkeys.h"
#include "idle_watch.h"
#include "services_window.h"
#include "taskbars.h"
#include "ui/desktop_services.h"
#include "ui/report_relay.h"

namespace platform::win32 {

class Win32Desktop final : public ui::DesktopServices {
 public:
  // The message the shell sends its appbar news to window() with.
  static constexpr UINT c_msgAppBarNews = WM_APP + 0x7f1;

  // On the thread that runs the user interface's message loop. Puts back the
  // taskbars that an instance which died during a rest left hidden, and
  // switches the displays on again.
  Win32Desktop();
  ~Win32Desktop() override;

  // The services' hidden window: hotkeys and the shell's news arrive there.
  HWND window() const { return m_window.handle(); }

  ui::Rect primaryScreenRect() const override;
  std::vector<ui::Rect> screenRects() const override;
  ui::WindowId findWindowByTitle(std::u16string_view title) const override;
  std::vector<ui::WindowId> findWindowsByTitles(const std::vector<std::u16string>& titles) const override;
  bool minimizeWindow(ui::WindowId window) override;
  bool raiseTopmost(ui::WindowId window) override;
  bool hidePanels() override;
  void showPanels() override;
  void setDisplayPower(bool on) override;
  bool registerHotkey(int id, uintc modifiers, char key, ui::HotkeyHandler handler) override;
  void unregisterHotkey(int id) override;
  void watchFullScreen(ui::FullScreenHandler handler) override;
  bool watchIdle(uintc thresholdMs, ui::IdleHandler handler) override;
  void beep(uintc frequencyHz, uintc durationMs) override;
  uintc tickCount() const override;
  std::uint64_t uptimeSeconds() const override;

 private:
  bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // First, so that it goes last: the others unregister from it.
  ServicesWindow m_window;
  // Before the watches, which call them until they go.
  ui::ReportRelay m_fullScreenReports{[this](std::function<void()> task) { m_window.post(std::move(task)); }};
  ui::ReportRelay m_idleReports{[this](std::function<void()> task) { m_window.post(std::move(task)); }};
  Hotkeys m_hotkeys;
  FullScreenWatch m_fullScreen;
  IdleWatch m_idle;
  Taskbars m_taskbars;
};

}  // namespace platform::win32
