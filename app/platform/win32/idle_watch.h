#pragma once
// Time without input from GetLastInputInfo, on a timer of the services'
// window that wakes only when it matters: while input comes, when the
// threshold would be reached after the last input; while idle, once a second
// to see input again (Windows tells no program when input comes back). A
// reading is cheap: no round trip to another process.

#include <windows.h>

#include <functional>

#include "ui/desktop_services.h"

namespace platform::win32 {

class IdleWatch {
 public:
  using Report = std::function<void(const ui::IdleReport& report)>;
  static constexpr UINT_PTR c_timerId = 0x1d1e;

  explicit IdleWatch(HWND window) : m_window(window) {}
  IdleWatch(const IdleWatch&) = delete;
  IdleWatch& operator=(const IdleWatch&) = delete;
  ~IdleWatch();

  // Arms at `thresholdMs` (or, with an empty report, stops). Idle time
  // already past the threshold is reported from inside this call (again, when
  // it was before); so is back, when an idle state reported before is below a
  // new threshold.
  void watch(uintc thresholdMs, Report report);
  // The window's WM_TIMER with the watch's id.
  void onTimer() { judge(false); }

 private:
  // `afresh`: armed just now; an idle state that goes on is told again.
  void judge(bool afresh);
  void wakeAfter(DWORD ms);

  HWND m_window;
  uintc m_thresholdMs = 0;
  Report m_report;
  bool m_idle = false;
  // The last input's tick count when idle was reported.
  DWORD m_idleSince = 0;
};

}  // namespace platform::win32
