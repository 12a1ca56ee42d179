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
  // Switched off while away: no report of the return may come any more.
  if (!settings.naturalBreaks) m_userAway = false;
  if (m_working) {
    if (m_userAway) return;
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

void RestCycle::workTick(const RestCycleSettings& settings) {
  m_workElapsed++;
  m_host.CountWorkedSecond();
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
    m_workLength += kpl::TimeCount(c_fullScreenPostponement);
    m_host.RecordOutcome(RestOutcome::c_postponedFullScreen, kpl::TimeCount(c_fullScreenPostponement));
    kpl::logInfo("rest put off by %u minutes for the full-screen program in front",
                 c_fullScreenPostponement / 60);
    if (settings.homeMode) {
      m_host.PlayOnce(CycleSound::c_notice);
    } else {
      m_host.Beep(c_postponeBeepHz, c_beepMs);
    }
    return;
  }
  beginRest();
}

void RestCycle::beginRest() {
  StartRest();
  m_working = false;
  m_workElapsed.setSize(0);
  m_restElapsed.setSize(0);
}

void RestCycle::restTick() {
  m_restElapsed++;
  if (m_restElapsed.size() >= m_restLength.size()) finishRest(RestOutcome::c_taken);
}

void RestCycle::RestNow() {
  if (!m_working) return;
  kpl::logInfo("rest asked for now, after %u seconds of work", m_workElapsed.size());
  beginRest();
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

void RestCycle::EndRest() { finishRest(RestOutcome::c_endedEarly); }

void RestCycle::finishRest(RestOutcome outcome) {
  if (!m_working) m_host.RecordOutcome(outcome, m_restElapsed);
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
  startWorkOver(settings);
}

void RestCycle::startWorkOver(const RestCycleSettings& settings) {
  m_workElapsed.setSize(0);
  // Postponements and delays end with the rest.
  m_workLength = settings.workTime;
}

void RestCycle::UserAway(const kpl::TimeCount& idleFor) {
  const RestCycleSettings settings = m_host.GetSettings();
  if (!settings.naturalBreaks || idleFor.size() < m_restLength.size()) return;
  m_userAway = true;
  if (!m_working) return;
  if (idleFor.size() > m_workElapsed.size()) {
    // Idle since before this work period began, that is since the rest that
    // started it (or since before the program started): no work, but no
    // break of its own either.
    DismissReminder();
    startWorkOver(settings);
    return;
  }
  naturalBreak("no input", idleFor, settings);
}

void RestCycle::UserBack() { m_userAway = false; }

void RestCycle::Suspended(const kpl::TimeCount& length) {
  const RestCycleSettings settings = m_host.GetSettings();
  // Away already: the suspend is part of the same break.
  if (!settings.naturalBreaks || !m_working || m_userAway || length.size() < m_restLength.size()) return;
  naturalBreak("suspended", length, settings);
}

void RestCycle::naturalBreak(const char* why, const kpl::TimeCount& length,
                             const RestCycleSettings& settings) {
  kpl::logInfo("natural break: %s for %u seconds", why, length.size());
  m_host.RecordOutcome(RestOutcome::c_naturalBreak, length);
  DismissReminder();
  startWorkOver(settings);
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

void RestCycle::DelayFiveMinutes() { Delay(kpl::TimeCount(c_shortDelay)); }

void RestCycle::Delay(const kpl::TimeCount& length) {
  m_workLength += length;
  if (length.size() % 60 == 0) {
    kpl::logInfo("rest put off by %u minutes", length.size() / 60);
  } else {
    kpl::logInfo("rest put off by %u seconds", length.size());
  }
  // A delay during a rest is dropped at its end: nothing was put off.
  if (m_working) m_host.RecordOutcome(RestOutcome::c_delayed, length);
  DismissReminder();
}

void RestCycle::DelayPresetTime() {
  const kpl::TimeCount delay = m_host.GetSettings().workTime;
  m_workLength += delay;
  kpl::logInfo("rest put off by %u minutes", delay.size() / 60);
  if (m_working) m_host.RecordOutcome(RestOutcome::c_delayedPeriod, delay);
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
