#include "win32_tray.h"

#include <windowsx.h>

#include <algorithm>

#include "popup_menu.h"
#include "win32_text.h"

namespace ui::win32 {

Win32TrayIcon::Win32TrayIcon(TrayEvents& events, int iconId, HWND window, UINT callbackMessage,
                             std::vector<Win32TrayIcon*>& icons)
    : m_events(events),
      m_iconId(iconId),
      m_window(window),
      m_callbackMessage(callbackMessage),
      m_icons(icons) {
  m_icons.push_back(this);
}

Win32TrayIcon::~Win32TrayIcon() {
  // An icon left behind would stay in the notification area until the pointer passes over it.
  if (m_added) remove();
  m_icons.erase(std::remove(m_icons.begin(), m_icons.end(), this), m_icons.end());
}

NOTIFYICONDATAW Win32TrayIcon::record(UINT flags) const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = m_window;
  data.uID = static_cast<UINT>(m_iconId);
  data.uFlags = flags;
  return data;
}

bool Win32TrayIcon::add(const Icon& icon, const kpl::String& tooltip) {
  // NIF_SHOWTIP: with version 4 the shell shows the tooltip only when asked.
  NOTIFYICONDATAW data = record(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
  data.uCallbackMessage = m_callbackMessage;
  data.hIcon =
      static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon.id), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  copyToField(data.szTip, tooltip);
  if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
  m_added = true;
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  return true;
}

bool Win32TrayIcon::setTooltip(const kpl::String& tooltip) {
  NOTIFYICONDATAW data = record(NIF_TIP | NIF_SHOWTIP);
  copyToField(data.szTip, tooltip);
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool Win32TrayIcon::showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) {
  NOTIFYICONDATAW data = record(NIF_INFO);
  copyToField(data.szInfoTitle, title);
  copyToField(data.szInfo, text);
  data.uTimeout = timeoutMs;
  data.dwInfoFlags = NIIF_INFO;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool Win32TrayIcon::remove() {
  NOTIFYICONDATAW data = record(0);
  m_added = false;
  return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

bool Win32TrayIcon::isHostPresent() const {
  // Windows always has a notification area while its shell runs, but the
  // shell may be restarting (it announces itself with "TaskbarCreated") or
  // replaced by one without a taskbar.
  return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr;
}

void Win32TrayIcon::callback(WPARAM wParam, LPARAM lParam) {
  const UINT event = LOWORD(lParam);
  const Point at{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)};
  switch (event) {
    case WM_RBUTTONDOWN:
      m_rightClickSeen = true;
      [[fallthrough]];
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      m_events.trayNotify(m_iconId, static_cast<TrayEvent>(event), at);
      break;
    case WM_CONTEXTMENU: {
      // After a right click the owner has had its chance to open the menu.
      const bool fromKeyboard = !m_rightClickSeen;
      m_rightClickSeen = false;
      if (!fromKeyboard || m_menu.items.empty()) break;
      const int chosen = trackPopupMenu(m_menu, at, m_window);
      if (chosen != 0) m_events.trayMenuCommand(chosen);
      break;
    }
    default:
      break;
  }
}

}  // namespace ui::win32
