#pragma once
// A popup menu built from a menu template and tracked at once.

#include <windows.h>

#include "ui/dialog_template.h"
#include "ui/geometry.h"

namespace ui::win32 {

// Opens the menu at `at` (screen pixels) for `owner` and returns the chosen
// item's id, 0 when it was dismissed.
int trackPopupMenu(const MenuTemplate& menu, Point at, HWND owner);

}  // namespace ui::win32
