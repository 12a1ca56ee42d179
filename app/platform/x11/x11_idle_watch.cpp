/*
 * Turns the server's IDLETIME counter into alternating idle and back reports, except that arming
 * again while idle repeats the idle one. watch() sets an alarm for each direction and judges the
 * counter at once; later, noteEvent() acts on alarm events that still fit the threshold.
 * becomeIdle() and comeBack() both go by m_idle, which drops repeats from either path.
 */
#include "x11_idle_watch.h"

#include <cstring>

namespace ui::x11 {

namespace {

// The counter arrives in two halves: high 1 and low 5 give 4294967301. Negative values count as 0.
std::uint64_t toUint64(const XSyncValue& value) {
  if (XSyncValueHigh32(value) < 0) return 0;
  return (static_cast<std::uint64_t>(XSyncValueHigh32(value)) << 32) | XSyncValueLow32(value);
}

}  // namespace

X11IdleWatch::X11IdleWatch(Display* display) : m_display(display) {
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XSyncQueryExtension(m_display, &m_eventBase, &errorBase) ||
      !XSyncInitialize(m_display, &major, &minor)) {
    // With -1 noteEvent() ignores every event, and m_counter stays None, so watch() refuses to
    // arm.
    m_eventBase = -1;
    return;
  }
  int count = 0;
  XSyncSystemCounter* counters = XSyncListSystemCounters(m_display, &count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(counters[i].name, "IDLETIME") == 0) m_counter = counters[i].counter;
  }
  if (counters) XSyncFreeSystemCounterList(counters);
}

X11IdleWatch::~X11IdleWatch() { removeAlarms(); }

bool X11IdleWatch::watch(uintc thresholdMs, Report report) {
  if (!report) {
    removeAlarms();
    m_report = nullptr;
    m_idle = false;
    return true;
  }
  if (!isAvailable()) return false;
  m_report = std::move(report);
  m_thresholdMs = thresholdMs;
  arm(m_idleAlarm, XSyncPositiveTransition);
  arm(m_backAlarm, XSyncNegativeTransition);
  // A transition the counter made before the alarms were set is not reported:
  // judge where it stands now. An alarm event on its way is then a repeat.
  XSyncValue value;
  // A failed query counts as 0 ms without input.
  const std::uint64_t idleMs = XSyncQueryCounter(m_display, m_counter, &value) ? toUint64(value) : 0;
  if (idleMs < m_thresholdMs) {
    comeBack();
  } else if (m_idle) {
    // Told again: the owner drops a report still on its way when the watch is armed again.
    m_report(IdleReport{true, idleMs});
  } else {
    becomeIdle(idleMs);
  }
  return true;
}

void X11IdleWatch::arm(XSyncAlarm& alarm, XSyncTestType test) {
  XSyncAlarmAttributes attributes{};
  attributes.trigger.counter = m_counter;
  attributes.trigger.value_type = XSyncAbsolute;
  // Low word first: 300000 ms becomes low 300000 and high 0, with no sign extended into the high
  // word.
  XSyncIntsToValue(&attributes.trigger.wait_value, m_thresholdMs, 0);
  attributes.trigger.test_type = test;
  // Delta 0 keeps a transition alarm armed after it fires.
  XSyncIntToValue(&attributes.delta, 0);
  attributes.events = True;
  const unsigned long mask =
      XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta | XSyncCAEvents;
  if (alarm == None) {
    alarm = XSyncCreateAlarm(m_display, mask, &attributes);
  } else {
    XSyncChangeAlarm(m_display, alarm, mask, &attributes);
  }
}

void X11IdleWatch::removeAlarms() {
  // watch() sets both alarms together, so the idle one answers for both.
  if (m_idleAlarm == None) return;
  XSyncDestroyAlarm(m_display, m_idleAlarm);
  XSyncDestroyAlarm(m_display, m_backAlarm);
  m_idleAlarm = None;
  m_backAlarm = None;
  XFlush(m_display);
}

void X11IdleWatch::noteEvent(const XEvent& event) {
  if (m_eventBase < 0 || event.type != m_eventBase + XSyncAlarmNotify || !m_report) return;
  const auto& notify = reinterpret_cast<const XSyncAlarmNotifyEvent&>(event);
  if (notify.state != XSyncAlarmActive) return;
  const std::uint64_t idleMs = toUint64(notify.counter_value);
  // An event queued under an older threshold may not fit the present one: after a change from
  // 60000 to 120000, an idle event at 60001 is dropped.
  if (notify.alarm == m_idleAlarm && idleMs >= m_thresholdMs) {
    becomeIdle(idleMs);
  } else if (notify.alarm == m_backAlarm && idleMs < m_thresholdMs) {
    comeBack();
  }
}

void X11IdleWatch::becomeIdle(std::uint64_t idleMs) {
  if (m_idle) return;
  m_idle = true;
  m_idleSince = std::chrono::steady_clock::now() - std::chrono::milliseconds(idleMs);
  m_report(IdleReport{true, idleMs});
}

void X11IdleWatch::comeBack() {
  if (!m_idle) return;
  m_idle = false;
  // The counter has restarted with the input, so the length comes from m_idleSince: idle reported
  // at 60000 ms and input 30 s later give about 90000.
  const auto away = std::chrono::steady_clock::now() - m_idleSince;
  m_report(IdleReport{false, static_cast<std::uint64_t>(
                                 std::chrono::duration_cast<std::chrono::milliseconds>(away).count())});
}

}  // namespace ui::x11
