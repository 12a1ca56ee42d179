/*
 * Tick drives the cycle: it refreshes the host's texts, may warn of a long day, then advances
 * either the work or the rest counter. A used-up work period opens the lock screen and clears
 * m_working, or grows when a full-screen program holds the rest back. EndRest sets m_working again
 * and restores the work length. The lock screen and the reminder each have a flag that keeps
 * repeated calls from opening or closing them twice.
 */
#include "restcycle.h"

#include "kpl/log_kpl.h"

RestCycleHost::~RestCycleHost() = default;

// The host must be able to answer GetSettings already here, even if the cycle is a member of a
// host still under construction.
RestCycle::RestCycle(RestCycleHost& host) : m_host(host) {
  const RestCycleSettings settings = m_host.GetSettings();
  m_workLength = settings.workTime;
  m_restLength = settings.relaxTime;
}

void RestCycle::Tick() {
  const kpl::Time now = m_host.Now();
  // Before the counters move: the texts show the values of the previous tick.
  m_host.RefreshStatusTexts(now);
  const RestCycleSettings settings = m_host.GetSettings();
  if (!settings.homeMode) warnOfLongDay(now, settings);
  if (m_working) {
    workTick(settings);
  } else {
    // The tick that started the rest is not rested time: it ran workTick.
    restTick();
  }
}

void RestCycle::warnOfLongDay(const kpl::Time& now, const RestCycleSettings& settings) {
  // The flag is set only once the warning is given, so the check repeats each tick in company mode
  // until the limit is passed.
  if (m_longDayWarned) return;
  const kpl::TimeCount sinceStartup = now - settings.startupTime;
  if (sinceStartup.size() <= c_longDay) return;
  kpl::logInfo("a long day: %u hours since the first start", sinceStartup.size() / 3600);
  if (m_host.IsMainWindowVisible()) {
    m_host.FlashMainWindow();
  } else {
    m_host.ShowBalloon(kpl::String(c_longDayText));
  }
  m_longDayWarned = true;
}

// With a work length of 2700 the balloon comes at 2640 worked seconds, the reminder at 2685 and
// the rest at 2700. A length of 60 gets no balloon, as the first tick already leaves 59.
void RestCycle::workTick(const RestCycleSettings& settings) {
  m_workElapsed++;
  const bool suppressed = isSuppressed(settings);
  if (m_workElapsed.size() < m_workLength.size()) {
    // Equality on purpose: each notice fires once per pass, again after a delay.
    const uintc remaining = (m_workLength - m_workElapsed).size();
    if (remaining == c_noticeSeconds) {
      kpl::logDebug("rest in %u seconds%s", remaining,
                    suppressed ? ", not announced over a full-screen program" : "");
      if (!suppressed) m_host.ShowBalloon(kpl::String(c_noticeText));
    } else if (remaining == c_reminderSeconds) {
      if (!suppressed) ShowReminder();
    }
    return;
  }
  if (suppressed) {
    // Only the length grows, the worked time stays: at 2700 of 2700 the new length is 3900, so
    // 1200 seconds remain and both notices come round again.
    m_workLength += kpl::TimeCount(c_fullScreenPostponement);
    kpl::logInfo("rest put off by %u minutes for the full-screen program in front",
                 c_fullScreenPostponement / 60);
    if (settings.homeMode) {
      m_host.PlayOnce(CycleSound::c_notice);
    } else {
      m_host.Beep(c_postponeBeepHz, c_beepMs);
    }
    return;
  }
  StartRest();
  // StartRest leaves the state and the counters alone; this switch is what makes the next tick
  // count as rest.
  m_working = false;
  m_workElapsed.setSize(0);
  m_restElapsed.setSize(0);
}

void RestCycle::restTick() {
  m_restElapsed++;
  // Not an equality test, so a rest length shortened below the elapsed time ends the rest at the
  // next tick.
  if (m_restElapsed.size() >= m_restLength.size()) EndRest();
}

bool RestCycle::isSuppressed(const RestCycleSettings& settings) const {
  return m_fullScreenApp && !settings.relaxAtFullScreen;
}

void RestCycle::StartRest() {
  kpl::logInfo("rest starts: %u seconds", m_restLength.size());
  DismissReminder();
  if (!m_lockScreenOpen) {
    // The lock screen starts the rest music itself.
    m_host.OpenLockScreen();
    m_lockScreenOpen = true;
  }
}

// May also run before the rest is used up, so nothing here relies on the counter having reached
// the length.
void RestCycle::EndRest() {
  kpl::logInfo("rest ends after %u of %u seconds", m_restElapsed.size(), m_restLength.size());
  if (m_lockScreenOpen) {
    // Closing the lock screen stops the rest music before the end sound starts.
    m_host.CloseLockScreen();
    m_lockScreenOpen = false;
  }
  const RestCycleSettings settings = m_host.GetSettings();
  if (settings.homeMode) {
    m_host.PlayOnce(CycleSound::c_end);
  } else {
    m_host.Beep(c_endBeepHz, c_beepMs);
  }
  m_working = true;
  m_restElapsed.setSize(0);
  m_workElapsed.setSize(0);
  // Postponements and delays end with the rest.
  m_workLength = settings.workTime;
}

void RestCycle::ShowReminder() {
  if (m_reminderShown) return;
  m_host.OpenReminder(c_reminderSeconds);
  m_reminderShown = true;
}

// The reminder's own countdown and StartRest fall due at about the same time; whichever comes
// first closes the window, and the other finds the flag cleared.
void RestCycle::DismissReminder() {
  if (!m_reminderShown) return;
  m_host.CloseReminder();
  m_reminderShown = false;
}

void RestCycle::DelayFiveMinutes() {
  // With 10 seconds left this makes 310, so the balloon and the reminder are announced again.
  m_workLength += kpl::TimeCount(c_shortDelay);
  kpl::logInfo("rest put off by %u minutes", c_shortDelay / 60);
  DismissReminder();
}

void RestCycle::DelayPresetTime() {
  // Taken from the settings, not from m_workLength, which may already hold delays: two delays on
  // 2700 give 8100, not 10800.
  const kpl::TimeCount delay = m_host.GetSettings().workTime;
  m_workLength += delay;
  kpl::logInfo("rest put off by %u minutes", delay.size() / 60);
  DismissReminder();
}

// Replaces the work length, so delays already added to the current period are dropped.
void RestCycle::ApplySettings() {
  const RestCycleSettings settings = m_host.GetSettings();
  m_workLength = settings.workTime;
  m_restLength = settings.relaxTime;
}

void RestCycle::SetFullScreen(std::uintptr_t code, std::intptr_t flag) {
  if (code != c_fullScreenCode) return;
  // A flag other than 1 counts as gone.
  m_fullScreenApp = (flag == 1);
  kpl::logDebug("full-screen program in front: %s", m_fullScreenApp ? "yes" : "no");
}

kpl::TimeCount RestCycle::remainingWork() const {
  if (m_workElapsed.size() >= m_workLength.size()) return kpl::TimeCount(0);
  return m_workLength - m_workElapsed;
}
