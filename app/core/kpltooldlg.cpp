#include "kpltooldlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "aboutdlg.h"
#include "duration_text.h"
#include "kpl/log_kpl.h"
#include "kpltoolapp.h"
#include "missing_tray.h"
#include "moresettingdlg.h"
#include "resources/grab_consent_resources.h"
#include "resources/main_window_resources.h"
#include "resources/text_catalogue.h"
#include "settingdlg.h"
#include "statisticsdlg.h"
#include "ui/backend.h"
#include "ui/desktop_services.h"
#include "ui/message_box.h"

namespace {

ui::XWaylandGrabSettings* grabSettings() {
  ui::DesktopServices* services = ui::currentDesktopServices();
  return services != c_null ? services->xwaylandGrabSettings() : c_null;
}

void logGnomeSessionLine(GrabConsent::State state) {
  const std::string line = gnomeSessionLine(state);
  if (!line.empty()) kpl::logInfo("%s", line.c_str());
}

// The rest windows are modeless: created, shown and drawn at once, kept in
// their slot; ended by destroying the window, deleting the object and
// clearing the slot, in that order.
template <class Window>
void openModeless(std::unique_ptr<Window>& slot, std::unique_ptr<Window> window, ui::Dialog* owner) {
  slot = std::move(window);
  if (!slot->create(owner)) return;
  slot->show(ui::ShowMode::Show);
  slot->updateWindow();
}

template <class Window>
void closeModeless(std::unique_ptr<Window>& slot) {
  if (slot == c_null) return;
  slot->destroy();
  slot.reset();
}

}  // namespace

CkplToolDlg::CkplToolDlg()
    : ui::Dialog(resources::mainWindowTemplate()),
      m_appIcon{resources::c_idAppIcon},
      m_trayIcon(*this, resources::c_idAppIcon),
      m_cycle(*this),
      m_history(theApp().m_profileDirectory),
      m_grabConsent(grabSettings(), theApp().m_profileDirectory) {
  theApp().StartSound();
}

CkplToolDlg::~CkplToolDlg() {
  // A window still open goes without onDestroy; the watch must not outlive this object.
  if (isWindow()) {
    watchFullScreen(false);
    watchIdle(true);
  }
}

bool CkplToolDlg::onInitDialog() {
  ui::Dialog::onInitDialog();
  const kpl::String aboutText = resources::loadString(resources::c_idAboutItemText);
  if (hasSystemMenu() && !aboutText.isEmpty()) {
    appendSystemMenuItem(0, kpl::String());
    appendSystemMenuItem(c_sysAbout, aboutText);
  }
  setIcon(m_appIcon);
  setTimer(RestCycle::c_timerId, RestCycle::c_timerPeriodMs);
  RefreshStatusTexts(Now());
  watchFullScreen(true);
  watchIdle();
  const GrabConsent::State grabs = m_grabConsent.check();
  logGnomeSessionLine(grabs);
  // From the event loop, once the program is behind its icon.
  if (grabs == GrabConsent::State::Ask) postMessage(c_msgAskGrabConsent);
  return true;
}

void CkplToolDlg::HideToTray() {
  // Without a tray the window is the only way to the program: it goes to the taskbar, not away.
  if (m_shownForMissingTray) {
    show(ui::ShowMode::Minimize);
    return;
  }
  show(ui::ShowMode::Hide);
  setTaskbarButton(false);
  if (!m_trayIconAdded) {
    AddTrayIcon(resources::tr(c_trayHint));
    m_trayIconAdded = true;
  }
}

void CkplToolDlg::ShowFromTray() {
  setTaskbarButton(true);
  show(ui::ShowMode::Show);
}

void CkplToolDlg::AddTrayIcon(const kpl::String& text) {
  // A tray that refuses the icon is not reported: a restarting tray host brings it back.
  m_trayIcon.setMenu(resources::trayMenu());
  m_trayIcon.add(ui::Icon{resources::c_idAppIcon}, text);
}

