#include "popup_menu.h"

#include "win32_text.h"

namespace ui::win32 {

int trackPopupMenu(const MenuTemplate& menu, Point at, HWND owner) {
  HMENU popup = CreatePopupMenu();
  if (popup == nullptr) return 0;
  for (const MenuItemTemplate& item : menu.items)
    AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item.id), wide(item.text));
  // Without the owner in the foreground the menu would not close when the
  // user clicks elsewhere; the WM_NULL afterwards lets the owner's queue
  // take the switch back (the documented idiom for notification-area menus).
  SetForegroundWindow(owner);
  const BOOL chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_LEFTBUTTON,
                                     at.x, at.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(popup);
  return static_cast<int>(chosen);
}

}  // namespace ui::win32
