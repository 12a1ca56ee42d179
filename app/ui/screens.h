#pragma once
// The screens as the program's windows place themselves on them, from the
// installed desktop services.

#include "geometry.h"

namespace ui {

// All screens together: the smallest rectangle holding every one of them.
// Empty without desktop services.
Rect desktopRect();
// The primary screen; empty without desktop services.
Rect primaryScreenRect();

}  // namespace ui