kpl::String CkplToolDlg::trayTooltip() const {
  kpl::String tooltip = resources::tr(c_tooltipWorked);
  tooltip += durationText(m_cycle.workElapsed());
  tooltip += resources::tr(c_tooltipRemaining);
  tooltip += durationText(m_cycle.remainingWork());
  return tooltip;
}

void CkplToolDlg::onOK() { HideToTray(); }

// Escape and the close box hide the window as OK does when there is no tray.
void CkplToolDlg::onCancel() {
  if (m_shownForMissingTray) {
    HideToTray();
  } else {
    ui::Dialog::onCancel();
  }
}

void CkplToolDlg::onClose() {
  // The default posts Cancel, which only hides the window; after Exit the
  // window goes for good, so that posted Cancel is never delivered.
  ui::Dialog::onClose();
  if (!theApp().m_exitRequested) return;
  if (m_trayIconAdded) m_trayIcon.remove();
  destroy();
}

void CkplToolDlg::onCommand(int id) {
  switch (id) {
    case resources::c_idSettings:
      OnSettings();
      break;
    case resources::c_idExit:
      OnExit();
      break;
    case resources::c_idDelayFiveMinutes:
      m_cycle.DelayFiveMinutes();
      break;
    case resources::c_idDelayPresetTime:
      m_cycle.DelayPresetTime();
      break;
    case resources::c_idAbout:
      OnAbout();
      break;
    case resources::c_idStatistics:
      OnStatistics();
      break;
    case resources::c_idMoreSettings:
      OnMoreSettings();
      break;
    default:
      break;
  }
}

void CkplToolDlg::onSysCommand(uintc id) {
  const uintc command = id & 0xFFF0;
  if (command == c_sysAbout) {
    OnAbout();
  } else if (command == ui::c_scMinimize) {
    HideToTray();
  } else {
    ui::Dialog::onSysCommand(id);
  }
}

void CkplToolDlg::onTimer(int) {
  // With --verbose the log shows whether the UI thread kept time.
  kpl::logDebug("tick");
  const kpl::TimeCount suspended = m_suspend.take();
  if (suspended.size() > 0) {
    kpl::logInfo("the computer was suspended for %u seconds", suspended.size());
    m_cycle.Suspended(suspended);
  }
  // Settings changed in any window reach the watch within a tick.
  watchIdle();
  m_cycle.Tick();
  // The desktop reports no mouse movement over the icon, so the tooltip
  // follows every tick instead.
  m_trayIcon.setTooltip(trayTooltip());
  if (m_ticksToTrayCheck > 0 && --m_ticksToTrayCheck == 0) CheckTrayHost();
}

void CkplToolDlg::CheckTrayHost() {
  if (m_trayIcon.isHostPresent()) return;
  const std::string notice = missingTrayNotice(std::getenv("XDG_CURRENT_DESKTOP"));
  kpl::logWarning("%s", notice.c_str());
  if (ui::Backend* backend = ui::currentBackend()) backend->notify(u"Quillrest", kpl::String(notice.c_str()));
  ShowFromTray();
  m_shownForMissingTray = true;
}

void CkplToolDlg::onDestroy() {
  watchFullScreen(false);
  m_history.save();
  watchIdle(true);
  // Ended during a rest (a signal): the desktop comes back before the program goes.
  CloseReminder();
  CloseLockScreen();
}

void CkplToolDlg::onAppMessage(uintc message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (message == c_msgFullScreen) {
    m_cycle.SetFullScreen(wparam, lparam);
  } else if (message == c_msgEndRest) {
    m_cycle.EndRest();
  } else if (message == c_msgAskGrabConsent) {
    AskGrabConsent();
  } else if (message == c_msgIdle) {
    kpl::logDebug("%s after %ld ms without input", wparam != 0 ? "idle" : "back", static_cast<long>(lparam));
    if (wparam != 0) {
      m_cycle.UserAway(kpl::TimeCount(static_cast<uintc>(lparam / 1000)));
    } else {
      m_cycle.UserBack();
    }
  } else if (message == c_msgControl) {
    onControl(static_cast<ControlCommand>(wparam), static_cast<uintc>(lparam));
  }
}

