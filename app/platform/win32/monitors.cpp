/*
 * Lists the monitors' rectangles: EnumDisplayMonitors calls collectMonitor for each monitor, which
 * fills the vector passed through the context argument.
 */
#include "monitors.h"

#include <windows.h>

namespace platform::win32 {

namespace {

BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  auto& rects = *reinterpret_cast<std::vector<ui::Rect>*>(context);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const ui::Rect rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
  if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
    // With a left monitor at x -1920 enumerated first and the primary at 0 second, the list still
    // starts with the one at 0.
    rects.insert(rects.begin(), rect);
  } else {
    rects.push_back(rect);
  }
  return TRUE;
}

}  // namespace

std::vector<ui::Rect> monitorRects() {
  std::vector<ui::Rect> rects;
  EnumDisplayMonitors(nullptr, nullptr, &collectMonitor, reinterpret_cast<LPARAM>(&rects));
  // Keeps the result from being empty, which a caller taking front() relies on.
  if (rects.empty())
    rects.push_back(ui::Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  return rects;
}

}  // namespace platform::win32
