/*
 * Carries out the desktop service calls through helpers for windows, taskbars, hotkeys and
 * watches, several of which share one hidden window. Messages to that window enter through
 * handleMessage(), which picks the helper concerned. Hotkey presses and watch reports then pass
 * through the window's task queue, so handlers run later, from the message loop.
 */
#include "win32_desktop.h"

#include <utility>

#include "display_power.h"
#include "monitors.h"
#include "tone_range.h"
#include "top_level_windows.h"

namespace platform::win32 {

namespace {

ui::WindowId toWindowId(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

HWND toHandle(ui::WindowId window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }

// Broadcast by the shell to every top-level window when it (re)starts.
UINT taskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace

Win32Desktop::Win32Desktop()
    : m_window([this](UINT message, WPARAM wParam, LPARAM lParam) {
        return handleMessage(message, wParam, lParam);
      }),
      m_hotkeys(m_window.handle()),
      m_fullScreen(m_window.handle(), c_msgAppBarNews),
      m_idle(m_window.handle()) {
  // An instance that died during a rest left the taskbars hidden and perhaps the displays off.
  if (m_taskbars.recoverAbandoned()) setDisplaysOn(true);
}

// Members go in reverse order: hidden taskbars come back first, the idle timer is killed while its
// window exists, and unrun tasks are dropped with the window.
Win32Desktop::~Win32Desktop() = default;

bool Win32Desktop::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOTKEY) {
    const int id = static_cast<int>(wParam);
    // Only the id travels with the task, so a hotkey removed before the task runs fires nothing.
    m_window.post([this, id] { m_hotkeys.fire(id); });
    return true;
  }
  if (message == c_msgAppBarNews) {
    m_fullScreen.noteNews(wParam, lParam);
    return true;
  }
  if (message == WM_TIMER && wParam == IdleWatch::c_timerId) {
    m_idle.onTimer();
    return true;
  }
  // The number is assigned at run time, so it cannot be a case label. A restarted shell has lost
  // the earlier appbar registration.
  if (message == taskbarCreatedMessage()) {
    m_fullScreen.registerAgain();
    return true;
  }
  return false;
}

std::vector<ui::Rect> Win32Desktop::screenRects() const { return monitorRects(); }

// front() is valid because monitorRects() falls back to the primary screen's size rather than
// returning an empty list.
ui::Rect Win32Desktop::primaryScreenRect() const { return monitorRects().front(); }

ui::WindowId Win32Desktop::findWindowByTitle(std::u16string_view title) const {
  const std::vector<HWND> found = windowsTitled({std::u16string(title)}, true);
  return found.empty() ? ui::c_noWindow : toWindowId(found.front());
}

std::vector<ui::WindowId> Win32Desktop::findWindowsByTitles(const std::vector<std::u16string>& titles) const {
  std::vector<ui::WindowId> ids;
  for (HWND window : windowsTitled(titles, false)) ids.push_back(toWindowId(window));
  return ids;
}

bool Win32Desktop::minimizeWindow(ui::WindowId window) {
  const HWND handle = toHandle(window);
  // Already minimized counts as success. For another thread's window, true below means only that
  // the request was queued.
  if (IsIconic(handle)) return true;
  return showWithoutWaiting(handle, SW_MINIMIZE);
}

bool Win32Desktop::raiseTopmost(ui::WindowId window) { return raiseToTopmost(toHandle(window)); }

bool Win32Desktop::hidePanels() { return m_taskbars.hide(); }

void Win32Desktop::showPanels() { m_taskbars.show(); }

void Win32Desktop::setDisplayPower(bool on) { setDisplaysOn(on); }

bool Win32Desktop::registerHotkey(int id, uintc modifiers, char key, ui::HotkeyHandler handler) {
  return m_hotkeys.add(id, modifiers, key, std::move(handler));
}

void Win32Desktop::unregisterHotkey(int id) { m_hotkeys.remove(id); }

void Win32Desktop::watchFullScreen(ui::FullScreenHandler handler) {
  m_fullScreen.watch(m_fullScreenReports.relay(std::move(handler)));
}

bool Win32Desktop::watchIdle(uintc thresholdMs, ui::IdleHandler handler) {
  // watch() may report before it returns: with a threshold of 60000 and 75000 ms already idle, the
  // relay gets 75000 at once and posts it.
  m_idle.watch(thresholdMs, m_idleReports.relay(std::move(handler)));
  return true;
}

void Win32Desktop::beep(uintc frequencyHz, uintc durationMs) {
  if (isSoundableTone(frequencyHz, durationMs)) Beep(frequencyHz, durationMs);
}

// Wraps to 0 after about 49.7 days, so compare readings by unsigned difference.
uintc Win32Desktop::tickCount() const { return GetTickCount(); }

std::uint64_t Win32Desktop::uptimeSeconds() const { return GetTickCount64() / 1000; }

}  // namespace platform::win32
