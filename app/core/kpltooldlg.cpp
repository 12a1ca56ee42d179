#include "kpltooldlg.h"

#include <cstdlib>
#include <string>

#include "aboutdlg.h"
#include "kpl/log_kpl.h"
#include "kpltoolapp.h"
#include "missing_tray.h"
#include "resources/grab_consent_resources.h"
#include "resources/main_window_resources.h"
#include "settingdlg.h"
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

constexpr const kpl::wchar* c_tooltipWorked = u"已工作:";
constexpr const kpl::wchar* c_tooltipRemaining = u"\n距离休息:";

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
      m_grabConsent(grabSettings(), theApp().m_profileDirectory) {
  theApp().StartSound();
}

CkplToolDlg::~CkplToolDlg() {
  // A window still open goes without onDestroy; the watch must not outlive this object.
  if (isWindow()) watchFullScreen(false);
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
    AddTrayIcon(c_trayHint);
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
  kpl::String tooltip(c_tooltipWorked);
  tooltip += m_cycle.workElapsed().toStr();
  tooltip += c_tooltipRemaining;
  tooltip += m_cycle.remainingWork().toStr();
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
  AddTrayIcon(c_trayHint);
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
  CkplToolApp::SaveFailure failure;
  const bool saved = app.SaveSettings(&failure);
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
  kpl::String text(c_saveFailedText);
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

kpl::Time CkplToolDlg::Now() { return kpl::getCurTime(); }

RestCycleSettings CkplToolDlg::GetSettings() { return theApp().cycleSettings(); }

void CkplToolDlg::RefreshStatusTexts(const kpl::Time& now) {
  setItemText(resources::c_idStartupElapsed, (now - theApp().m_startupTime).toStr());
  setItemText(resources::c_idWorkElapsed, m_cycle.workElapsed().toStr());
  setItemText(resources::c_idWorkRemaining, m_cycle.remainingWork().toStr());
}

bool CkplToolDlg::IsMainWindowVisible() { return isVisible(); }

void CkplToolDlg::FlashMainWindow() { flash(); }

void CkplToolDlg::ShowBalloon(const kpl::String& text) {
  m_trayIcon.showBalloon(kpl::String(RestCycle::c_balloonTitle), text);
}

void CkplToolDlg::OpenLockScreen() {
  // No owner: the lock screen stands on its own above every window.
  if (m_lockScreen == c_null) openModeless(m_lockScreen, std::make_unique<CNotifyDlg>(*this), c_null);
}

void CkplToolDlg::CloseLockScreen() { closeModeless(m_lockScreen); }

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
