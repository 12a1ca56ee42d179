#pragma once
// A notification-area icon over Shell_NotifyIconW (version 4 callbacks:
// LOWORD(lParam) the event, HIWORD(lParam) the icon id, wParam the point).
// The shell has no menu of its own: the owner opens the menu on the right
// click; the menu kept here answers the keyboard's context-menu key on the
// icon, which comes without a click.

#include <windows.h>
// After windows.h, which leaves the shell out when lean.
#include <shellapi.h>

#include <vector>

#include "ui/backend.h"

namespace ui::win32 {

class Win32TrayIcon : public TrayIconPeer {
 public:
  // The shell sends the callbacks as `callbackMessage` to `window`; the icon
  // lists itself in `icons` for as long as it lives.
  Win32TrayIcon(TrayEvents& events, int iconId, HWND window, UINT callbackMessage,
                std::vector<Win32TrayIcon*>& icons);
  ~Win32TrayIcon() override;

  int iconId() const { return m_iconId; }
  bool isAdded() const { return m_added; }
  // One callback of the shell for this icon.
  void callback(WPARAM wParam, LPARAM lParam);
  void hostCreated() { m_events.trayHostCreated(); }

  bool add(const Icon& icon, const kpl::String& tooltip) override;
  bool setTooltip(const kpl::String& tooltip) override;
  bool showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) override;
  bool remove() override;
  void setMenu(const MenuTemplate& menu) override { m_menu = menu; }
  // The shell's notification area (its taskbar window) exists.
  bool isHostPresent() const override;

 private:
  NOTIFYICONDATAW record(UINT flags) const;

  TrayEvents& m_events;
  int m_iconId;
  HWND m_window;
  UINT m_callbackMessage;
  std::vector<Win32TrayIcon*>& m_icons;
  MenuTemplate m_menu;
  bool m_added = false;
  bool m_rightClickSeen = false;
};

}  // namespace ui::win32
