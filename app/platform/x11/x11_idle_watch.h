#pragma once
// Time without input from the X server's own idle counter: the XSync
// extension's IDLETIME system counter with two alarms, one for the idle
// counter rising through the threshold and one for it falling back below (the
// next input), so that the server says when either happens and nothing here
// polls. The alarms' events arrive on the connection: the owner passes each
// event to noteEvent().

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

#include <chrono>
#include <functional>

#include "ui/desktop_services.h"

namespace ui::x11 {

class X11IdleWatch {
 public:
  using Report = std::function<void(const IdleReport& report)>;

  explicit X11IdleWatch(Display* display);
  X11IdleWatch(const X11IdleWatch&) = delete;
  X11IdleWatch& operator=(const X11IdleWatch&) = delete;
  ~X11IdleWatch();

  // The server has an IDLETIME counter.
  bool isAvailable() const { return m_counter != None; }

  // Arms the alarms at `thresholdMs` (or, with an empty report, removes them).
  // Idle time already past the threshold is reported from inside this call
  // (again, when it was before); so is back, when an idle state reported
  // before is below a new threshold.
  // False when the server has no IDLETIME counter.
  bool watch(uintc thresholdMs, Report report);
  void noteEvent(const XEvent& event);

 private:
  void arm(XSyncAlarm& alarm, XSyncTestType test);
  void removeAlarms();
  void becomeIdle(std::uint64_t idleMs);
  void comeBack();

  Display* m_display;
  int m_eventBase = -1;
  XSyncCounter m_counter = None;
  XSyncAlarm m_idleAlarm = None;
  XSyncAlarm m_backAlarm = None;
  uintc m_thresholdMs = 0;
  Report m_report;
  bool m_idle = false;
  // When the input stopped, by the local steady clock: the length told with back.
  std::chrono::steady_clock::time_point m_idleSince;
};

}  // namespace ui::x11
