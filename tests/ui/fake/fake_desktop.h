#pragma once
// Desktop services for scenario tests, recording into the fake back end's
// timeline under the window name "desktop". Other programs' windows are
// added by the test; the program's own fake windows are found by their title
// too (their ids are 1000000 + their position among the live windows).

#include <map>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "fake_grab_settings.h"
#include "ui/desktop_services.h"

namespace ui::fake {

class FakeDesktop : public DesktopServices {
 public:
  static constexpr WindowId c_ownWindowBase = 1000000;

  // Installs itself as the desktop services; uninstalls at destruction.
  explicit FakeDesktop(FakeBackend& backend);
  ~FakeDesktop() override;

  // --- the test's side
  WindowId addWindow(const std::string& utf8Title);
  void closeWindow(WindowId window);
  bool isMinimized(WindowId window) const;
  bool panelsHidden() const { return m_panelsHidden; }
  bool displayOn() const { return m_displayOn; }
  // Makes the next hotkey registrations fail, as when another program holds the key.
  void setHotkeyTaken(bool taken) { m_hotkeyTaken = taken; }
  bool isHotkeyRegistered(int id) const { return m_hotkeys.count(id) != 0; }
  // The user presses a registered hotkey; false when none has this id.
  bool pressHotkey(int id);
  // Another program goes full-screen in front (true) or leaves (false).
  void setFullScreen(bool inFront);
  void setTickCount(uintc ms) { m_tickCount = ms; }
  // A desktop that cannot tell the time without input (watchIdle fails).
  void setIdleAvailable(bool available) { m_idleAvailable = available; }
  // The armed threshold, 0 while nothing is watched.
  uintc idleThresholdMs() const { return m_idle ? m_idleThresholdMs : 0; }
  // The user went idle (or came back): tells the watch, if any; false when none.
  bool reportIdle(const IdleReport& report);
  // The screens, the primary one first (default: FakeBackend::c_screen alone).
  void setScreens(std::vector<Rect> screens) { m_screens = std::move(screens); }
  void setUptimeSeconds(std::uint64_t seconds) { m_uptime = seconds; }
  // A GNOME Wayland session: the program finds mutter's grab settings (these).
  void setGnomeWayland(bool gnome) { m_gnomeWayland = gnome; }
  FakeGrabSettings& grabSettings() { return m_grabSettings; }

  // --- DesktopServices
  Rect primaryScreenRect() const override { return m_screens.front(); }
  std::vector<Rect> screenRects() const override { return m_screens; }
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
  XWaylandGrabSettings* xwaylandGrabSettings() override { return m_gnomeWayland ? &m_grabSettings : nullptr; }
  uintc tickCount() const override { return m_tickCount; }
  std::uint64_t uptimeSeconds() const override { return m_uptime; }

 private:
  struct Foreign {
    std::string title;
    bool minimized = false;
  };

  void record(const std::string& op) const;

  FakeBackend& m_backend;
  std::vector<Rect> m_screens{FakeBackend::c_screen};
  std::map<WindowId, Foreign> m_windows;
  WindowId m_nextId = 1;
  std::map<int, HotkeyHandler> m_hotkeys;
  bool m_hotkeyTaken = false;
  FullScreenHandler m_fullScreen;
  bool m_idleAvailable = true;
  IdleHandler m_idle;
  uintc m_idleThresholdMs = 0;
  bool m_panelsHidden = false;
  bool m_displayOn = true;
  uintc m_tickCount = 0;
  std::uint64_t m_uptime = 0;
  bool m_gnomeWayland = false;
  FakeGrabSettings m_grabSettings{m_backend};
};

}  // namespace ui::fake
