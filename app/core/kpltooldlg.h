#pragma once
// The main window: a small status window that stays hidden behind the tray
// icon most of the time. It owns the work/rest cycle with its one-second
// timer and carries out the cycle's host operations, owns the tray icon with
// its tooltip, balloons and menu, and ends the program on Exit. It is the
// application's main window: destroying it ends the event loop.

#include <cstdint>
#include <memory>

#include "control.h"
#include "grab_consent.h"
#include "history_store.h"
#include "kpl/string_kpl.h"
#include "kpl/time_kpl.h"
#include "kpltoolapp.h"
#include "notifydlg.h"
#include "previousnotifydlg.h"
#include "restcycle.h"
#include "suspend_watch.h"
#include "ui/dialog.h"
#include "ui/tray_icon.h"

class CkplToolDlg : public ui::Dialog, public control::Target, private RestCycleHost {
 public:
  // The program's own window messages.
  static constexpr uintc c_msgFullScreen = ui::c_msgApp + 101;  // wparam: code, lparam: flag
  static constexpr uintc c_msgEndRest = ui::c_msgApp + 102;
  static constexpr uintc c_msgAskGrabConsent = ui::c_msgApp + 103;
  static constexpr uintc c_msgIdle = ui::c_msgApp + 104;  // wparam: 1 idle, 0 back; lparam: ms without input
  static constexpr uintc c_msgControl = ui::c_msgApp + 105;  // wparam: ControlCommand, lparam: seconds
  // The window-menu item that opens the about box.
  static constexpr uintc c_sysAbout = 0x10;
  static constexpr const kpl::wchar* c_trayHint = u"单击这里隐藏或显示任务栏";
  // The tooltip: c_tooltipWorked, the time worked, c_tooltipRemaining, the time left.
  static constexpr const kpl::wchar* c_tooltipWorked = u"已工作:";
  static constexpr const kpl::wchar* c_tooltipRemaining = u"\n距离休息:";
  // The settings file could not be written: %1 the file, %2 the system's reason.
  static constexpr const kpl::wchar* c_saveFailedText =
      u"设置未能保存到文件 %1：\n%2\n\n新的设置在本次运行中仍然有效。";
  // Ticks after the start before a missing tray host is reported: time for the
  // session's panel to come up when the program starts with the session.
  static constexpr int c_trayCheckTicks = 5;

  // Sets the cycle up from the settings record and fills the sound slot.
  CkplToolDlg();
  ~CkplToolDlg() override;

  // Hides the window and makes sure the tray icon exists; while there is no
  // tray, only minimises it.
  void HideToTray();
  // Shows the window with a taskbar button (a left click on the icon while hidden).
  void ShowFromTray();

  RestCycle& cycle() { return m_cycle; }
  const GrabConsent& grabConsent() const { return m_grabConsent; }
  const RestCycle& cycle() const { return m_cycle; }
  bool isTrayIconAdded() const { return m_trayIconAdded; }
  // The open rest windows, or null.
  CNotifyDlg* lockScreen() const { return m_lockScreen.get(); }
  CPreviousNotifyDlg* reminder() const { return m_reminder.get(); }

  // control::Target: the commands from outside, carried out through the window's queue.
  control::Status status() const override;
  void delay(uintc seconds) override;
  void delayPeriod() override;
  void restNow() override;
  void quit() override;
  void showStatusWindow() override;

 protected:
  bool onInitDialog() override;
  void onOK() override;
  void onCancel() override;
  void onClose() override;
  void onCommand(int id) override;
  void onSysCommand(uintc id) override;
  void onTimer(int id) override;
  void onDestroy() override;
  void onAppMessage(uintc message, std::uintptr_t wparam, std::intptr_t lparam) override;
  void onTrayNotify(int iconId, ui::TrayEvent event, ui::Point at) override;
  void onTrayHostCreated() override;

 private:
  // RestCycleHost
  kpl::Time Now() override;
  RestCycleSettings GetSettings() override;
  void RefreshStatusTexts(const kpl::Time& now) override;
  bool IsMainWindowVisible() override;
  void FlashMainWindow() override;
  void ShowBalloon(const kpl::String& text) override;
  void OpenLockScreen() override;
  void CloseLockScreen() override;
  void OpenReminder(uintc countdown) override;
  void CloseReminder() override;
  void PlayOnce(CycleSound sound) override;
  void Beep(uintc frequencyHz, uintc durationMs) override;
  void RecordOutcome(RestOutcome outcome, const kpl::TimeCount& length) override;
  void CountWorkedSecond() override;

  void AddTrayIcon(const kpl::String& text);
  // Without a tray host: says so once and shows the window instead of the icon.
  void CheckTrayHost();
  // "已工作:<worked>\n距离休息:<left>", as the cycle stands now.
  kpl::String trayTooltip() const;
  void OnExit();
  // Asks once whether GNOME's keyboard grab settings may be changed for the program.
  void AskGrabConsent();
  void OnAbout();
  void OnStatistics();
  void OnSettings();
  void OnMoreSettings();
  // After either settings window's OK: the record to the file and to the cycle.
  void SaveAndApplySettings();
  // A settings window, about box or statistics window already open comes to the front instead of a
  // second one: true.
  bool bringOpenDialogForward();
  int runOpenDialog(ui::Dialog& dlg);
  static kpl::String saveFailureText(const CkplToolApp::SaveFailure& failure);
  void watchFullScreen(bool watch);
  enum class ControlCommand : std::uintptr_t { c_delay, c_delayPeriod, c_restNow, c_quit, c_show };
  void postControl(ControlCommand command, uintc seconds = 0);
  void onControl(ControlCommand command, uintc seconds);
  // Watches the time without input at the rest time while natural breaks are
  // on, re-armed when either setting changes; stops with `stop`.
  void watchIdle(bool stop = false);

  ui::Icon m_appIcon;
  bool m_trayIconAdded = false;
  ui::TrayIcon m_trayIcon;
  int m_ticksToTrayCheck = c_trayCheckTicks;
  bool m_shownForMissingTray = false;
  RestCycle m_cycle;
  HistoryStore m_history;
  // The idle watch's threshold, 0 while nothing is watched.
  uintc m_idleThresholdMs = 0;
  SuspendWatch m_suspend;
  GrabConsent m_grabConsent;
  std::unique_ptr<CNotifyDlg> m_lockScreen;
  std::unique_ptr<CPreviousNotifyDlg> m_reminder;
  // The modal settings window, about box or statistics window while it is open.
  ui::Dialog* m_openDialog = c_null;
};
