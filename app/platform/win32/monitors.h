#pragma once
// The monitors of the desktop in virtual-screen coordinates.

#include <vector>

#include "ui/geometry.h"

namespace platform::win32 {

// Each monitor's whole rectangle (taskbars included), the primary one first;
// the primary screen's size when the system lists none.
std::vector<ui::Rect> monitorRects();

}  // namespace platform::win32
