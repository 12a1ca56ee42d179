#pragma once
// The framework's message box as MessageBoxW: the buttons and icon bits have
// the Win32 values already; a box over a topmost owner (a lock screen)
// is made topmost and brought to the foreground, or it would open behind it.

#include <windows.h>

#include "ui/backend.h"

namespace ui::win32 {

// The MessageBoxW style for the request over `owner` (may be null).
UINT messageBoxStyle(const MessageBoxRequest& request, HWND owner);

// Returns c_idOk, c_idCancel, c_idYes or c_idNo; 0 when no box could be shown.
int showMessageBox(HWND owner, const MessageBoxRequest& request);

}  // namespace ui::win32
