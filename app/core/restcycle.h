#pragma once
// The work/rest cycle: counts the seconds of a work period, announces the rest
// one minute and fifteen seconds ahead, opens the lock screen when the period
// is used up, counts the rest and closes the lock screen again. The counters
// advance once per delivered timer tick, never by reading the clock, so time
// the computer spends asleep is not counted.
//
// The cycle knows nothing of windows: everything it needs from outside goes
// through RestCycleHost, which the main window implements (and tests record).

#include <cstdint>

#include "kpl/string_kpl.h"
#include "kpl/time_kpl.h"
#include "kpl/types_kpl.h"

// The settings values the cycle reads, as the settings record holds them at
// the moment of the call.
struct RestCycleSettings {
  kpl::TimeCount workTime;
  kpl::TimeCount relaxTime;
  kpl::Time startupTime;
  bool homeMode = true;
  bool relaxAtFullScreen = false;
  // Time away from keyboard and mouse of at least the rest time counts as a rest.
  bool naturalBreaks = false;
};

// How a rest went, or how it was put off: what the history keeps.
enum class RestOutcome {
  c_taken,                // the rest ran its full time
  c_endedEarly,           // ended through the question (or from outside) before its time
  c_postponedFullScreen,  // due while a full-screen program was in front: put off
  c_delayed,              // put off by a fixed time: "延时5分钟", or a length asked for from outside
  c_delayedPeriod,        // put off by one work time: "延时一个预定时间"
  c_naturalBreak,         // the user was away for at least the rest time: the work period starts over
};

// The sounds the cycle plays once (home mode).
enum class CycleSound {
  c_notice,  // a due rest was put off for a full-screen program: relaxNoticeMusic
  c_end,     // a rest ended: relaxEndMusic
};

class RestCycleHost {
 public:
  RestCycleHost() = default;
  RestCycleHost(const RestCycleHost&) = delete;
  RestCycleHost& operator=(const RestCycleHost&) = delete;
  virtual ~RestCycleHost();

  virtual kpl::Time Now() = 0;
  virtual RestCycleSettings GetSettings() = 0;
  // Shows the time since the day's first start, the worked time and the time left.
  virtual void RefreshStatusTexts(const kpl::Time& now) = 0;
  virtual bool IsMainWindowVisible() = 0;
  virtual void FlashMainWindow() = 0;
  // A balloon at the tray icon, titled RestCycle::c_balloonTitle.
  virtual void ShowBalloon(const kpl::String& text) = 0;
  virtual void OpenLockScreen() = 0;
  virtual void CloseLockScreen() = 0;
  virtual void OpenReminder(uintc countdown) = 0;
  virtual void CloseReminder() = 0;
  // Plays the sound once; silent while there is no sound instance.
  virtual void PlayOnce(CycleSound sound) = 0;
  // Returns when the tone has ended.
  virtual void Beep(uintc frequencyHz, uintc durationMs) = 0;
  // How a rest went or was put off; `length` is the rested time for a rest,
  // the time added for a postponement or delay, the time away for a natural break.
  virtual void RecordOutcome(RestOutcome outcome, const kpl::TimeCount& length) = 0;
  // One second of work was counted (once per working tick that advanced the counter).
  virtual void CountWorkedSecond() = 0;
};

class RestCycle {
 public:
  static constexpr int c_timerId = 0;
  static constexpr uintc c_timerPeriodMs = 1000;
  static constexpr uintc c_noticeSeconds = 60;             // balloon when this much work is left
  static constexpr uintc c_reminderSeconds = 15;           // reminder window, counting down from here
  static constexpr uintc c_fullScreenPostponement = 1200;  // seconds a due rest is put off
  static constexpr uintc c_shortDelay = 300;               // "延时5分钟"
  static constexpr uintc c_longDay = 32400;                // company mode warns beyond this since start-up
  static constexpr uintc c_postponeBeepHz = 1000;
  static constexpr uintc c_endBeepHz = 500;
  static constexpr uintc c_beepMs = 1000;
  static constexpr std::uintptr_t c_fullScreenCode = 2;  // the shell's full-screen notification