void CkplToolDlg::onTrayNotify(int iconId, ui::TrayEvent event, ui::Point at) {
  switch (event) {
    case ui::TrayEvent::MouseMove:
      m_trayIcon.setTooltip(trayTooltip());
      break;
    case ui::TrayEvent::LeftButtonDown:
      if (isVisible()) {
        HideToTray();
      } else {
        ShowFromTray();
      }
      break;
    case ui::TrayEvent::RightButtonDown:
      if (iconId == resources::c_idAppIcon) {
        setForeground();
        trackPopupMenu(resources::trayMenu(), at);
      }
      break;
    default:
      break;
  }
}

void CkplToolDlg::onTrayHostCreated() {
  AddTrayIcon(resources::tr(c_trayHint));
  // Shown only for want of a tray: the window goes back behind the new icon.
  if (m_shownForMissingTray) {
    m_shownForMissingTray = false;
    HideToTray();
  }
}

void CkplToolDlg::OnExit() {
  m_cycle.DismissReminder();
  theApp().m_exitRequested = true;
  postMessage(ui::c_msgClose);
}

// The cycle goes on ticking while the dialog is open: a rest that falls due
// begins above it.
void CkplToolDlg::OnSettings() {
  m_cycle.DismissReminder();
  if (bringOpenDialogForward()) return;
  CkplToolApp& app = theApp();
  CSettingDlg dlg;
  dlg.m_workMinutes = app.m_workTime.size() / 60;
  dlg.m_restMinutes = app.m_relaxTime.size() / 60;
  dlg.m_relaxAtFullScreen = app.m_relaxAtFullScreen ? 1 : 0;
  dlg.m_workplace = app.m_homeMode ? CSettingDlg::c_workplaceHome : CSettingDlg::c_workplaceCompany;
  // Ended from inside the dialog (Exit, a signal): the window is gone and nothing changes.
  if (runOpenDialog(dlg) != ui::c_idOk || !isWindow()) return;
  app.m_workTime.setSize(dlg.m_workMinutes * 60);
  app.m_relaxTime.setSize(dlg.m_restMinutes * 60);
  app.m_relaxAtFullScreen = dlg.m_relaxAtFullScreen != 0;
  app.m_homeMode = dlg.m_workplace == CSettingDlg::c_workplaceHome;
  SaveAndApplySettings();
}

void CkplToolDlg::OnMoreSettings() {
  m_cycle.DismissReminder();
  if (bringOpenDialogForward()) return;
  CkplToolApp& app = theApp();
  CMoreSettingDlg dlg;
  dlg.m_naturalBreaks = app.m_naturalBreaks ? 1 : 0;
  // The stored choice, not the language of this run, which --lang may have set.
  dlg.m_language = app.m_language == CkplToolApp::c_languageEnglish ? CMoreSettingDlg::c_english
                                                                    : CMoreSettingDlg::c_chinese;
  if (runOpenDialog(dlg) != ui::c_idOk || !isWindow()) return;
  app.m_naturalBreaks = dlg.m_naturalBreaks != 0;
  app.m_naturalBreaksChosen = true;
  app.m_language = dlg.m_language == CMoreSettingDlg::c_english ? CkplToolApp::c_languageEnglish
                                                                : CkplToolApp::c_languageChinese;
  SaveAndApplySettings();
}

void CkplToolDlg::SaveAndApplySettings() {
  CkplToolApp::SaveFailure failure;
  const bool saved = theApp().SaveSettings(&failure);
  // The new values count whether or not they reached the disk.
  m_cycle.ApplySettings();
  if (!saved) ui::messageBox(this, saveFailureText(failure), kpl::String(), ui::c_mbOk | ui::c_mbIconError);
}

