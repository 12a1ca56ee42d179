#include "fake_desktop.h"

#include "ui/backend.h"

namespace ui::fake {

FakeDesktop::FakeDesktop(FakeBackend& backend) : m_backend(backend) { setDesktopServices(this); }

FakeDesktop::~FakeDesktop() {
  // Another instance may have been installed since; it must stay in place when this one goes.
  if (currentDesktopServices() == this) setDesktopServices(c_null);
}

void FakeDesktop::record(const std::string& op) const { m_backend.record("desktop", op); }

WindowId FakeDesktop::addWindow(const std::string& utf8Title) {
  // Ids count up from 1 and are not reused after closeWindow, so a stale id cannot name a newer
  // window.
  const WindowId id = m_nextId++;
  m_windows[id] = Foreign{utf8Title, false};
  return id;
}

void FakeDesktop::closeWindow(WindowId window) { m_windows.erase(window); }

bool FakeDesktop::isMinimized(WindowId window) const {
  const auto it = m_windows.find(window);
  return it != m_windows.end() && it->second.minimized;
}

bool FakeDesktop::pressHotkey(int id) {
  const auto it = m_hotkeys.find(id);
  if (it == m_hotkeys.end()) return false;
  record("user hotkey(" + std::to_string(id) + ")");
  // Run a copy: a handler that unregisters its own hotkey erases the map entry, which would
  // destroy the function while it runs.
  const HotkeyHandler handler = it->second;
  handler(id);
  return true;
}

void FakeDesktop::setFullScreen(bool inFront) {
  record(std::string("user fullScreen(") + (inFront ? "1" : "0") + ")");
  if (m_fullScreen) m_fullScreen(inFront);
}

WindowId FakeDesktop::findWindowByTitle(std::u16string_view title) const {
  const std::string wanted = toUtf8(kpl::String(title.data(), static_cast<uintc>(title.size())));
  WindowId found = c_noWindow;
  const auto& own = m_backend.windows();
  // The program's own windows win over foreign ones with the same title. The second live window
  // gets 1000001, and its id shifts when an earlier window goes.
  for (std::size_t i = 0; i < own.size() && found == c_noWindow; ++i) {
    if (own[i]->state().title == wanted) found = c_ownWindowBase + i;
  }
  for (auto it = m_windows.begin(); it != m_windows.end() && found == c_noWindow; ++it) {
    if (it->second.title == wanted) found = it->first;
  }
  record("findWindow(\"" + wanted + "\")=" + std::to_string(found));
  return found;
}

std::vector<WindowId> FakeDesktop::findWindowsByTitles(const std::vector<std::u16string>& titles) const {
  std::vector<WindowId> found;
  std::string list;
  for (const std::u16string& title : titles) {
    const std::string wanted = toUtf8(kpl::String(title.data(), static_cast<uintc>(title.size())));
    list += (list.empty() ? "\"" : ",\"") + wanted + "\"";
    // Results follow the order of the titles, then the ids; a title listed twice yields its
    // windows twice.
    for (const auto& [id, window] : m_windows) {
      if (window.title == wanted) found.push_back(id);
    }
  }
  std::string ids;
  for (WindowId id : found) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  record("findWindows(" + list + ")=" + ids);
  return found;
}

bool FakeDesktop::minimizeWindow(WindowId window) {
  record("minimize(" + std::to_string(window) + ")");
  const auto it = m_windows.find(window);
  // An id from 1000000 up counts as the program's own and succeeds with no state to change.
  if (it == m_windows.end()) return window >= c_ownWindowBase;
  it->second.minimized = true;
  return true;
}

bool FakeDesktop::raiseTopmost(WindowId window) {
  record("raiseTopmost(" + std::to_string(window) + ")");
  return m_windows.count(window) != 0 || window >= c_ownWindowBase;
}

bool FakeDesktop::hidePanels() {
  record("hidePanels");
  m_panelsHidden = true;
  return true;
}

void FakeDesktop::showPanels() {
  record("showPanels");
  m_panelsHidden = false;
}

void FakeDesktop::setDisplayPower(bool on) {
  record(std::string("displayPower(") + (on ? "on" : "off") + ")");
  m_displayOn = on;
}

bool FakeDesktop::registerHotkey(int id, uintc modifiers, char key, HotkeyHandler handler) {
  record("registerHotkey(" + std::to_string(id) + "," + std::to_string(modifiers) + "," +
         std::string(1, key) + ")" + (m_hotkeyTaken ? "=refused" : ""));
  if (m_hotkeyTaken || m_hotkeys.count(id) != 0) return false;
  m_hotkeys[id] = std::move(handler);
  return true;
}

void FakeDesktop::unregisterHotkey(int id) {
  if (m_hotkeys.erase(id) != 0) record("unregisterHotkey(" + std::to_string(id) + ")");
}

void FakeDesktop::watchFullScreen(FullScreenHandler handler) {
  // Record before the move, which takes the handler away from the parameter.
  record(handler ? "watchFullScreen" : "watchFullScreen(stop)");
  m_fullScreen = std::move(handler);
}

bool FakeDesktop::watchIdle(uintc thresholdMs, IdleHandler handler) {
  record(handler ? "watchIdle(" + std::to_string(thresholdMs) + ")" : "watchIdle(stop)");
  m_idle = m_idleAvailable ? std::move(handler) : IdleHandler();
  m_idleThresholdMs = thresholdMs;
  return m_idleAvailable || !handler;
}

bool FakeDesktop::reportIdle(const IdleReport& report) {
  record(std::string("user ") + (report.idle ? "idle(" : "back(") + std::to_string(report.idleMs) + ")");
  if (!m_idle) return false;
  m_idle(report);
  return true;
}

void FakeDesktop::beep(uintc frequencyHz, uintc durationMs) {
  record("beep(" + std::to_string(frequencyHz) + "," + std::to_string(durationMs) + ")");
}

}  // namespace ui::fake
