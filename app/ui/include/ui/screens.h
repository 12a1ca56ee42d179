#pragma once
// The screens as the program's windows place themselves on them, from the
// installed desktop services.

#include "ui/geometry.h"

namespace ui {

struct ScreenLayout {
  Rect all;      // the smallest rectangle holding every screen
  Rect primary;  // the primary screen

  bool operator==(const ScreenLayout& other) const { return all == other.all && primary == other.primary; }
  bool operator!=(const ScreenLayout& other) const { return !(*this == other); }
};

// Asks the desktop once; both rectangles are empty without desktop services.
ScreenLayout screenLayout();
// The primary screen; empty without desktop services.
Rect primaryScreenRect();

}  // namespace ui