void CkplToolDlg::AskGrabConsent() {
  ui::Dialog dlg(resources::grabConsentTemplate());
  const int answer = runOpenDialog(dlg);
  // Ended from inside the dialog (Exit, a signal): no answer, so the next start asks again.
  if (!isWindow()) return;
  if (answer == ui::c_idOk) {
    m_grabConsent.agree();
  } else {
    m_grabConsent.decline();
  }
  logGnomeSessionLine(m_grabConsent.state());
}

void CkplToolDlg::OnAbout() {
  if (bringOpenDialogForward()) return;
  CAboutDlg dlg;
  runOpenDialog(dlg);
}

void CkplToolDlg::OnStatistics() {
  if (bringOpenDialogForward()) return;
  CStatisticsDlg dlg([this] {
    return StatisticsFigures{m_history.lastDays(Now(), CStatisticsDlg::c_days), m_history.damagedFiles()};
  });
  runOpenDialog(dlg);
}

bool CkplToolDlg::bringOpenDialogForward() {
  // The tray menu still works while a dialog is open; a second one on top of it would only confuse.
  if (m_openDialog == c_null) return false;
  m_openDialog->setForeground();
  return true;
}

int CkplToolDlg::runOpenDialog(ui::Dialog& dlg) {
  m_openDialog = &dlg;
  const int result = dlg.doModal(this);
  m_openDialog = c_null;
  return result;
}

kpl::String CkplToolDlg::saveFailureText(const CkplToolApp::SaveFailure& failure) {
  kpl::String text = resources::tr(c_saveFailedText);
  // The reason first: a path may hold "%2" itself.
  text.replaceAll(u"%2", failure.reason.data());
  text.replaceAll(u"%1", failure.path.data());
  return text;
}

void CkplToolDlg::watchFullScreen(bool watch) {
  ui::DesktopServices* services = ui::currentDesktopServices();
  if (services == c_null) return;
  if (!watch) {
    services->watchFullScreen(ui::FullScreenHandler());
    return;
  }
  // Through the window's own queue, as the shell's notification would come.
  services->watchFullScreen([this](bool otherProgramInFront) {
    postMessage(c_msgFullScreen, RestCycle::c_fullScreenCode, otherProgramInFront ? 1 : 0);
  });
}

void CkplToolDlg::watchIdle(bool stop) {
  const RestCycleSettings settings = GetSettings();
  const std::uint64_t restMs = std::uint64_t{settings.relaxTime.size()} * 1000;
  const uintc threshold =
      !stop && settings.naturalBreaks ? static_cast<uintc>(std::min<std::uint64_t>(restMs, UINT32_MAX)) : 0;
  if (threshold == m_idleThresholdMs) return;
  m_idleThresholdMs = threshold;
  ui::DesktopServices* services = ui::currentDesktopServices();
  if (services == c_null) return;
  if (threshold == 0) {
    services->watchIdle(0, ui::IdleHandler());
    return;
  }
  // Through the window's own queue, as the other desktop news.
  const bool watching = services->watchIdle(threshold, [this](const ui::IdleReport& report) {
    postMessage(c_msgIdle, report.idle ? 1 : 0, static_cast<std::intptr_t>(report.idleMs));
  });
  if (!watching)
    kpl::logInfo("no time without input from this desktop: natural breaks come from suspends alone");
}

kpl::Time CkplToolDlg::Now() { return kpl::getCurTime(); }

RestCycleSettings CkplToolDlg::GetSettings() { return theApp().cycleSettings(); }

void CkplToolDlg::RefreshStatusTexts(const kpl::Time& now) {
  setItemText(resources::c_idStartupElapsed, durationText(now - theApp().m_startupTime));
  setItemText(resources::c_idWorkElapsed, durationText(m_cycle.workElapsed()));
  setItemText(resources::c_idWorkRemaining, durationText(m_cycle.remainingWork()));
}

bool CkplToolDlg::IsMainWindowVisible() { return isVisible(); }

void CkplToolDlg::FlashMainWindow() { flash(); }