  static constexpr const kpl::wchar* c_longDayText = u"...！";
  static constexpr const kpl::wchar* c_noticeText = u"1分钟...";
  static constexpr const kpl::wchar* c_balloonTitle = u"提醒";

  // Working, with the lengths taken from the host's settings and both counters 0.
  explicit RestCycle(RestCycleHost& host);
  RestCycle(const RestCycle&) = delete;
  RestCycle& operator=(const RestCycle&) = delete;

  // One step, once per timer tick.
  void Tick();
  void StartRest();
  // Ends the rest now: before its time this is an early end.
  void EndRest();
  // Starts the rest at once while working, as if the work time were used up;
  // nothing during a rest.
  void RestNow();
  void ShowReminder();
  void DismissReminder();
  void DelayFiveMinutes();
  void DelayPresetTime();
  // Puts the rest off by `length` (DelayFiveMinutes is Delay(c_shortDelay)).
  void Delay(const kpl::TimeCount& length);
  // Takes the lengths from the settings again; counters and state stay.
  void ApplySettings();
  // No input for `idleFor`. With natural breaks on and `idleFor` at least the
  // rest time, the user counts as away: while working, the work period starts
  // over as if a rest had been taken, and the work counter waits for UserBack.
  // A rest goes on; the time away after its end is not counted as work either.
  void UserAway(const kpl::TimeCount& idleFor);
  // Input again: counting resumes.
  void UserBack();
  // The computer was suspended for `length`: with natural breaks on, at least
  // the rest time while working counts as a rest taken.
  void Suspended(const kpl::TimeCount& length);
  // The shell's notification: code c_fullScreenCode with flag 1 (in front) or 0 (gone).
  void SetFullScreen(std::uintptr_t code, std::intptr_t flag);

  const kpl::TimeCount& workLength() const { return m_workLength; }
  const kpl::TimeCount& restLength() const { return m_restLength; }
  const kpl::TimeCount& workElapsed() const { return m_workElapsed; }
  const kpl::TimeCount& restElapsed() const { return m_restElapsed; }
  bool isWorking() const { return m_working; }
  bool isLockScreenOpen() const { return m_lockScreenOpen; }
  bool isReminderShown() const { return m_reminderShown; }
  bool isFullScreenApp() const { return m_fullScreenApp; }
  bool isLongDayWarned() const { return m_longDayWarned; }
  bool isUserAway() const { return m_userAway; }

  // Work left until the rest, for the status texts and the tooltip. 0 once the
  // worked time has reached the length (after settings shortened the period,
  // until the next tick starts the rest), rather than a wrapped-around count.
  kpl::TimeCount remainingWork() const;

 private:
  bool isSuppressed(const RestCycleSettings& settings) const;
  void warnOfLongDay(const kpl::Time& now, const RestCycleSettings& settings);
  void workTick(const RestCycleSettings& settings);
  void restTick();
  // From working to resting: the lock screen opens and both counters start from 0.
  void beginRest();
  // Back to work after a rest; the outcome is recorded when a rest was running.
  void finishRest(RestOutcome outcome);
  // A new work period: counter 0, postponements and delays dropped.
  void startWorkOver(const RestCycleSettings& settings);
  // Away or suspended for `length` while working: counts as a rest taken.
  void naturalBreak(const char* why, const kpl::TimeCount& length, const RestCycleSettings& settings);

  RestCycleHost& m_host;
  kpl::TimeCount m_workLength;
  kpl::TimeCount m_restLength;
  kpl::TimeCount m_workElapsed;
  kpl::TimeCount m_restElapsed;
  bool m_working = true;
  bool m_lockScreenOpen = false;
  bool m_reminderShown = false;
  bool m_fullScreenApp = false;
  // Reported away (natural breaks on) and no input since: work is not counted.
  bool m_userAway = false;
  // Given once per run: the cycle lives as long as the program's one main window.
  bool m_longDayWarned = false;
};