void CkplToolDlg::ShowBalloon(const kpl::String& text) {
  m_trayIcon.showBalloon(resources::tr(RestCycle::c_balloonTitle), resources::tr(text.data()));
}

void CkplToolDlg::OpenLockScreen() {
  // No owner: the lock screen stands on its own above every window.
  if (m_lockScreen != c_null) return;
  openModeless(m_lockScreen, std::make_unique<CNotifyDlg>(*this), c_null);
  if (control::Listener* listener = theApp().m_controlListener)
    listener->restStarted(m_cycle.restLength().size());
}

void CkplToolDlg::CloseLockScreen() {
  if (m_lockScreen == c_null) return;
  // Before the cycle resets its counters: a rest that ran its length was taken.
  const bool taken = m_cycle.restElapsed().size() >= m_cycle.restLength().size();
  closeModeless(m_lockScreen);
  if (control::Listener* listener = theApp().m_controlListener)
    listener->restEnded(taken ? control::RestEnd::c_taken : control::RestEnd::c_endedEarly);
}

void CkplToolDlg::OpenReminder(uintc countdown) {
  if (m_reminder == c_null)
    openModeless(m_reminder, std::make_unique<CPreviousNotifyDlg>(*this, countdown), this);
}

// Also called from the reminder's own tick: the object is deleted under it,
// and the reminder touches nothing of itself afterwards.
void CkplToolDlg::CloseReminder() { closeModeless(m_reminder); }

void CkplToolDlg::PlayOnce(CycleSound sound) {
  CkplToolApp& app = theApp();
  app.PlayOnce(sound == CycleSound::c_notice ? app.m_relaxNoticeMusic : app.m_relaxEndMusic);
}

void CkplToolDlg::Beep(uintc frequencyHz, uintc durationMs) { theApp().Beep(frequencyHz, durationMs); }

void CkplToolDlg::RecordOutcome(RestOutcome outcome, const kpl::TimeCount&) {
  m_history.recordOutcome(outcome, Now());
}

void CkplToolDlg::CountWorkedSecond() { m_history.countWorkedSecond(Now()); }

control::Status CkplToolDlg::status() const {
  control::Status status;
  if (!m_cycle.isWorking()) {
    status.state = control::State::c_rest;
    const uintc length = m_cycle.restLength().size();
    const uintc elapsed = m_cycle.restElapsed().size();
    status.restSecondsLeft = elapsed < length ? length - elapsed : 0;
    return status;
  }
  status.state = m_cycle.isReminderShown() ? control::State::c_reminder : control::State::c_working;
  status.workedSeconds = m_cycle.workElapsed().size();
  status.secondsToRest = m_cycle.remainingWork().size();
  return status;
}

void CkplToolDlg::delay(uintc seconds) { postControl(ControlCommand::c_delay, seconds); }
void CkplToolDlg::delayPeriod() { postControl(ControlCommand::c_delayPeriod); }
void CkplToolDlg::restNow() { postControl(ControlCommand::c_restNow); }
void CkplToolDlg::quit() { postControl(ControlCommand::c_quit); }
void CkplToolDlg::showStatusWindow() { postControl(ControlCommand::c_show); }

// The caller (the session's channel) answers at once; the cycle moves in the window's own turn.
void CkplToolDlg::postControl(ControlCommand command, uintc seconds) {
  postMessage(c_msgControl, static_cast<std::uintptr_t>(command), static_cast<std::intptr_t>(seconds));
}

void CkplToolDlg::onControl(ControlCommand command, uintc seconds) {
  switch (command) {
    case ControlCommand::c_delay:
      m_cycle.Delay(kpl::TimeCount(seconds));
      break;
    case ControlCommand::c_delayPeriod:
      m_cycle.DelayPresetTime();
      break;
    case ControlCommand::c_restNow:
      m_cycle.RestNow();
      break;
    case ControlCommand::c_quit:
      OnExit();
      break;
    case ControlCommand::c_show:
      ShowFromTray();
      setForeground();
      break;
  }
}
